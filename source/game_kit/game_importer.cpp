/*
 * Reads a level editor's JSON scene into a GameImporter and converts its paths and trigger areas
 * for game use. ImportFromFile loads the file and hands the root to a SceneFileReader, which reads
 * the column-major flag first and then walks "objects", "paths" and "trigger_areas", appending
 * each element that reads whole to the importer's vectors. The reader keeps the current array key
 * and index as shared state, so every report from a nested reader can name where it happened. The
 * free helpers ReadVector3 and ReadMatrix4 report a failure and return false, leaving their result
 * untouched; ParseVector3 and ParseMatrix4 wrap them for outside callers.
 */
#include "game_kit/game_importer.h"

#include "moonquill/core/error.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/quoted_text.h"
#include "moonquill/math/mq_interpolation.h"

#include <algorithm>
#include <functional>

namespace GameKit {

namespace {

// Strings and the flag may come as any scalar (they are read with implicit
// conversion); arrays, structures and absent values cannot be one.
bool IsScalar(const DynamicStructure& value)
{
  return !value.IsNil() && !value.IsArray() && !value.IsStructure();
}

// True when data is an array whose first count elements hold numbers (text
// such as "" would read as 0).
bool IsNumberArray(const DynamicStructure& data, std::size_t count)
{
  // The size check comes first so that indexing up to count stays in range. Longer arrays pass and
  // their extra elements are ignored, so a 4-element array is accepted for count 3.
  if (!data.IsArray() || data.Size() < count) {
    return false;
  }
  for (std::size_t index = 0; index < count; ++index) {
    if (!data[index].HoldsNumber()) {
      return false;
    }
  }
  return true;
}

bool ReadVector3(const DynamicStructure& data, bool asStructure, const std::string& location, Vector3* result)
{
  // Each member is checked with HoldsNumber before it is read, so text is rejected rather than
  // read as 0 by the implicit conversion.
  if (asStructure) {
    const bool valid =
        data.IsStructure() && data["x"].HoldsNumber() && data["y"].HoldsNumber() && data["z"].HoldsNumber();
    mq_error_if(!valid, "Expected vector3 data to be a structure.%s", location.c_str());
    // On failure result is not written, so the caller keeps whatever value it already held.
    if (valid) {
      *result = Vector3(data["x"].AsFloat(true), data["y"].AsFloat(true), data["z"].AsFloat(true));
    }
    return valid;
  }
  const bool valid = IsNumberArray(data, 3);
  mq_error_if(!valid, "Expected vector3 data to be an array with 3 elements.%s", location.c_str());
  if (valid) {
    *result = Vector3(data[0].AsFloat(true), data[1].AsFloat(true), data[2].AsFloat(true));
  }
  return valid;
}

bool ReadMatrix4(const DynamicStructure& data, const std::string& location, Matrix4* result)
{
  const bool valid = IsNumberArray(data, 16);
  mq_error_if(!valid, "Expected matrix4 data to be an array with 16 float elements.%s", location.c_str());
  if (valid) {
    // Elements are copied in index order into the matrix's own element order, with no
    // transposition here; ReadTransform applies the column-major flag.
    for (std::size_t index = 0; index < 16; ++index) {
      (*result)[index] = data[index].AsFloat(true);
    }
  }
  return valid;
}

template<typename Item>
const Item* FindByName(const std::vector<Item>& items, const std::string& name)
{
  // A linear search, so with duplicate names the earliest entry in file order wins.
  const auto found =
      std::find_if(items.begin(), items.end(), [&name](const Item& item) { return item.name == name; });
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

Vector3 ParseVector3(const DynamicStructure& data, bool asStructure, const std::string& location)
{
  // When the read fails, the report has already been made and the default-constructed vector is
  // returned.
  Vector3 result;
  ReadVector3(data, asStructure, location, &result);
  return result;
}

Matrix4 ParseMatrix4(const DynamicStructure& data, const std::string& location)
{
  // As with ParseVector3, a failed read returns the default-constructed matrix.
  Matrix4 result;
  ReadMatrix4(data, location, &result);
  return result;
}

//-----------------------------------------------------------------------------
// Reading a scene file
//-----------------------------------------------------------------------------

// Walks the three arrays of one scene file into an importer. Each element is
// read whole or, after a report that names the file, the array, the index
// and the key, left out.
class SceneFileReader
{
public:
  SceneFileReader(const std::string& filepath, GameImporter& scene) : mFilepath(filepath), mScene(scene) {}

  void Read(const DynamicStructure& data)
  {
    if (data.IsNil()) {
      return;  // the JSON reader has reported why
    }
    if (!data.IsStructure()) {
      mq_error_if(true, "mqDataError: Expected the scene file \"%s\" to hold a JSON object.", mFilepath.c_str());
      return;
    }
    // The flag must be read before the arrays, because ReadTransform consults mColumnMajor for
    // every element.
    mColumnMajor = ReadFlag(data["matrices_as_column_major"]);
    ReadArray(data, "objects", [this](const DynamicStructure& element) { ReadObject(element); });
    ReadArray(data, "paths", [this](const DynamicStructure& element) { ReadPath(element); });
    ReadArray(data, "trigger_areas", [this](const DynamicStructure& element) { ReadTriggerArea(element); });
  }

private:
  using ElementReader = std::function<void(const DynamicStructure&)>;

  bool ReadFlag(const DynamicStructure& value) const
  {
    mq_error_if(value.IsArray() || value.IsStructure(),
        "mqDataError: Expected \"matrices_as_column_major\" to be a boolean in the scene file \"%s\".",
        mFilepath.c_str());
    // An array or structure is reported and gives false. An absent value gives false without a
    // report.
    return IsScalar(value) && value.AsBoolean(true);
  }

  void ReadArray(const DynamicStructure& data, const char* key, const ElementReader& readElement)
  {
    // An absent key is no fault; that part of the scene is simply empty.
    const DynamicStructure& elements = data[key];
    if (elements.IsNil()) {
      return;
    }
    if (!elements.IsArray()) {
      mq_error_if(true, "mqDataError: Expected \"%s\" to be an array in the scene file \"%s\".", key,
          mFilepath.c_str());
      return;
    }
    // mArrayKey and mIndex are the state that Where reads. The loop counts with the member itself,
    // so reports from readElement name this array and index.
    mArrayKey = key;
    for (mIndex = 0; mIndex < elements.Size(); ++mIndex) {
      const DynamicStructure& element = elements[mIndex];
      if (!element.IsStructure()) {
        mq_error_if(true, "mqDataError: Expected a structure.%s", Where().c_str());
        continue;
      }
      readElement(element);
    }
  }

  // Appended to every report about the element being read: the file, the
  // element and, when given, its key and the place inside that key's value.
  std::string Where(const std::string& key = "", const std::string& inside = "") const
  {
    // Example: Where("points", " element 0, key \"position\"") inside "paths" element 2 gives '
    // File: "f.json", "paths" element 2, key "points" element 0, key "position".'
    std::string where = " File: \"" + mFilepath + "\", \"" + mArrayKey + "\" element " + std::to_string(mIndex);
    if (!key.empty()) {
      where += ", key \"" + key + "\"" + inside;
    }
    return where + ".";
  }

  // An absent string is empty.
  bool ReadString(const DynamicStructure& element, const char* key, std::string* result) const
  {
    const DynamicStructure& value = element[key];
    // An absent value counts as valid and yields an empty string. A number or boolean is accepted
    // and read as text.
    const bool valid = !value.IsArray() && !value.IsStructure();
    mq_error_if(!valid, "mqDataError: Expected a string.%s", Where(key).c_str());
    *result = IsScalar(value) ? value.AsString(true) : std::string();
    return valid;
  }

  // A radius or extent: a number above 0, since no volume of no size can
  // be made from it.
  bool ReadExtent(const DynamicStructure& element, const char* key, float* result) const
  {
    const DynamicStructure& value = element[key];
    if (!value.HoldsNumber()) {
      mq_error_if(true, "mqDataError: Expected a number.%s", Where(key).c_str());
      return false;
    }
    *result = value.AsFloat(true);
    // The negated comparison also rejects NaN, since NaN > 0 is false, as well as 0 and negative
    // values.
    mq_error_if(!(*result > 0.0f), "mqDataError: Expected a number above 0.%s Found %g.", Where(key).c_str(),
        static_cast<double>(*result));
    return *result > 0.0f;
  }

  bool ReadVector(const DynamicStructure& element, const char* key, Vector3* result) const
  {
    return ReadVector3(element[key], false, Where(key), result);
  }

  // The file's matrix, transposed when the file writes them column by column.
  bool ReadTransform(const DynamicStructure& element, Matrix4* result) const
  {
    // Values are first taken in array order, then transposed only when the file declares
    // column-major storage.
    if (!ReadMatrix4(element["transform"], Where("transform"), result)) {
      return false;
    }
    if (mColumnMajor) {
      *result = result->GetTransposed();
    }
    return true;
  }

  void ReadObject(const DynamicStructure& element)
  {
    GameImporter::Object object;
    // Reading short-circuits in the order name, type, position, transform. The first failure drops
    // the whole object, and nothing is appended.
    if (!ReadString(element, "name", &object.name) || !ReadString(element, "type", &object.type) ||
        !ReadVector(element, "position", &object.position) || !ReadTransform(element, &object.transform)) {
      return;
    }
    // Properties are copied as they are, without validation, so they can be any shape or nil.
    object.properties = element["properties"];
    mScene.mObjects.push_back(object);
  }

  void ReadPath(const DynamicStructure& element)
  {
    GameImporter::Path path;
    std::string type;
    if (!ReadString(element, "name", &path.name) || !ReadString(element, "type", &type)) {
      return;
    }
    // Type names match exactly and are case-sensitive. A "LINES" path reads no points, so its
    // points vector stays empty.
    if (type == "BEZIER") {
      path.type = GameImporter::kBezierPath;
      if (!ReadCurvePoints(element["points"], &path.points)) {
        return;
      }
    } else if (type == "LINES") {
      path.type = GameImporter::kLinesPath;
    } else {
      mq_error_if(true, "DataError: Unexpected type found for path.%s Found \"%s\".", Where("type").c_str(),
          Moonquill::Core::QuoteFileText(type).c_str());
      return;
    }
    path.properties = element["properties"];
    mScene.mPaths.push_back(path);
  }

  bool ReadCurvePoints(const DynamicStructure& points, std::vector<GameImporter::CurvePoint>* result) const
  {
    // An absent "points" key passes this check, while any other non-array value rejects the path.
    if (!points.IsNil() && !points.IsArray()) {
      mq_error_if(true, "mqDataError: Expected an array.%s", Where("points").c_str());
      return false;
    }
    for (std::size_t index = 0; index < points.Size(); ++index) {
      const DynamicStructure& point = points[index];
      // This prefix lets each vector read below report its nested place, such as ' element 3, key
      // "handle_left"'.
      const std::string inside = " element " + std::to_string(index) + ", key ";
      if (!point.IsStructure()) {
        mq_error_if(true, "mqDataError: Expected a structure.%s",
            Where("points", " element " + std::to_string(index)).c_str());
        return false;
      }
      GameImporter::CurvePoint curvePoint;
      if (!ReadVector3(point["handle_left"], false, Where("points", inside + "\"handle_left\""),
              &curvePoint.handleLeft) ||
          !ReadVector3(point["handle_right"], false, Where("points", inside + "\"handle_right\""),
              &curvePoint.handleRight) ||
          !ReadVector3(point["position"], false, Where("points", inside + "\"position\""), &curvePoint.position)) {
        // One bad point fails the whole path. ReadPath then discards it, including points already
        // pushed.
        return false;
      }
      result->push_back(curvePoint);
    }
    return true;
  }

  void ReadTriggerArea(const DynamicStructure& element)
  {
    GameImporter::TriggerArea area;
    std::string type;
    // The type is read and matched before the name, so an unknown type is rejected before anything
    // else is read.
    if (!ReadString(element, "type", &type)) {
      return;
    }
    if (type == "OOBB") {
      area.type = GameImporter::kOrientedBoxArea;
    } else if (type == "AABB") {
      area.type = GameImporter::kAxisAlignedBoxArea;
    } else if (type == "SPHERE") {
      area.type = GameImporter::kSphereArea;
    } else {
      mq_error_if(true, "DataError: Unexpected type found for trigger area.%s Found \"%s\".",
          Where("type").c_str(), Moonquill::Core::QuoteFileText(type).c_str());
      return;
    }
    if (!ReadString(element, "name", &area.name) || !ReadVector(element, "position", &area.position) ||
        !ReadAreaShape(element, &area)) {
      return;
    }
    area.properties = element["properties"];
    mScene.mTriggerAreas.push_back(area);
  }

  // The transform and the extents of the area's type.
  bool ReadAreaShape(const DynamicStructure& element, GameImporter::TriggerArea* area) const
  {
    // Only an oriented box takes its matrix from the file, and so only it is affected by the
    // column-major flag. Other types get their transform from the position alone.
    if (area->type == GameImporter::kOrientedBoxArea) {
      if (!ReadTransform(element, &area->transform)) {
        return false;
      }
    } else {
      area->transform.SetPosition(area->position);
    }
    if (area->type == GameImporter::kSphereArea) {
      // A sphere reads just "radius" and copies it into all three extents; radius 2 gives width,
      // height and depth of 2.
      if (!ReadExtent(element, "radius", &area->width)) {
        return false;
      }
      area->height = area->depth = area->width;
      return true;
    }
    // Extents are read in the order width, height, depth, and the first failure stops the read.
    return ReadExtent(element, "width", &area->width) && ReadExtent(element, "height", &area->height) &&
           ReadExtent(element, "depth", &area->depth);
  }

  std::string mFilepath;
  GameImporter& mScene;
  bool mColumnMajor = false;
  std::string mArrayKey;
  std::size_t mIndex = 0;
};

GameImporter GameImporter::ImportFromFile(const std::string& filepath)
{
  GameImporter scene;
  // The reader exists only for this statement and writes into scene through its reference before
  // scene is returned by value.
  SceneFileReader(filepath, scene).Read(Moonquill::Core::LoadJsonFile(filepath));
  return scene;
}

//-----------------------------------------------------------------------------
// Lookups and conversions
//-----------------------------------------------------------------------------

const GameImporter::Object* GameImporter::FindObject(const std::string& name) const
{
  return FindByName(mObjects, name);
}

const GameImporter::Path* GameImporter::FindPath(const std::string& name) const
{
  return FindByName(mPaths, name);
}

const GameImporter::TriggerArea* GameImporter::FindTriggerArea(const std::string& name) const
{
  return FindByName(mTriggerAreas, name);
}

std::vector<Vector3> GameImporter::Path::SamplePath(int samplesPerSegment) const
{
  std::vector<Vector3> samples;
  // A loop needs at least two points, and a zero or negative sample count would divide by zero or
  // produce no samples.
  if (points.size() < 2 || samplesPerSegment <= 0) {
    return samples;
  }
  // previous starts at the last point, which closes the loop. For points A, B, C and 4 samples,
  // the segments run C to A, A to B and B to C, with 5 samples each, 15 in all.
  const CurvePoint* previous = &points.back();
  for (const CurvePoint& point : points) {
    for (int sample = 0; sample <= samplesPerSegment; ++sample) {
      // t runs from 0 to 1 inclusive, so each segment's last sample equals the next segment's
      // first.
      const float t = static_cast<float>(sample) / static_cast<float>(samplesPerSegment);
      samples.push_back(Moonquill::Math::InterpolateCubicBezier(t, previous->position, previous->handleRight,
          point.handleLeft, point.position));
    }
    previous = &point;
  }
  return samples;
}

BoundingVolume GameImporter::TriggerArea::CreateBoundingVolume() const
{
  // The sphere constructor takes width as the radius. An oriented box is built like an
  // axis-aligned one, so its rotation is dropped.
  BoundingVolume volume = type == kSphereArea ? BoundingVolume(width) : BoundingVolume(width, height, depth);
  // The offset is set to the area's world position, which is the form that entity and manager
  // volume queries expect.
  volume.SetOffset(position);
  return volume;
}

}  // namespace GameKit

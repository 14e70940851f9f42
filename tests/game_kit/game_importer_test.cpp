// The scene importer: what it reads from a scene file, how paths sample and
// trigger areas become bounding volumes, and what a broken scene file gets.

#include "game_kit/game_importer.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameKit::GameImporter;
using GameKit::Matrix4;
using GameKit::Vector3;

class SceneImport : public ::testing::Test
{
protected:
  // Writes the JSON under the relative name "scene.json" and imports it. That name is what every
  // error message quotes as the file.
  GameImporter Import(const std::string& json)
  {
    TestSupport::WriteFile("scene.json", json);
    return GameImporter::ImportFromFile("scene.json");
  }

  TestSupport::TemporaryDirectory mDirectory;
  // Gathers every report made during a test. Tests that import more than once clear it before each
  // import.
  TestSupport::RecordingErrorHandler mErrors;
};

// 16 numbers with the translation in 12, 13, 14 and a mark in 1 that shows
// a transposition.
constexpr const char* kRowMajorTransform = "[1, 5, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  7, 8, 9, 1]";

TEST_F(SceneImport, ReadsObjectsWithTheirTransformsAndProperties)
{
  // position and transform are read independently. position stays (1, 2, 3) while the transform's
  // translation gives (7, 8, 9).
  const GameImporter scene = Import(std::string(R"({"objects": [
      {"name": "gate", "type": "prop", "position": [1, 2, 3], "transform": )") + kRowMajorTransform + R"(,
       "properties": {"colour": "red"}},
      {"position": [0, 0, 0], "transform": )" + kRowMajorTransform + "}]}");
  ASSERT_EQ(scene.GetObjects().size(), 2u) << mErrors.AllMessages();
  const GameImporter::Object& gate = scene.GetObjects()[0];
  EXPECT_EQ(gate.name, "gate");
  EXPECT_EQ(gate.type, "prop");
  EXPECT_EQ(gate.position, Vector3(1, 2, 3));
  EXPECT_EQ(gate.transform.GetPosition(), Vector3(7, 8, 9));
  // Element 1 still holds the mark 5, so without the column major flag the 16 numbers are kept in
  // file order.
  EXPECT_EQ(gate.transform[1], 5.0f);
  EXPECT_EQ(gate.properties["colour"].AsString(false), "red");
  // The second object has no name, type or properties. It imports with an empty name and nil
  // properties, and nothing is reported.
  EXPECT_EQ(scene.GetObjects()[1].name, "");
  EXPECT_TRUE(scene.GetObjects()[1].properties.IsNil());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SceneImport, OnlyTheColumnMajorFlagImportsNothingAndFailsNothing)
{
  // The flag alone makes a valid scene: every list stays empty and nothing is reported.
  const GameImporter scene = Import(R"({"matrices_as_column_major": true})");
  EXPECT_TRUE(scene.GetObjects().empty());
  EXPECT_TRUE(scene.GetPaths().empty());
  EXPECT_TRUE(scene.GetTriggerAreas().empty());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SceneImport, ColumnMajorTransposesOnlyTheMatricesReadFromTheFile)
{
  // Each pass writes a fresh file over the previous one, with the flag false and then true.
  for (bool columnMajor : {false, true}) {
    const std::string flag = columnMajor ? "true" : "false";
    const GameImporter scene = Import(std::string(R"({"matrices_as_column_major": )") + flag +
        R"(, "objects": [{"position": [0, 0, 0], "transform": )" + kRowMajorTransform + R"(}],
        "trigger_areas": [
          {"type": "AABB", "name": "box", "position": [1, 2, 3], "width": 1, "height": 2, "depth": 3},
          {"type": "SPHERE", "name": "ball", "position": [4, 5, 6], "radius": 2},
          {"type": "OOBB", "name": "turned", "position": [0, 0, 0], "transform": )" + kRowMajorTransform +
        R"(, "width": 1, "height": 1, "depth": 1}]})");
    ASSERT_EQ(scene.GetTriggerAreas().size(), 3u) << mErrors.AllMessages();
    // The 16 numbers in the order the file lists them.
    const Matrix4 fromFile(1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1);
    // With the flag set, every matrix read from the file is transposed. This moves the mark from
    // element 1 to element 4 and the translation from elements 12, 13 and 14 into elements 3, 7
    // and 11.
    const Matrix4 expected = columnMajor ? fromFile.GetTransposed() : fromFile;
    EXPECT_EQ(scene.GetObjects()[0].transform, expected) << "column major " << flag;
    EXPECT_EQ(scene.FindTriggerArea("turned")->transform, expected) << "column major " << flag;

    // Built from the position: the identity moved there, never transposed.
    EXPECT_EQ(scene.FindTriggerArea("box")->transform, Matrix4::Translation(1, 2, 3)) << "column major " << flag;
    EXPECT_EQ(scene.FindTriggerArea("ball")->transform, Matrix4::Translation(4, 5, 6)) << "column major " << flag;
  }
  // Neither pass reports anything.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SceneImport, TriggerAreasBecomeVolumesAtTheirPosition)
{
  const GameImporter scene = Import(R"({"trigger_areas": [
      {"type": "AABB", "name": "box", "position": [1, 2, 3], "width": 2, "height": 4, "depth": 6},
      {"type": "SPHERE", "name": "ball", "position": [4, 5, 6], "radius": 2.5},
      {"type": "OOBB", "name": "turned", "position": [7, 8, 9], "width": 1, "height": 2, "depth": 3,
       "transform": [0, 1, 0, 0,  -1, 0, 0, 0,  0, 0, 1, 0,  7, 8, 9, 1]}]})");
  ASSERT_EQ(scene.GetTriggerAreas().size(), 3u) << mErrors.AllMessages();

  // A sphere's width, height and depth all read as its radius, 2.5.
  const GameImporter::TriggerArea& ball = *scene.FindTriggerArea("ball");
  EXPECT_EQ(ball.type, GameImporter::kSphereArea);
  EXPECT_EQ(Vector3(ball.width, ball.height, ball.depth), Vector3(2.5f, 2.5f, 2.5f));
  EXPECT_TRUE(ball.CreateBoundingVolume().IsSphere());
  EXPECT_EQ(ball.CreateBoundingVolume().GetRadius(), 2.5f);
  // The volume's offset is the area's position, so the volume sits where the area is in the scene.
  EXPECT_EQ(ball.CreateBoundingVolume().GetOffset(), Vector3(4, 5, 6));

  const GameImporter::TriggerArea& box = *scene.FindTriggerArea("box");
  EXPECT_EQ(box.type, GameImporter::kAxisAlignedBoxArea);
  // An axis aligned box's size is its width, height and depth as given.
  EXPECT_EQ(box.CreateBoundingVolume().GetSize(), Vector3(2, 4, 6));
  EXPECT_EQ(box.CreateBoundingVolume().GetOffset(), Vector3(1, 2, 3));

  // An oriented box keeps its extents but loses its orientation.
  const GameImporter::TriggerArea& turned = *scene.FindTriggerArea("turned");
  EXPECT_EQ(turned.type, GameImporter::kOrientedBoxArea);
  EXPECT_TRUE(turned.CreateBoundingVolume().IsBox());
  EXPECT_EQ(turned.CreateBoundingVolume().GetSize(), Vector3(1, 2, 3));
  // The transform turns the box 90 degrees about z. The point lies (0.4, 0.9, 0) from the centre,
  // which is inside the unturned half extents (0.5, 1, 1.5). The turned box would reach only 0.5
  // along y.
  EXPECT_TRUE(turned.CreateBoundingVolume().Contains(Vector3(7.4f, 8.9f, 9)));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SceneImport, LinesPathReadsNoPointsEvenWhenTheFileListsThem)
{
  // The properties may be a plain number, and the listed points are ignored for a LINES path.
  const GameImporter scene = Import(R"({"paths": [{"name": "fence", "type": "LINES", "properties": 7,
      "points": [{"handle_left": [0, 0, 0], "handle_right": [0, 0, 0], "position": [1, 1, 1]}]}]})");
  ASSERT_EQ(scene.GetPaths().size(), 1u) << mErrors.AllMessages();
  EXPECT_EQ(scene.GetPaths()[0].type, GameImporter::kLinesPath);
  EXPECT_TRUE(scene.GetPaths()[0].points.empty());
  EXPECT_EQ(scene.GetPaths()[0].properties.AsInteger(false), 7);
  // With no points, a LINES path samples to nothing.
  EXPECT_TRUE(scene.GetPaths()[0].SamplePath(4).empty());
}

TEST_F(SceneImport, BezierLoopSamplesEverySegmentFromTheLastPointRound)
{
  // Handles on the points themselves make every segment a straight line.
  const GameImporter scene = Import(R"({"paths": [{"name": "loop", "type": "BEZIER", "points": [
      {"handle_left": [0, 0, 0], "handle_right": [0, 0, 0], "position": [0, 0, 0]},
      {"handle_left": [4, 0, 0], "handle_right": [4, 0, 0], "position": [4, 0, 0]},
      {"handle_left": [4, 8, 0], "handle_right": [4, 8, 0], "position": [4, 8, 0]}]}]})");
  ASSERT_EQ(scene.GetPaths().size(), 1u) << mErrors.AllMessages();
  const GameImporter::Path& loop = *scene.FindPath("loop");
  EXPECT_EQ(loop.type, GameImporter::kBezierPath);
  ASSERT_EQ(loop.points.size(), 3u);
  EXPECT_EQ(loop.points[1].handleLeft, Vector3(4, 0, 0));

  // Three points in a loop make three segments, and each gives 5 samples for 4 steps, both ends
  // included: 3 × 5 = 15. The first segment runs from the last point (4, 8, 0) to the first point,
  // as samples 0 to 4. The second segment starts again at (0, 0, 0) at sample 5. The third segment
  // ends on (4, 8, 0) at sample 14.
  const std::vector<Vector3> samples = loop.SamplePath(4);
  ASSERT_EQ(samples.size(), 15u);
  EXPECT_EQ(samples[0], Vector3(4, 8, 0));
  EXPECT_EQ(samples[4], Vector3(0, 0, 0));
  EXPECT_EQ(samples[5], Vector3(0, 0, 0));
  EXPECT_EQ(samples[14], Vector3(4, 8, 0));

  // A step count of zero or less gives no samples.
  EXPECT_TRUE(loop.SamplePath(0).empty());
  EXPECT_TRUE(loop.SamplePath(-2).empty());
}

TEST_F(SceneImport, FindReturnsTheFirstOfTwoWithTheSameNameAndNullForNone)
{
  // Two objects share a name and differ only in type, which shows which of them is found.
  const GameImporter scene = Import(R"({"objects": [
      {"name": "twin", "type": "first", "position": [0, 0, 0], "transform": )" + std::string(kRowMajorTransform) +
      R"(}, {"name": "twin", "type": "second", "position": [0, 0, 0], "transform": )" + kRowMajorTransform + "}]}");
  ASSERT_NE(scene.FindObject("twin"), nullptr);
  EXPECT_EQ(scene.FindObject("twin")->type, "first");
  EXPECT_EQ(scene.FindObject("nobody"), nullptr);
  // Names are looked up per list, so an object's name is not found among paths or trigger areas.
  EXPECT_EQ(scene.FindPath("twin"), nullptr);
  EXPECT_EQ(scene.FindTriggerArea("twin"), nullptr);
}

TEST_F(SceneImport, BrokenSceneFilesAreReportedWithTheFileAndTheElementAndLeftOut)
{
  struct Case
  {
    std::string json;
    const char* message;
  };
  // A sound trigger area, placed before a faulty one to show that elements ahead of a fault are
  // kept.
  const std::string good = R"({"type": "AABB", "position": [0, 0, 0], "width": 1, "height": 1, "depth": 1})";
  // Each case is broken in one place. Messages name the file, then the list and element index,
  // then the key, nested for points inside a path. A short position, a missing position and a
  // nested array all give the same vector report. Control characters in a found value appear as
  // hex escapes. For a truncated or empty file, the report need only mention the file name.
  const Case cases[] = {
      {R"({"objects": [{"position": [1, 2], "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
          R"(Expected vector3 data to be an array with 3 elements. File: "scene.json", "objects" element 0, key "position".)"},
      {R"({"objects": [{"transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
          R"(Expected vector3 data to be an array with 3 elements. File: "scene.json", "objects" element 0, key "position".)"},
      {R"({"objects": [{"position": [1, 2, 3], "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0]}]})",
          R"(Expected matrix4 data to be an array with 16 float elements. File: "scene.json", "objects" element 0, key "transform".)"},
      {R"({"objects": [{"position": [1, [2], 3], "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
          R"(Expected vector3 data to be an array with 3 elements. File: "scene.json", "objects" element 0, key "position".)"},
      {R"({"objects": [{"name": ["x"], "position": [1, 2, 3], "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
          R"(mqDataError: Expected a string. File: "scene.json", "objects" element 0, key "name".)"},
      {R"({"paths": [{"name": "p", "type": "LINES"}, {"name": "q", "type": "CIRCLE"}]})",
          R"(DataError: Unexpected type found for path. File: "scene.json", "paths" element 1, key "type". Found "CIRCLE".)"},
      {R"({"paths": [{"type": "BEZIER", "points": [{"handle_left": [0, 0, 0], "handle_right": [0, 0, 0]}]}]})",
          R"(Expected vector3 data to be an array with 3 elements. File: "scene.json", "paths" element 0, key "points" element 0, key "position".)"},
      {R"({"paths": [{"type": "BEZIER", "points": [[0, 0, 0]]}]})",
          R"(mqDataError: Expected a structure. File: "scene.json", "paths" element 0, key "points" element 0.)"},
      {R"({"paths": [{"type": "BEZIER", "points": 3}]})",
          R"(mqDataError: Expected an array. File: "scene.json", "paths" element 0, key "points".)"},
      {R"({"trigger_areas": [)" + good + R"(, {"type": "CONE", "position": [0, 0, 0]}]})",
          R"(DataError: Unexpected type found for trigger area. File: "scene.json", "trigger_areas" element 1, key "type". Found "CONE".)"},
      {R"({"trigger_areas": [{"type": "\u0007CONE\n", "position": [0, 0, 0]}]})",
          R"(DataError: Unexpected type found for trigger area. File: "scene.json", "trigger_areas" element 0, key "type". Found "\x07CONE\x0A".)"},
      {R"({"trigger_areas": [{"type": "OOBB", "position": [0, 0, 0], "width": 1, "height": 1, "depth": 1}]})",
          R"(Expected matrix4 data to be an array with 16 float elements. File: "scene.json", "trigger_areas" element 0, key "transform".)"},
      {R"({"trigger_areas": [{"type": "SPHERE", "position": [0, 0, 0]}]})",
          R"(mqDataError: Expected a number. File: "scene.json", "trigger_areas" element 0, key "radius".)"},
      {R"({"trigger_areas": [{"type": "AABB", "position": [0, 0, 0], "width": 1, "height": {}, "depth": 1}]})",
          R"(mqDataError: Expected a number. File: "scene.json", "trigger_areas" element 0, key "height".)"},
      {R"({"objects": [7]})", R"(mqDataError: Expected a structure. File: "scene.json", "objects" element 0.)"},
      {R"({"trigger_areas": {"type": "AABB"}})",
          R"(mqDataError: Expected "trigger_areas" to be an array in the scene file "scene.json".)"},
      {R"({"matrices_as_column_major": [true]})",
          R"(mqDataError: Expected "matrices_as_column_major" to be a boolean in the scene file "scene.json".)"},
      {R"([1, 2, 3])", R"(mqDataError: Expected the scene file "scene.json" to hold a JSON object.)"},
      {R"({"objects": [)", "scene.json"},
      {"", "scene.json"},
  };
  for (const Case& item : cases) {
    // Reports are cleared between cases because one handler spans the whole test.
    mErrors.Clear();
    const GameImporter scene = Import(item.json);
    EXPECT_TRUE(mErrors.Contains(item.message)) << item.json << "\n" << mErrors.AllMessages();
    // One fault gives exactly one report, with nothing further for that element.
    EXPECT_EQ(mErrors.Messages().size(), 1u) << item.json << "\n" << mErrors.AllMessages();

    // The faulty element is left out, the sound ones before it are read.
    EXPECT_TRUE(scene.GetObjects().empty()) << item.json;
    EXPECT_LE(scene.GetPaths().size(), 1u) << item.json;
    EXPECT_LE(scene.GetTriggerAreas().size(), 1u) << item.json;
  }
}

// Text where a number belongs would read as 0 with a report that names no
// file, and a volume of no size would be reported only when made: both are
// refused at import, the first report naming the file, element and key.
TEST_F(SceneImport, NumbersThatAreNoneAndVolumesOfNoSizeAreRefusedWithTheFileInTheFirstReport)
{
  struct Case
  {
    std::string json;
    const char* message;
  };
  // A sound matrix, used where the fault lies in another key.
  const std::string identity = "[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]";
  // Text in a vector or matrix slot gives the vector or matrix report; in a size key it gives
  // "Expected a number". Sizes of 0 or below are refused along with the value found. The text "0"
  // for a depth is read as the number 0 and refused as such.
  const Case cases[] = {
      {R"({"objects": [{"position": ["", 2, 3], "transform": )" + identity + "}]}",
          R"(Expected vector3 data to be an array with 3 elements. File: "scene.json", "objects" element 0, key "position".)"},
      {R"({"objects": [{"position": [1, 2, 3], "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,"",1]}]})",
          R"(Expected matrix4 data to be an array with 16 float elements. File: "scene.json", "objects" element 0, key "transform".)"},
      {R"({"paths": [{"type": "BEZIER", "points": [{"handle_left": [0, 0, 0], "handle_right": [0, 0, 0], "position": [0, "two", 0]}]}]})",
          R"(Expected vector3 data to be an array with 3 elements. File: "scene.json", "paths" element 0, key "points" element 0, key "position".)"},
      {R"({"trigger_areas": [{"type": "SPHERE", "position": [0, 0, 0], "radius": ""}]})",
          R"(mqDataError: Expected a number. File: "scene.json", "trigger_areas" element 0, key "radius".)"},
      {R"({"trigger_areas": [{"type": "OOBB", "position": [0, 0, 0], "transform": )" + identity +
              R"(, "width": 1, "height": "", "depth": 1}]})",
          R"(mqDataError: Expected a number. File: "scene.json", "trigger_areas" element 0, key "height".)"},
      {R"({"trigger_areas": [{"type": "SPHERE", "position": [0, 0, 0], "radius": 0}]})",
          R"(mqDataError: Expected a number above 0. File: "scene.json", "trigger_areas" element 0, key "radius". Found 0.)"},
      {R"({"trigger_areas": [{"type": "AABB", "position": [0, 0, 0], "width": -2, "height": 1, "depth": 1}]})",
          R"(mqDataError: Expected a number above 0. File: "scene.json", "trigger_areas" element 0, key "width". Found -2.)"},
      {R"({"trigger_areas": [{"type": "AABB", "position": [0, 0, 0], "width": 1, "height": 1, "depth": "0"}]})",
          R"(mqDataError: Expected a number above 0. File: "scene.json", "trigger_areas" element 0, key "depth". Found 0.)"},
  };
  for (const Case& item : cases) {
    mErrors.Clear();
    const GameImporter scene = Import(item.json);
    // ASSERT here, so front() is never called on an empty list.
    ASSERT_FALSE(mErrors.Messages().empty()) << item.json;
    // Only the first report is matched exactly; later ones may follow it.
    EXPECT_EQ(mErrors.Messages().front(), item.message) << item.json << "\n" << mErrors.AllMessages();
    // Each case holds a single element, and it is dropped, so all three lists stay empty.
    EXPECT_TRUE(scene.GetObjects().empty()) << item.json;
    EXPECT_TRUE(scene.GetPaths().empty()) << item.json;
    EXPECT_TRUE(scene.GetTriggerAreas().empty()) << item.json;
  }
}

TEST_F(SceneImport, VectorsParseFromStructuresOrArraysAndOtherShapesAreReported)
{
  // A structure with x, y and z members.
  Moonquill::Core::DynamicStructure structure;
  structure.AddMember("x", 1.0f);
  structure.AddMember("y", 2.0f);
  structure.AddMember("z", 3.0f);
  // The second argument selects the form: true reads x, y and z members, and nothing is reported.
  EXPECT_EQ(GameKit::ParseVector3(structure, true), Vector3(1, 2, 3));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // When the array form is asked for, a structure is reported and read as the zero vector.
  EXPECT_EQ(GameKit::ParseVector3(structure, false), Vector3(0, 0, 0));
  EXPECT_TRUE(mErrors.Contains("Expected vector3 data to be an array with 3 elements."));
  mErrors.Clear();

  Moonquill::Core::DynamicStructure numbers;
  // Pushing values builds an array rather than a structure.
  numbers.PushValue(4.0f);
  numbers.PushValue(5.0f);
  numbers.PushValue(6.0f);
  // The three numbers are read in order.
  EXPECT_EQ(GameKit::ParseVector3(numbers, false), Vector3(4, 5, 6));
  // The mismatch the other way round also gives the zero vector, with its own report.
  EXPECT_EQ(GameKit::ParseVector3(numbers, true), Vector3(0, 0, 0));
  EXPECT_TRUE(mErrors.Contains("Expected vector3 data to be a structure."));
  // Three numbers fall short of the 16 a matrix needs, so this is reported and the result equals a
  // default Matrix4.
  EXPECT_EQ(GameKit::ParseMatrix4(numbers), Matrix4());
  EXPECT_TRUE(mErrors.Contains("Expected matrix4 data to be an array with 16 float elements."));
}

}  // namespace

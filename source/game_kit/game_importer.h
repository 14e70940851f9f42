#ifndef GAME_KIT_GAME_IMPORTER_H
#define GAME_KIT_GAME_IMPORTER_H

// A scene exported from a level editor, read from a JSON file: named objects
// with transforms and free-form properties, named paths (closed Bezier
// loops or polylines) and named trigger areas (spheres, axis-aligned boxes,
// oriented boxes). An importer is a plain value; once read it holds no tie
// to its file.
//
// A faulty scene file is reported through the error path with the file,
// the element ("objects" element 2) and the key, and the faulty element is
// left out; the rest of the file is still read. Text that is no number
// where a number belongs is such a fault, and so is a radius, width, height
// or depth of 0 or less, of which no bounding volume can be made.

#include "game_kit/game_bounding_volumes.h"

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <string>
#include <vector>

namespace GameKit {

using Moonquill::Core::DynamicStructure;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

class GameImporter
{
public:
  // The values are those of the file's type names: "LINES" 0, "BEZIER" 1.
  enum PathType
  {
    kLinesPath = 0,
    kBezierPath = 1,
  };

  // "SPHERE" 0, "AABB" 1, "OOBB" 2.
  enum TriggerAreaType
  {
    kSphereArea = 0,
    kAxisAlignedBoxArea = 1,
    kOrientedBoxArea = 2,
  };

  struct Object
  {
    std::string type;
    std::string name;
    Vector3 position;
    Matrix4 transform;
    DynamicStructure properties;  // whatever the file holds there; nil when absent
  };

  struct CurvePoint
  {
    Vector3 handleLeft;
    Vector3 handleRight;
    Vector3 position;
  };

  struct Path
  {
    // Points along the closed loop: samplesPerSegment + 1 per segment, each
    // segment ending where the next begins (so the joins appear twice), the
    // first segment running from the last point back to the first. Empty
    // with fewer than 2 points or fewer than 1 sample per segment. A lines
    // path holds no points and samples to nothing.
    std::vector<Vector3> SamplePath(int samplesPerSegment) const;

    std::string name;
    PathType type = kLinesPath;
    DynamicStructure properties;
    std::vector<CurvePoint> points;
  };

  struct TriggerArea
  {
    // A sphere of radius width, or a box of width, height and depth, centred
    // on the position. An oriented box loses its orientation.
    BoundingVolume CreateBoundingVolume() const;

    TriggerAreaType type = kSphereArea;
    std::string name;
    Vector3 position;
    Matrix4 transform;  // an oriented box's from the file; else the identity moved to position
    DynamicStructure properties;
    float width = 0.0f;  // a sphere holds its radius in all three
    float height = 0.0f;
    float depth = 0.0f;
  };

  // The scene of a JSON file. A file that cannot be read or parsed is
  // reported by the JSON reader and gives an empty scene. With
  // "matrices_as_column_major" true the transforms read from the file are
  // transposed; those built from a position are not.
  static GameImporter ImportFromFile(const std::string& filepath);

  const std::vector<Object>& GetObjects() const { return mObjects; }
  const std::vector<Path>& GetPaths() const { return mPaths; }
  const std::vector<TriggerArea>& GetTriggerAreas() const { return mTriggerAreas; }

  // The first with that name, or null.
  const Object* FindObject(const std::string& name) const;
  const Path* FindPath(const std::string& name) const;
  const TriggerArea* FindTriggerArea(const std::string& name) const;

private:
  friend class SceneFileReader;

  std::vector<Object> mObjects;
  std::vector<Path> mPaths;
  std::vector<TriggerArea> mTriggerAreas;
};

// A vector from a structure with members "x", "y", "z" (asStructure) or
// from the first three numbers of an array. Data of another shape, or a
// value that is no number, is reported, with location appended to the
// message, and gives zero.
Vector3 ParseVector3(const DynamicStructure& data, bool asStructure, const std::string& location = "");

// A matrix whose elements 0 to 15 are the first 16 numbers of an array.
// Data of another shape is reported, with location appended, and gives the
// identity.
Matrix4 ParseMatrix4(const DynamicStructure& data, const std::string& location = "");

}  // namespace GameKit

#endif

#ifndef BWK_IMPLEMENTATION_SHAPE_LAYER_H
#define BWK_IMPLEMENTATION_SHAPE_LAYER_H

// One layer of debug shapes: the vertices of its lines (two a line) and of
// its triangles (three a triangle), ready for the renderer's 3D submission.
// Every shape is built here once and goes into whichever layer the caller
// names. Colours come as packed ARGB words (alpha in bits 24-31) and are
// stored as vertex words (red in the low byte); normals and texture
// coordinates are zero.

#include "bwk/mesh_vertex.h"

#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <vector>

namespace bwkImplementation {

using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

struct ShapeLayer
{
  // A line from each point to the next (and from the last to the first when
  // closed). Fewer than 2 points is reported and adds nothing.
  void AddLines(const std::vector<Vector3>& points, const std::uint32_t& colorARGB, bool closed);

  void AddLine(const Vector3& from, const Vector3& to, const std::uint32_t& colorARGB);

  // The shaft and two head lines of head size headSize, the head spread
  // across the world's y axis (an arrow along y has a flat head).
  void AddArrow(const Vector3& from, const Vector3& to, const std::uint32_t& colorARGB, float headSize);

  // A closed polyline of 25 points; horizontal lies in the xz plane, else
  // in the xy plane. The first point is centre + radius along z (or y).
  void AddCircle(const Vector3& center, float radius, const std::uint32_t& colorARGB, bool horizontal);

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const std::uint32_t& colorARGB);

  // The rectangle from corner over width and height at z = 0, in both
  // windings so that it shows from either side.
  void AddBox(const Vector2& corner, float width, float height, const std::uint32_t& colorARGB);

  // A flat ribbon of the given width along the points, its side direction
  // across normal: two triangles a segment, two more closing it. Fewer than
  // 2 points is reported and adds nothing.
  void AddStrip(const std::vector<Vector3>& points, const std::uint32_t& colorARGB, float width, bool closed,
                const Vector3& normal);

  // Empties both lists; they keep their capacity.
  void Clear();

  std::vector<Brasswick::MeshVertex> mLines;
  std::vector<Brasswick::MeshVertex> mTriangles;
};

}  // namespace bwkImplementation

#endif

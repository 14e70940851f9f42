#ifndef CORE_TRACK_GEOMETRY_H
#define CORE_TRACK_GEOMETRY_H

// Small intersection and containment tests on the math library's vectors,
// for the triangle quad tree (quad_tree.h), which sorts the track's
// triangles with the box and triangle tests and answers its queries with the
// segment tests. The functions ending in XZ or 2D work in the ground plane
// and ignore heights. Pure functions of their arguments: any thread may call
// them.

#include "moonquill/math/mq_vector.h"

#include <vector>

namespace Core::Collision {

using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

// A segment from start to end with what the tests derive from it once:
// delta = end - start, its unit direction (zero for a zero-length segment)
// and its length.
struct LineSegment
{
  LineSegment(const Vector3& startPoint, const Vector3& endPoint);

  Vector3 start;
  Vector3 end;
  Vector3 delta;
  Vector3 direction;
  float length;
};

// A triangle with what the segment test needs precomputed. The normal is
// (c - a) x (b - a), so it faces the side from which a, b, c run clockwise;
// only segments coming from that side can hit the triangle.
struct Triangle
{
  Triangle(const Vector3& cornerA, const Vector3& cornerB, const Vector3& cornerC);

  // Corner 1 is b, 2 is c, and any other index a.
  const Vector3& GetVertex(int index) const;

  Vector3 a;
  Vector3 b;
  Vector3 c;
  Vector3 normal;      // unnormalised
  Vector3 unitNormal;  // the normal at length 1 (zero for a degenerate triangle)
  Vector3 ab;          // b - a
  Vector3 ac;          // c - a
};

// Whether the segment crosses the triangle from the side its normal faces
// to the other side (one-sided: a segment along the plane, or coming from
// behind, never hits). On a hit *hitPoint is the point where it crosses; on
// a miss it is left alone.
bool IntersectSegmentTriangle(const LineSegment& segment, const Triangle& triangle, Vector3& hitPoint);

// Whether the segment from start to end overlaps the axis-aligned box of
// the given centre and half extents (bounds included, no tolerance added).
bool IntersectSegmentBox(const Vector3& start, const Vector3& end, const Vector3& boxCenter,
                         const Vector3& boxHalfExtents);

// Whether the triangle belongs to the quad-tree column from minimum to
// maximum: a vertical line through a corner of the box's ground rectangle
// crosses it, one of its corners lies in the box, or one of its edges
// crosses an edge of the box's ground rectangle.
bool TriangleOverlapsBox(const Vector3& minimum, const Vector3& maximum, const Triangle& triangle);

// Whether the two segments cross in the ground plane, their end points
// included (touching counts). On a crossing, the x and z of *point become
// the crossing and the x and z of *normal the first segment's direction
// turned a quarter (-dz, dx); their y are left alone. Nearly parallel
// segments never cross.
bool IntersectSegmentsXZ(const LineSegment& first, const LineSegment& second, Vector3& point, Vector3& normal);

// The segment from start to end against each edge of the closed polygon in
// the ground plane, the closing edge (last point to first) first; the first
// edge crossed gives the answer and the out values as IntersectSegmentsXZ.
bool IntersectSegmentPolygonXZ(const std::vector<Vector3>& polygon, const Vector3& start, const Vector3& end,
                               Vector3& point, Vector3& normal);

// minimum <= point <= maximum on all three axes.
bool PointInBox(const Vector3& minimum, const Vector3& maximum, const Vector3& point);

// PointInQuad2D on the x and z of each argument.
bool PointInQuadXZ(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& point);

// Whether point lies in the convex quad a, b, c, d: the four triangles from
// the point to the quad's edges cover no more area than the quad. Points on
// the border count as inside.
bool PointInQuad2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, const Vector2& point);

// The triangle's area from its side lengths (never negative, 0 for a
// degenerate triangle).
float TriangleArea2D(const Vector2& a, const Vector2& b, const Vector2& c);

// Halfway from a to b.
Vector3 MidPoint(const Vector3& a, const Vector3& b);

// Whether point lies ahead of origin along direction (strictly).
bool IsInFront(const Vector3& origin, const Vector3& point, const Vector3& direction);

}  // namespace Core::Collision

#endif

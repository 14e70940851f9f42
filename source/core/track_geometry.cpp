#include "core/track_geometry.h"

#include <algorithm>
#include <cmath>

namespace Core::Collision {

namespace {

// The vertical line through the ground point (x, z), far beyond any track.
constexpr float kVerticalReach = 10000.0f;

Vector3 Absolute(const Vector3& value)
{
  return Vector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
}

Vector2 GroundOf(const Vector3& point)
{
  return Vector2(point.x, point.z);
}

// Whether the vertical line through (x, z) crosses the triangle from either
// side. The segment test is one-sided, so both directions are tried: a
// column lying wholly inside a triangle is found through its corners only,
// and the ground under a track faces up while a ceiling faces down.
bool VerticalLineCrossesTriangle(float x, float z, const Triangle& triangle)
{
  const LineSegment upwards(Vector3(x, -kVerticalReach, z), Vector3(x, kVerticalReach, z));
  const LineSegment downwards(upwards.end, upwards.start);
  Vector3 hit;
  return IntersectSegmentTriangle(upwards, triangle, hit) || IntersectSegmentTriangle(downwards, triangle, hit);
}

// Whether the triangle's ground outline (its x and z extents) and the box's
// are clearly apart. Rounding lets the exact tests accept a point a few
// units in the last place beyond a triangle, so the outlines must be a
// millimetre apart: far more than that at the track's size, far less than
// any node.
bool GroundOutlinesApart(const Vector3& minimum, const Vector3& maximum, const Triangle& triangle)
{
  constexpr float kSlack = 0.001f;
  const float lowestX = std::min({triangle.a.x, triangle.b.x, triangle.c.x});
  const float highestX = std::max({triangle.a.x, triangle.b.x, triangle.c.x});
  const float lowestZ = std::min({triangle.a.z, triangle.b.z, triangle.c.z});
  const float highestZ = std::max({triangle.a.z, triangle.b.z, triangle.c.z});
  return highestX < minimum.x - kSlack || lowestX > maximum.x + kSlack || highestZ < minimum.z - kSlack ||
         lowestZ > maximum.z + kSlack;
}

}  // namespace

LineSegment::LineSegment(const Vector3& startPoint, const Vector3& endPoint) :
    start(startPoint),
    end(endPoint),
    delta(endPoint - startPoint),
    direction(delta.GetNormalized()),
    length(delta.Magnitude())
{
}

Triangle::Triangle(const Vector3& cornerA, const Vector3& cornerB, const Vector3& cornerC) :
    a(cornerA),
    b(cornerB),
    c(cornerC),
    normal((cornerC - cornerA) ^ (cornerB - cornerA)),
    unitNormal(normal.GetNormalized()),
    ab(cornerB - cornerA),
    ac(cornerC - cornerA)
{
}

const Vector3& Triangle::GetVertex(int index) const
{
  switch (index) {
  case 1:
    return b;
  case 2:
    return c;
  default:
    return a;
  }
}

bool IntersectSegmentTriangle(const LineSegment& segment, const Triangle& triangle, Vector3& hitPoint)
{
  const Vector3 qp = segment.start - segment.end;
  const float d = qp * triangle.normal;
  if (d <= 0.0f) {
    return false;
  }
  const Vector3 ap = segment.start - triangle.a;
  const float t = ap * triangle.normal;
  if (t < 0.0f || t > d) {
    return false;
  }
  const Vector3 e = ap ^ qp;
  const float v = triangle.ac * e;
  if (v < 0.0f || v > d) {
    return false;
  }
  const float w = -(triangle.ab * e);
  if (w < 0.0f || v + w > d) {
    return false;
  }
  const float weightB = v / d;
  const float weightC = w / d;
  const float weightA = 1.0f - weightB - weightC;
  hitPoint = triangle.a * weightA + triangle.b * weightB + triangle.c * weightC;
  return true;
}

bool IntersectSegmentBox(const Vector3& start, const Vector3& end, const Vector3& boxCenter,
                         const Vector3& boxHalfExtents)
{
  const Vector3& h = boxHalfExtents;
  const Vector3 m = ((start - boxCenter) + (end - boxCenter)) / 2.0f;
  const Vector3 k = (start - boxCenter) - m;
  const Vector3 a = Absolute(k);
  const Vector3 mAbsolute = Absolute(m);
  if (mAbsolute.x > h.x + a.x || mAbsolute.y > h.y + a.y || mAbsolute.z > h.z + a.z) {
    return false;
  }
  // The cross products of the segment with the three axes.
  return !(std::fabs(m.y * k.z - m.z * k.y) > h.y * a.z + h.z * a.y ||
           std::fabs(m.x * k.z - m.z * k.x) > h.x * a.z + h.z * a.x ||
           std::fabs(m.x * k.y - m.y * k.x) > h.x * a.y + h.y * a.x);
}

bool TriangleOverlapsBox(const Vector3& minimum, const Vector3& maximum, const Triangle& triangle)
{
  // The tests below each need the triangle's ground outline to meet the
  // box's, so a triangle far from the box costs four comparisons. The three
  // tests answer one question together, so the cheapest one goes first.
  if (GroundOutlinesApart(minimum, maximum, triangle)) {
    return false;
  }
  for (int corner = 0; corner < 3; ++corner) {
    if (PointInBox(minimum, maximum, triangle.GetVertex(corner))) {
      return true;
    }
  }
  const Vector3 ground[4] = {Vector3(minimum.x, 0.0f, minimum.z), Vector3(minimum.x, 0.0f, maximum.z),
                             Vector3(maximum.x, 0.0f, maximum.z), Vector3(maximum.x, 0.0f, minimum.z)};
  for (const Vector3& corner : ground) {
    if (VerticalLineCrossesTriangle(corner.x, corner.z, triangle)) {
      return true;
    }
  }
  const LineSegment triangleEdges[3] = {LineSegment(triangle.a, triangle.b), LineSegment(triangle.b, triangle.c),
                                        LineSegment(triangle.c, triangle.a)};
  Vector3 point;
  Vector3 normal;
  for (int edge = 0; edge < 4; ++edge) {
    const LineSegment boxEdge(ground[edge], ground[(edge + 1) % 4]);
    for (const LineSegment& triangleEdge : triangleEdges) {
      if (IntersectSegmentsXZ(boxEdge, triangleEdge, point, normal)) {
        return true;
      }
    }
  }
  return false;
}

bool IntersectSegmentsXZ(const LineSegment& first, const LineSegment& second, Vector3& point, Vector3& normal)
{
  const Vector3& a1 = first.start;
  const Vector3& a2 = first.end;
  const Vector3& b1 = second.start;
  const Vector3& b2 = second.end;
  const float denominator = (b2.z - b1.z) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.z - a1.z);
  if (std::fabs(denominator) <= Moonquill::Math::kTolerance) {
    return false;
  }
  const float ua = ((b2.x - b1.x) * (a1.z - b1.z) - (b2.z - b1.z) * (a1.x - b1.x)) / denominator;
  const float ub = ((a2.x - a1.x) * (a1.z - b1.z) - (a2.z - a1.z) * (a1.x - b1.x)) / denominator;
  if (ua < 0.0f || ua > 1.0f || ub < 0.0f || ub > 1.0f) {
    return false;
  }
  point.x = a1.x + (a2.x - a1.x) * ua;
  point.z = a1.z + (a2.z - a1.z) * ua;
  normal.x = -first.direction.z;
  normal.z = first.direction.x;
  return true;
}

bool IntersectSegmentPolygonXZ(const std::vector<Vector3>& polygon, const Vector3& start, const Vector3& end,
                               Vector3& point, Vector3& normal)
{
  const LineSegment segment(start, end);
  std::size_t previous = polygon.size() - 1;
  for (std::size_t current = 0; current < polygon.size(); previous = current++) {
    if (IntersectSegmentsXZ(segment, LineSegment(polygon[previous], polygon[current]), point, normal)) {
      return true;
    }
  }
  return false;
}

bool PointInBox(const Vector3& minimum, const Vector3& maximum, const Vector3& point)
{
  return minimum.x <= point.x && point.x <= maximum.x && minimum.y <= point.y && point.y <= maximum.y &&
         minimum.z <= point.z && point.z <= maximum.z;
}

bool PointInQuadXZ(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& point)
{
  return PointInQuad2D(GroundOf(a), GroundOf(b), GroundOf(c), GroundOf(d), GroundOf(point));
}

bool PointInQuad2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, const Vector2& point)
{
  const float pointAreas = TriangleArea2D(point, a, b) + TriangleArea2D(point, b, c) + TriangleArea2D(point, c, d) +
                           TriangleArea2D(point, d, a);
  const float quadArea = TriangleArea2D(a, b, c) + TriangleArea2D(a, c, d);
  return !(pointAreas > quadArea);
}

float TriangleArea2D(const Vector2& a, const Vector2& b, const Vector2& c)
{
  const float ab = (a - b).Magnitude();
  const float ac = (a - c).Magnitude();
  const float bc = (b - c).Magnitude();
  const float s = (ab + ac + bc) / 2.0f;
  // For a flat triangle rounding can take the product a little below zero;
  // its root would be NaN, and a NaN sum is never greater than another, so
  // PointInQuad2D would call points far outside the quad inside.
  return std::sqrt(std::max(0.0f, (s - ab) * s * (s - ac) * (s - bc)));
}

Vector3 MidPoint(const Vector3& a, const Vector3& b)
{
  const Vector3 delta = b - a;
  return a + delta.GetNormalized() * (delta.Magnitude() / 2.0f);
}

bool IsInFront(const Vector3& origin, const Vector3& point, const Vector3& direction)
{
  return (point - origin) * direction > 0.0f;
}

}  // namespace Core::Collision

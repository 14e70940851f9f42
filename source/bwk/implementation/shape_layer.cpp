/*
 * Builds debug shapes out of two primitives, AddLine and AddTriangle, which convert the ARGB
 * colour once and append whole vertices to mLines or mTriangles. Every other shape (polylines,
 * arrows, circles, boxes, strips) works out its points and then calls one of those two. Nothing is
 * drawn here: the two lists only grow until Clear, and the caller submits them.
 */
#include "bwk/implementation/shape_layer.h"

#include "moonquill/core/error.h"

#include <cmath>

namespace {

using Brasswick::MeshVertex;
using Moonquill::Math::Vector3;

// Points around a circle; with the closing line that AddLines adds, a circle is 25 segments.
constexpr int kCirclePoints = 25;
constexpr float kTwoPi = 6.2831855f;

// ARGB to the vertex word: red and blue change places.
std::uint32_t VertexColor(std::uint32_t colorARGB)
{
  // Alpha and green stay where they are; the byte at bits 16-23 moves to the low byte and the low
  // byte moves to bits 16-23. Example: 0xFF112233 keeps 0xFF002200, gains 0x11 and 0x330000,
  // giving 0xFF332211.
  return (colorARGB & 0xFF00FF00u) | ((colorARGB >> 16) & 0xFFu) | ((colorARGB & 0xFFu) << 16);
}

MeshVertex ShapeVertex(const Vector3& position, std::uint32_t vertexColor)
{
  MeshVertex vertex;
  vertex.position = position;
  vertex.color = vertexColor;
  return vertex;
}

// The unit direction across a segment's direction and normal.
Vector3 SideOf(const Vector3& normal, const Vector3& from, const Vector3& to)
{
  // The cross product of normal with the segment's reverse direction, scaled to length one;
  // AddStrip offsets each point by half the width along it.
  return (normal ^ (from - to)).GetNormalized();
}

}  // namespace

namespace bwkImplementation {

void ShapeLayer::AddLines(const std::vector<Vector3>& points, const std::uint32_t& colorARGB, bool closed)
{
  if (points.size() < 2) {
    mq_error_if(true, "Expected pointList to contain at least 2 points to render a line.");
    return;
  }
  // One line per neighbouring pair, so n points give n - 1 lines, plus one more when closed.
  for (std::size_t index = 1; index < points.size(); ++index) {
    AddLine(points[index - 1], points[index], colorARGB);
  }
  if (closed) {
    AddLine(points.back(), points.front(), colorARGB);
  }
}

void ShapeLayer::AddLine(const Vector3& from, const Vector3& to, const std::uint32_t& colorARGB)
{
  const std::uint32_t color = VertexColor(colorARGB);
  mLines.push_back(ShapeVertex(from, color));
  mLines.push_back(ShapeVertex(to, color));
}

void ShapeLayer::AddArrow(const Vector3& from, const Vector3& to, const std::uint32_t& colorARGB, float headSize)
{
  const Vector3 direction = (to - from).GetNormalized();
  // Not normalised: its length is the sine of the angle between shaft and y, so each head line
  // reaches sideways headSize times that.
  const Vector3 right = direction ^ Vector3(0.0f, 1.0f, 0.0f);
  const Vector3 headBase = to - direction * headSize;
  AddLine(from, to, colorARGB);
  AddLine(to, headBase + right * headSize, colorARGB);
  AddLine(to, headBase - right * headSize, colorARGB);
}

void ShapeLayer::AddCircle(const Vector3& center, float radius, const std::uint32_t& colorARGB, bool horizontal)
{
  std::vector<Vector3> points;
  points.reserve(kCirclePoints);
  for (int index = 0; index < kCirclePoints; ++index) {
    // Equal steps of 2π/25 from zero, so the last point falls one step short of the first and the
    // closed polyline joins them.
    const float angle = static_cast<float>(index) / static_cast<float>(kCirclePoints) * kTwoPi;
    Vector3 point = center;
    point.x += std::sin(angle) * radius;
    (horizontal ? point.z : point.y) += std::cos(angle) * radius;
    points.push_back(point);
  }
  AddLines(points, colorARGB, true);
}

void ShapeLayer::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const std::uint32_t& colorARGB)
{
  const std::uint32_t color = VertexColor(colorARGB);
  mTriangles.push_back(ShapeVertex(a, color));
  mTriangles.push_back(ShapeVertex(b, color));
  mTriangles.push_back(ShapeVertex(c, color));
}

void ShapeLayer::AddBox(const Vector2& corner, float width, float height, const std::uint32_t& colorARGB)
{
  const Vector3 low(corner.x, corner.y, 0.0f);
  const Vector3 high(corner.x + width, corner.y + height, 0.0f);
  const Vector3 lowRight(high.x, low.y, 0.0f);
  const Vector3 highLeft(low.x, high.y, 0.0f);
  // The first two triangles cover the rectangle in one winding; the last two repeat them with two
  // vertices swapped, which gives the other winding.
  AddTriangle(low, lowRight, high, colorARGB);
  AddTriangle(low, high, highLeft, colorARGB);
  AddTriangle(low, high, lowRight, colorARGB);
  AddTriangle(low, highLeft, high, colorARGB);
}

void ShapeLayer::AddStrip(const std::vector<Vector3>& points, const std::uint32_t& colorARGB, float width,
                          bool closed, const Vector3& normal)
{
  if (points.size() < 2) {
    mq_error_if(true, "Expected a strip to contain at least two points to render.");
    return;
  }
  const float half = width / 2.0f;
  const Vector3 firstSide = SideOf(normal, points[0], points[1]);
  // The first point's edge pair is kept for the closing triangles; the loop carries the previous
  // pair forward.
  const Vector3 firstLeft = points[0] - firstSide * half;
  const Vector3 firstRight = points[0] + firstSide * half;
  Vector3 previousLeft = firstLeft;
  Vector3 previousRight = firstRight;
  for (std::size_t index = 1; index < points.size(); ++index) {
    // Each point's side comes from the segment that ends at it, so a segment's quad joins the pair
    // at its start point (made with the segment before, or with the first segment for point 0) to
    // the pair at its end point.
    const Vector3 side = SideOf(normal, points[index - 1], points[index]);
    const Vector3 currentLeft = points[index] - side * half;
    const Vector3 currentRight = points[index] + side * half;
    // The two triangles share the diagonal from previousLeft to currentRight.
    AddTriangle(previousLeft, currentLeft, currentRight, colorARGB);
    AddTriangle(previousRight, previousLeft, currentRight, colorARGB);
    previousLeft = currentLeft;
    previousRight = currentRight;
  }
  if (closed) {
    // The closing quad runs from the last point's pair back to the first point's pair, which was
    // made with the first segment's side.
    AddTriangle(previousLeft, firstLeft, firstRight, colorARGB);
    AddTriangle(previousRight, previousLeft, firstRight, colorARGB);
  }
}

void ShapeLayer::Clear()
{
  mLines.clear();
  mTriangles.clear();
}

}  // namespace bwkImplementation

/*
 * PolygonShape stores untextured vertices along with a running bounding box. At render time it
 * checks the vertex count against the primitive type using a rule table, and reports through the
 * error facility instead of drawing. The box, circle and full-screen quad are preset shapes whose
 * constructors add their vertices. They use the corner and rim helpers at the end, which the
 * outlined shapes share.
 */
#include "moonquill/graphics/polygon_shape.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/implementation/untextured_vertices.h"
#include "moonquill/graphics/screen.h"

#include <cmath>
#include <limits>

namespace {

using Moonquill::Graphics::PixelSpace;
using Moonquill::Math::Vector2;
using mqImplementation::Renderer::PrimitiveType;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A full turn in radians, the unit std::cos and std::sin take.
constexpr float kFullTurn = 6.2831855f;

// The smallest vertex count each primitive type draws, and whether it must
// come in threes; the report names the type.
struct VertexCountRule
{
  std::size_t minimum;
  bool multipleOfThree;
  const char* tooFew;
};

VertexCountRule RuleFor(PrimitiveType type)
{
  // Points and any other type get minimum 0 and no multiple rule, so CanDraw accepts any count for
  // them.
  switch (type) {
    case PrimitiveType::Triangles:
      return {3, true, "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type Triangles"};
    case PrimitiveType::TriangleStrip:
      return {3, false,
              "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type TriangleStrip"};
    case PrimitiveType::TriangleFan:
      return {3, false,
              "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type TriangleFan"};
    case PrimitiveType::Lines:
      return {2, false, "mqExternalError: Expected at least 2 vertices to be added to a PolygonContainer with type Lines"};
    case PrimitiveType::LineStrip:
      return {2, false,
              "mqExternalError: Expected at least 2 vertices to be added to a PolygonContainer with type LineStrip"};
    case PrimitiveType::LineLoop:
      return {3, false,
              "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type LineLoop"};
    case PrimitiveType::Points:
    default: return {0, false, ""};
  }
}

// True when count vertices can be drawn as type; reports otherwise.
bool CanDraw(PrimitiveType type, std::size_t count)
{
  const VertexCountRule rule = RuleFor(type);
  if (count < rule.minimum) {
    // The message goes through "%s" so its text is never read as a format string.
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "%s", rule.tooFew);
    return false;
  }
  // Example: 7 vertices as Triangles pass the minimum of 3 but fail here, since 7 % 3 is 1.
  if (rule.multipleOfThree && count % 3 != 0) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqExternalError: Expected at least vertices to contain a multiple of 3 for a PolygonContainer with type "
        "Triangles");
    return false;
  }
  return true;
}

// Truncated; a span wider than a PixelSpace holds is given as the widest.
PixelSpace Extent(float minimum, float maximum)
{
  // The negated test also catches NaN and the empty shape, whose minimum is +infinity and maximum
  // -infinity, giving 0.
  if (!(maximum >= minimum)) {
    return 0;
  }
  // Example: a span from -10.5 to 20 is 30.5, which the cast truncates to 30.
  return static_cast<PixelSpace>(std::fmin(maximum - minimum, 65535.0f));
}

}  // namespace

namespace Moonquill::Graphics {

// The bounding box starts inverted at plus and minus infinity so that the first AddVertex sets
// both corners to that vertex.
PolygonShape::PolygonShape() :
  mPrimitiveType(PrimitiveType::Triangles),
  mMinimum(kInfinity, kInfinity),
  mMaximum(-kInfinity, -kInfinity)
{
}

PolygonShape::~PolygonShape() = default;

void PolygonShape::AddVertex(const Math::Vector2& position)
{
  // The colour is read when the vertex is added; a later SetColor recolours every stored vertex.
  mVertices.push_back(mqImplementation::UntexturedVertex(position, GetColor()));
  mMinimum.x = std::fmin(mMinimum.x, position.x);
  mMinimum.y = std::fmin(mMinimum.y, position.y);
  mMaximum.x = std::fmax(mMaximum.x, position.x);
  mMaximum.y = std::fmax(mMaximum.y, position.y);
}

void PolygonShape::ClearVertices()
{
  mVertices.clear();
  // Resetting to the inverted box keeps GetPixelWidth and GetPixelHeight at 0 until new vertices
  // arrive.
  mMinimum = Vector2(kInfinity, kInfinity);
  mMaximum = Vector2(-kInfinity, -kInfinity);
}

void PolygonShape::SetAsTriangleStrip()
{
  mPrimitiveType = PrimitiveType::TriangleStrip;
}

void PolygonShape::SetAsTriangleFan()
{
  mPrimitiveType = PrimitiveType::TriangleFan;
}

void PolygonShape::SetAsLineLoop()
{
  mPrimitiveType = PrimitiveType::LineLoop;
}

void PolygonShape::SetColor(const Color& color)
{
  // Stored vertices are rewritten so they match the colour that later AddVertex calls read from
  // the base.
  mqImplementation::RecolorVertices(mVertices, color);
  Graphic::SetColor(color);
}

PixelSpace PolygonShape::GetPixelWidth() const
{
  return Extent(mMinimum.x, mMaximum.x);
}

PixelSpace PolygonShape::GetPixelHeight() const
{
  return Extent(mMinimum.y, mMaximum.y);
}

void PolygonShape::OnRender()
{
  // An empty shape returns silently; a nonempty list with a bad count reports on every OnRender
  // call.
  if (mVertices.empty() || !CanDraw(mPrimitiveType, mVertices.size())) {
    return;
  }
  mqImplementation::RenderUntextured(mPrimitiveType, mVertices);
}

BoxShape::BoxShape(float width, float height, const Color& color, const Math::Vector2& position)
{
  SetPosition(position);
  // The colour is set before the corners are added so they take it.
  SetColor(color);
  SetAsTriangleStrip();
  for (const Vector2& corner : mqImplementation::BoxStripCorners(width, height)) {
    AddVertex(corner);
  }
}

BoxShape::~BoxShape() = default;

CircleShape::CircleShape(float radius, const Color& color, const Math::Vector2& position, int segments)
{
  SetPosition(position);
  SetColor(color);
  SetAsTriangleFan();
  const std::vector<Vector2> rim = mqImplementation::CircleRimPoints(radius, segments);
  if (rim.empty()) {
    return;
  }
  // The centre is at (radius, radius), so the circle fills the square from the local origin to 2 *
  // radius. Example: 4 segments give 1 centre plus 5 rim points, which is 4 fan triangles.
  AddVertex(Vector2(radius, radius));
  for (const Vector2& point : rim) {
    AddVertex(point);
  }
}

CircleShape::~CircleShape() = default;

// The screen size is read only here, when the quad is constructed.
FullScreenQuad::FullScreenQuad(const Color& color) :
  BoxShape(static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()), color, Math::Vector2(0.0f, 0.0f))
{
}

FullScreenQuad::~FullScreenQuad() = default;

}  // namespace Moonquill::Graphics

namespace mqImplementation {

std::vector<Moonquill::Math::Vector2> BoxStripCorners(float width, float height)
{
  // Strip order (0,h), (0,0), (w,h), (w,0) forms two triangles that cover the box from the local
  // origin to (width, height).
  return {Vector2(0.0f, height), Vector2(0.0f, 0.0f), Vector2(width, height), Vector2(width, 0.0f)};
}

std::vector<Moonquill::Math::Vector2> CircleRimPoints(float radius, int segments)
{
  std::vector<Vector2> points;
  // Fewer than 1 segment would make index % segments divide by zero. The empty result makes both
  // circle constructors add no vertices.
  if (segments < 1) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqExternalError: Expected a circle to have at least 1 segment, got %d.", segments);
    return points;
  }
  // The last point is the first again, exactly.
  for (int index = 0; index <= segments; ++index) {
    // index % segments sends the last index back to 0. Example: 4 segments give angles of 0, a
    // quarter, a half and three quarters of a turn, then 0 again.
    const float angle = static_cast<float>(index % segments) / static_cast<float>(segments) * kFullTurn;
    points.emplace_back(radius + radius * std::cos(angle), radius + radius * std::sin(angle));
  }
  return points;
}

}  // namespace mqImplementation

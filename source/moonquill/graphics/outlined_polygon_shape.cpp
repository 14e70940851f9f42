/*
 * Fill vertices go through the PolygonShape base, while outline vertices go to mOutline, a
 * separate PolygonShape drawn as a line loop. The colour setters route to one list or the other.
 * OnRender draws the base fill first, then has mOutline render itself within this shape's
 * transform. The box and circle constructors build both lists.
 */
#include "moonquill/graphics/outlined_polygon_shape.h"

namespace Moonquill::Graphics {

using Math::Vector2;

OutlinedPolygonShape::OutlinedPolygonShape()
{
  mOutline.SetAsLineLoop();
  mOutline.SetCameraFactor(0.0f);
}

OutlinedPolygonShape::~OutlinedPolygonShape() = default;

void OutlinedPolygonShape::AddVertex(const Math::Vector2& position)
{
  // Overridden so that any code adding vertices through the base class reaches the fill only,
  // never the outline.
  AddFillVertex(position);
}

void OutlinedPolygonShape::AddFillVertex(const Math::Vector2& position)
{
  // A qualified call to the base version; an unqualified AddVertex would dispatch virtually back
  // to the override and recurse.
  PolygonShape::AddVertex(position);
}

void OutlinedPolygonShape::AddOutlineVertex(const Math::Vector2& position)
{
  mOutline.AddVertex(position);
}

void OutlinedPolygonShape::AddSharedVertex(const Math::Vector2& position)
{
  AddOutlineVertex(position);
  AddFillVertex(position);
}

void OutlinedPolygonShape::ClearVertices()
{
  mOutline.ClearVertices();
  PolygonShape::ClearVertices();
}

void OutlinedPolygonShape::SetColor(const Color& color)
{
  SetFillColor(color);
}

void OutlinedPolygonShape::SetFillColor(const Color& color)
{
  PolygonShape::SetColor(color);
}

void OutlinedPolygonShape::SetOutlineColor(const Color& color)
{
  mOutline.SetColor(color);
}

void OutlinedPolygonShape::OnRender()
{
  PolygonShape::OnRender();
  mOutline.Render();
}

OutlinedBoxShape::OutlinedBoxShape(float width, float height, const Color& fillColor, const Color& outlineColor,
                                   const Math::Vector2& position)
{
  // The fill colour is set before the strip corners are added so they take it.
  SetPosition(position);
  SetFillColor(fillColor);
  SetAsTriangleStrip();
  for (const Vector2& corner : mqImplementation::BoxStripCorners(width, height)) {
    AddFillVertex(corner);
  }
  SetOutlineColor(outlineColor);
  // The outline runs around the rectangle in order; the strip's zig-zag corner order drawn as a
  // loop would cross over the box.
  for (const Vector2& corner : {Vector2(0.0f, height), Vector2(width, height), Vector2(width, 0.0f), Vector2(0.0f, 0.0f)}) {
    AddOutlineVertex(corner);
  }
}

OutlinedCircleShape::OutlinedCircleShape(float radius, const Color& fillColor, const Color& outlineColor,
                                         const Math::Vector2& position, int segments)
{
  SetPosition(position);
  SetFillColor(fillColor);
  SetOutlineColor(outlineColor);
  SetAsTriangleFan();
  const std::vector<Vector2> rim = mqImplementation::CircleRimPoints(radius, segments);
  if (rim.empty()) {
    return;
  }
  // The fan centre goes to the fill alone. The outline gets only the rim, whose repeated last
  // point closes the loop onto its first.
  AddFillVertex(Vector2(radius, radius));
  for (const Vector2& point : rim) {
    AddSharedVertex(point);
  }
}

}  // namespace Moonquill::Graphics

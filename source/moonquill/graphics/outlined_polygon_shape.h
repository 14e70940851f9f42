#ifndef MOONQUILL_GRAPHICS_OUTLINED_POLYGON_SHAPE_H
#define MOONQUILL_GRAPHICS_OUTLINED_POLYGON_SHAPE_H

// A polygon shape (the fill) with a second vertex list drawn on top of it as
// a closed outline in a colour of its own, and the outlined box and circle.

#include "moonquill/graphics/polygon_shape.h"

namespace Moonquill::Graphics {

class OutlinedPolygonShape : public PolygonShape
{
public:
  // An empty fill and an empty outline drawn as a line loop.
  OutlinedPolygonShape();
  OutlinedPolygonShape(const OutlinedPolygonShape& other) = default;
  OutlinedPolygonShape& operator=(const OutlinedPolygonShape& other) = default;
  ~OutlinedPolygonShape() override;

  // Adds to the fill only (as AddFillVertex).
  void AddVertex(const Math::Vector2& position) override;
  void AddFillVertex(const Math::Vector2& position);
  void AddOutlineVertex(const Math::Vector2& position);

  // Adds to the outline, then to the fill.
  void AddSharedVertex(const Math::Vector2& position);

  // Clears the outline, then the fill.
  void ClearVertices() override;

  // The fill's colour only (as SetFillColor); the outline keeps its own.
  void SetColor(const Color& color) override;
  void SetFillColor(const Color& color);
  void SetOutlineColor(const Color& color);

  // Draws the fill, then the outline in the fill's local space.
  void OnRender() override;

private:
  // A graphic of its own drawn inside the owner's transform; its camera
  // factor is 0 so that the camera is not subtracted a second time.
  PolygonShape mOutline;
};

// A box whose outline runs around the same rectangle.
class OutlinedBoxShape : public OutlinedPolygonShape
{
public:
  OutlinedBoxShape(float width, float height, const Color& fillColor, const Color& outlineColor,
                   const Math::Vector2& position);
};

// A filled circle whose outline is its rim alone (see CircleShape).
class OutlinedCircleShape : public OutlinedPolygonShape
{
public:
  OutlinedCircleShape(float radius, const Color& fillColor, const Color& outlineColor, const Math::Vector2& position,
                      int segments);
};

}  // namespace Moonquill::Graphics

#endif

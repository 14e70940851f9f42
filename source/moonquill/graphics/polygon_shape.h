#ifndef MOONQUILL_GRAPHICS_POLYGON_SHAPE_H
#define MOONQUILL_GRAPHICS_POLYGON_SHAPE_H

// Untextured 2D geometry: a list of coloured vertices in the graphic's
// local space drawn with one primitive type over the blank texture, and the
// kinds that fill themselves at construction (box, circle, full-screen
// quad). Vertices are stored ready to submit, so drawing is one bind and one
// draw call.

#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/renderer.h"

#include <vector>

namespace Moonquill::Graphics {

class PolygonShape : public Graphic
{
public:
  // No vertices, drawn as Triangles.
  PolygonShape();
  PolygonShape(const PolygonShape& other) = default;
  PolygonShape& operator=(const PolygonShape& other) = default;
  ~PolygonShape() override;

  // Appends a vertex at position in the current colour and widens the
  // bounds.
  virtual void AddVertex(const Math::Vector2& position);

  // Empties the vertex list and the bounds.
  virtual void ClearVertices();

  void SetAsTriangleStrip();
  void SetAsTriangleFan();
  void SetAsLineLoop();

  // Recolours every vertex, then stores the colour for the ones to come.
  void SetColor(const Color& color) override;

  // The bounds of the vertices, truncated; 0 without vertices.
  PixelSpace GetPixelWidth() const override;
  PixelSpace GetPixelHeight() const override;

  // Draws the vertices over the blank texture. No vertices draw nothing; a
  // count the primitive type cannot draw is reported and draws nothing.
  void OnRender() override;

private:
  std::vector<mqImplementation::Renderer::Vertex2D> mVertices;
  mqImplementation::Renderer::PrimitiveType mPrimitiveType;
  Math::Vector2 mMinimum;
  Math::Vector2 mMaximum;
};

// A width x height rectangle from local (0, 0), as a triangle strip.
class BoxShape : public PolygonShape
{
public:
  BoxShape(float width, float height, const Color& color, const Math::Vector2& position);
  ~BoxShape() override;
};

// A filled circle of radius whose bounding box starts at local (0, 0): a
// triangle fan around the centre (radius, radius) with segments + 1 rim
// points, the first the rightmost, running clockwise on screen. Fewer than
// 1 segment is reported and leaves the shape empty.
class CircleShape : public PolygonShape
{
public:
  CircleShape(float radius, const Color& color, const Math::Vector2& position, int segments);
  ~CircleShape() override;
};

// A box over the whole screen at (0, 0), sized once at construction.
class FullScreenQuad : public BoxShape
{
public:
  explicit FullScreenQuad(const Color& color);
  ~FullScreenQuad() override;
};

}  // namespace Moonquill::Graphics

namespace mqImplementation {

// The corners of a width x height box from (0, 0) in triangle-strip order:
// bottom-left, top-left, bottom-right, top-right (y down).
std::vector<Moonquill::Math::Vector2> BoxStripCorners(float width, float height);

// The rim points of a circle of radius around (radius, radius): segments + 1
// of them, the last equal to the first; none (after a report) for fewer than
// 1 segment.
std::vector<Moonquill::Math::Vector2> CircleRimPoints(float radius, int segments);

}  // namespace mqImplementation

#endif

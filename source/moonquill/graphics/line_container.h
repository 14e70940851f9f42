#ifndef MOONQUILL_GRAPHICS_LINE_CONTAINER_H
#define MOONQUILL_GRAPHICS_LINE_CONTAINER_H

// Line lists as graphics: a LineContainer draws its vertices as separate
// segments (Lines) or one connected strip (LineStrip) over the blank
// texture, in the graphic's local space; a Line is one segment.

#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/renderer.h"

#include <vector>

namespace Moonquill::Graphics {

class LineContainer : public Graphic
{
public:
  // No vertices, drawn as Lines.
  LineContainer();
  LineContainer(const LineContainer& other) = default;
  LineContainer& operator=(const LineContainer& other) = default;
  ~LineContainer() override;

  // Appends a vertex in the current colour.
  void AddVertex(const Math::Vector2& position);
  void ClearVertices();
  void SetAsLines();
  void SetAsLineStrip();

  // Recolours every vertex, then stores the colour for the ones to come.
  void SetColor(const Color& color) override;

  // Fewer than 2 vertices draw nothing, silently.
  void OnRender() override;

private:
  std::vector<mqImplementation::Renderer::Vertex2D> mVertices;
  mqImplementation::Renderer::PrimitiveType mPrimitiveType;
};

// One segment from start to end in the graphic's local space.
class Line : public LineContainer
{
public:
  Line(const Math::Vector2& start, const Math::Vector2& end, const Color& color);

  // Move one end; the segment is rebuilt in the current colour.
  void SetStart(const Math::Vector2& start);
  void SetEnd(const Math::Vector2& end);

  const Math::Vector2& GetStart() const { return mStart; }
  const Math::Vector2& GetEnd() const { return mEnd; }

private:
  void Rebuild();

  Math::Vector2 mStart;
  Math::Vector2 mEnd;
};

}  // namespace Moonquill::Graphics

#endif

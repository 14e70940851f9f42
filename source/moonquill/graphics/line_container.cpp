/*
 * Line graphics keep untextured vertices with the colour set when each is added. SetColor rewrites
 * the stored vertices so they all stay one colour, and OnRender submits them as the chosen
 * primitive type. Line rebuilds its two vertices from the stored endpoints after every change.
 */
#include "moonquill/graphics/line_container.h"

#include "moonquill/graphics/implementation/untextured_vertices.h"


namespace Moonquill::Graphics {

using mqImplementation::Renderer::PrimitiveType;

LineContainer::LineContainer() : mPrimitiveType(PrimitiveType::Lines) {}

LineContainer::~LineContainer() = default;

void LineContainer::AddVertex(const Math::Vector2& position)
{
  mVertices.push_back(mqImplementation::UntexturedVertex(position, GetColor()));
}

void LineContainer::ClearVertices()
{
  mVertices.clear();
}

void LineContainer::SetAsLines()
{
  mPrimitiveType = PrimitiveType::Lines;
}

void LineContainer::SetAsLineStrip()
{
  mPrimitiveType = PrimitiveType::LineStrip;
}

void LineContainer::SetColor(const Color& color)
{
  mqImplementation::RecolorVertices(mVertices, color);
  Graphic::SetColor(color);
}

void LineContainer::OnRender()
{
  if (mVertices.size() < 2) {
    return;
  }
  mqImplementation::RenderUntextured(mPrimitiveType, mVertices);
}

Line::Line(const Math::Vector2& start, const Math::Vector2& end, const Color& color) : mStart(start), mEnd(end)
{
  // The colour is set before Rebuild so that both vertices are made in the given colour.
  SetColor(color);
  Rebuild();
}

void Line::SetStart(const Math::Vector2& start)
{
  mStart = start;
  Rebuild();
}

void Line::SetEnd(const Math::Vector2& end)
{
  mEnd = end;
  Rebuild();
}

void Line::Rebuild()
{
  // Clearing first keeps the list at exactly two vertices.
  ClearVertices();
  AddVertex(mStart);
  AddVertex(mEnd);
}

}  // namespace Moonquill::Graphics

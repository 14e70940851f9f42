/*
 * Helpers shared by the line and polygon graphics. They build vertices with zero texture
 * coordinates and a packed ABGR colour, recolour stored vertices in place, and bind the blank
 * texture before each draw.
 */
#include "moonquill/graphics/implementation/untextured_vertices.h"

#include "moonquill/graphics/texture_manager.h"

namespace mqImplementation {

Renderer::Vertex2D UntexturedVertex(const Moonquill::Math::Vector2& position, const Moonquill::Graphics::Color& color)
{
  return {position.x, position.y, color.GetColorABGR(), 0.0f, 0.0f};
}

void RecolorVertices(std::vector<Renderer::Vertex2D>& vertices, const Moonquill::Graphics::Color& color)
{
  // Packed once, outside the loop, and each vertex then takes the same 32-bit value.
  const std::uint32_t colorABGR = color.GetColorABGR();
  for (Renderer::Vertex2D& vertex : vertices) {
    vertex.color = colorABGR;
  }
}

void RenderUntextured(Renderer::PrimitiveType type, const std::vector<Renderer::Vertex2D>& vertices)
{
  using Moonquill::Graphics::theTextureManager;
  // Binding here keeps the draw from using whatever texture the previous graphic left bound.
  theTextureManager.BindTexture(Moonquill::Graphics::kBlankTexture);
  Renderer::Render2D(type, vertices.data(), vertices.size());
}

}  // namespace mqImplementation

#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_UNTEXTURED_VERTICES_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_UNTEXTURED_VERTICES_H

// The vertex lists of shapes and lines: coloured vertices stored ready to
// submit and drawn over the blank texture.

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/renderer.h"

#include <vector>

namespace mqImplementation {

// A vertex at position in color, texture coordinates 0.
Renderer::Vertex2D UntexturedVertex(const Moonquill::Math::Vector2& position, const Moonquill::Graphics::Color& color);

// Gives every vertex color.
void RecolorVertices(std::vector<Renderer::Vertex2D>& vertices, const Moonquill::Graphics::Color& color);

// Binds the blank texture and draws the vertices as type.
void RenderUntextured(Renderer::PrimitiveType type, const std::vector<Renderer::Vertex2D>& vertices);

}  // namespace mqImplementation

#endif

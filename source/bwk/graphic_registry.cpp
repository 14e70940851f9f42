#include "bwk/graphic_registry.h"

#include "bwk/implementation/color_uniform.h"
#include "bwk/renderer.h"

#include "moonquill/graphics/texture_manager.h"

namespace {

void RenderGraphic(const Brasswick::Graphic& graphic)
{
  using Brasswick::theShaderManager;
  if (graphic.GetShader() != -1) {
    theShaderManager.BindShader(graphic.GetShader());
  }
  if (graphic.GetTexture() != Brasswick::InvalidTextureHandle()) {
    Moonquill::Graphics::theTextureManager.BindTexture(graphic.GetTexture());
  }
  theShaderManager.SetUniform(theShaderManager.GetBoundShader(), "materialColor",
                              bwkImplementation::ColorUniform(graphic.GetColor()));
  Brasswick::Renderer::PushMatrix();
  Brasswick::Renderer::MultiplyMatrix(graphic.GetTransform());
  Brasswick::theMeshManager.BindMesh(graphic.GetMesh());
  Brasswick::theMeshManager.RenderMesh(graphic.GetMesh());
  Brasswick::Renderer::PopMatrix();
}

}  // namespace

namespace Brasswick {

GraphicRegistry& TheGraphicRegistry()
{
  static GraphicRegistry registry;
  return registry;
}

void GraphicRegistry::AddGraphic(Graphic* graphic)
{
  mGraphics.push_back(graphic);
}

void GraphicRegistry::RemoveGraphic(Graphic* graphic)
{
  // The entry moved into a freed place is looked at too: were it the same
  // graphic listed twice, it would otherwise outlive the graphic.
  std::size_t index = 0;
  while (index < mGraphics.size()) {
    if (mGraphics[index] == graphic) {
      mGraphics[index] = mGraphics.back();
      mGraphics.pop_back();
    }
    else {
      ++index;
    }
  }
}

void GraphicRegistry::RenderGraphics(const Moonquill::Math::Matrix4& viewMatrix)
{
  // A copy, so that graphics may join or leave while the list is drawn.
  const std::vector<Graphic*> graphics = mGraphics;
  Renderer::PushMatrix();
  Renderer::SetViewMatrix(viewMatrix);
  for (const Graphic* graphic : graphics) {
    if (graphic->GetMesh() != InvalidMeshHandle()) {
      RenderGraphic(*graphic);
    }
  }
  Renderer::PopMatrix();
}

}  // namespace Brasswick

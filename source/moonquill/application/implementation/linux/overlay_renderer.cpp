// Draws the developer overlay's ImGui lists through the framework's 2D
// renderer. ImGui's own OpenGL back ends do not serve every context the
// window may have (the OpenGL3 one aborts on ES 2.0); the 2D pass does, on
// the shader paths and the legacy one alike, and its font texture lives in
// the texture manager like every other texture.

#include "moonquill/application/implementation/linux/developer_overlay.h"

#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/texture_manager.h"

#include <GL/glew.h>

#include <vector>

namespace {

using mqImplementation::Renderer::Vertex2D;
using Moonquill::Graphics::TextureHandle;
using Moonquill::Graphics::theTextureManager;

TextureHandle& FontTexture()
{
  static TextureHandle texture = Moonquill::Graphics::InvalidTextureHandle();
  return texture;
}

// ImGui's font atlas as white with the glyphs' coverage as alpha.
void EnsureFontTexture()
{
  TextureHandle& texture = FontTexture();
  if (texture != Moonquill::Graphics::InvalidTextureHandle()) {
    return;
  }
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const unsigned char* rgba = pixels + 4 * i;
    argb[i] = static_cast<std::uint32_t>(rgba[3]) << 24 | static_cast<std::uint32_t>(rgba[0]) << 16 |
              static_cast<std::uint32_t>(rgba[1]) << 8 | static_cast<std::uint32_t>(rgba[2]);
  }
  texture = theTextureManager.CreateTextureFromPixels(argb.data(), static_cast<Moonquill::Graphics::PixelSpace>(width),
                                                      static_cast<Moonquill::Graphics::PixelSpace>(height));
}

// ImGui's colours are straight; the 2D pass blends premultiplied ones.
std::uint32_t PremultipliedColor(ImU32 color)
{
  const std::uint32_t alpha = color >> 24;
  std::uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channel = (color >> shift) & 0xFFu;
    result |= ((channel * alpha + 127u) / 255u) << shift;
  }
  return result;
}

// The command's triangles as one list for the 2D pass.
void CollectTriangles(const ImDrawList& list, const ImDrawCmd& command, std::vector<Vertex2D>& triangles)
{
  triangles.clear();
  for (unsigned int i = 0; i < command.ElemCount; ++i) {
    const ImDrawVert& vertex = list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[static_cast<int>(command.IdxOffset + i)])];
    triangles.push_back({vertex.pos.x, vertex.pos.y, PremultipliedColor(vertex.col), vertex.uv.x, vertex.uv.y});
  }
}

// The command's clip box in the framebuffer, whose rows run bottom-up;
// false when nothing of it is on the screen.
bool ApplyScissor(const ImDrawCmd& command, const ImDrawData& drawData)
{
  const float framebufferHeight = drawData.DisplaySize.y;
  const ImVec4 clip = command.ClipRect;
  const float left = clip.x - drawData.DisplayPos.x;
  const float top = clip.y - drawData.DisplayPos.y;
  const float right = clip.z - drawData.DisplayPos.x;
  const float bottom = clip.w - drawData.DisplayPos.y;
  if (right <= left || bottom <= top) {
    return false;
  }
  glCall(glScissor(static_cast<GLint>(left), static_cast<GLint>(framebufferHeight - bottom),
                   static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top)));
  return true;
}

// The GL switches the overlay changes, put back as found.
class SavedSwitches
{
public:
  SavedSwitches() :
    mCulling(glIsEnabled(GL_CULL_FACE) == GL_TRUE),
    mDepthTest(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE),
    mScissorTest(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE)
  {
  }

  ~SavedSwitches()
  {
    Restore(GL_CULL_FACE, mCulling);
    Restore(GL_DEPTH_TEST, mDepthTest);
    Restore(GL_SCISSOR_TEST, mScissorTest);
  }

  SavedSwitches(const SavedSwitches&) = delete;
  SavedSwitches& operator=(const SavedSwitches&) = delete;

private:
  static void Restore(GLenum capability, bool enabled)
  {
    if (enabled) {
      glCall(glEnable(capability));
    }
    else {
      glCall(glDisable(capability));
    }
  }

  bool mCulling;
  bool mDepthTest;
  bool mScissorTest;
};

}  // namespace

namespace mqImplementation {

void RenderOverlayDrawData(const ImDrawData& drawData)
{
  if (drawData.CmdListsCount == 0) {
    return;
  }
  EnsureFontTexture();
  const SavedSwitches saved;
  Renderer::Begin2D();
  Renderer::SetColorMatrix(false);
  // ImGui's triangles come in either winding and lie on one plane.
  glCall(glDisable(GL_CULL_FACE));
  glCall(glDisable(GL_DEPTH_TEST));
  glCall(glEnable(GL_SCISSOR_TEST));
  theTextureManager.BindTexture(FontTexture());
  std::vector<Renderer::Vertex2D> triangles;
  for (int n = 0; n < drawData.CmdListsCount; ++n) {
    const ImDrawList& list = *drawData.CmdLists[n];
    for (const ImDrawCmd& command : list.CmdBuffer) {
      if (!ApplyScissor(command, drawData)) {
        continue;
      }
      CollectTriangles(list, command, triangles);
      Renderer::Render2D(Renderer::PrimitiveType::Triangles, triangles.data(), triangles.size());
    }
  }
  theTextureManager.BindTexture(Moonquill::Graphics::InvalidTextureHandle());
  Renderer::End2D();
}

void ReleaseDeveloperOverlayGraphics()
{
  TextureHandle& texture = FontTexture();
  if (texture != Moonquill::Graphics::InvalidTextureHandle()) {
    theTextureManager.DestroyTexture(texture);
    texture = Moonquill::Graphics::InvalidTextureHandle();
  }
}

}  // namespace mqImplementation

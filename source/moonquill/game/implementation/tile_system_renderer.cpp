/*
 * Collects textured quads into one vertex list per texture and draws each list with a single
 * triangle-list call. A frame calls Clear, then AddTile or AddQuad for every tile, then Render.
 * The map entries and their vectors survive Clear, so textures seen before keep their storage.
 */
#include "moonquill/game/implementation/tile_system_renderer.h"

#include "moonquill/graphics/texture_manager.h"

namespace mqImplementation {

namespace {

// Every vertex is untinted, so tiles show their texture colours unchanged.
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

}  // namespace

TileSystemRenderer::TileSystemRenderer() = default;

TileSystemRenderer::~TileSystemRenderer() = default;

void TileSystemRenderer::Clear()
{
  // Only the vertex lists are emptied. The map keys stay, which is why Render has to skip empty
  // batches.
  for (auto& batch : mBatches) {
    batch.second.clear();
  }
}

void TileSystemRenderer::AddTile(const Moonquill::Graphics::SpriteFrame& frame, const Moonquill::Math::Vector2& topLeft)
{
  // For example, a 16x16 frame at (32, 48) gets a bottom-right corner of (48, 64).
  AddQuad(frame, topLeft, topLeft + Moonquill::Math::Vector2(frame.width, frame.height));
}

void TileSystemRenderer::AddQuad(const Moonquill::Graphics::SpriteFrame& frame, const Moonquill::Math::Vector2& topLeft,
                                 const Moonquill::Math::Vector2& bottomRight)
{
  const float left = topLeft.x;
  const float top = topLeft.y;
  const float right = bottomRight.x;
  const float bottom = bottomRight.y;
  const float uLeft = frame.GetUVLeft();
  const float uRight = frame.GetUVRight();
  const float vTop = frame.GetUVTop();
  const float vBottom = frame.GetUVBottom();
  // operator[] creates the batch the first time a texture is seen.
  std::vector<Renderer::Vertex2D>& batch = mBatches[frame.texture];
  // Two triangles share the top-left to bottom-right diagonal: (left-bottom, left-top,
  // right-bottom) and (left-top, right-top, right-bottom). Each vertex takes the u of its side and
  // the v of its edge.
  batch.push_back({left, bottom, kOpaqueWhite, uLeft, vBottom});
  batch.push_back({left, top, kOpaqueWhite, uLeft, vTop});
  batch.push_back({right, bottom, kOpaqueWhite, uRight, vBottom});
  batch.push_back({left, top, kOpaqueWhite, uLeft, vTop});
  batch.push_back({right, top, kOpaqueWhite, uRight, vTop});
  batch.push_back({right, bottom, kOpaqueWhite, uRight, vBottom});
}

void TileSystemRenderer::Render() const
{
  for (const auto& [texture, vertices] : mBatches) {
    // A batch emptied by Clear keeps its place for the next frame's tiles
    // but has nothing to draw now.
    if (vertices.empty()) {
      continue;
    }
    // The texture is bound before each draw because every batch samples a different texture.
    Moonquill::Graphics::theTextureManager.BindTexture(texture);
    Renderer::Render2D(Renderer::PrimitiveType::Triangles, vertices.data(), vertices.size());
  }
}

}  // namespace mqImplementation

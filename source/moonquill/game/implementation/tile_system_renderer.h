#ifndef MOONQUILL_GAME_IMPLEMENTATION_TILE_SYSTEM_RENDERER_H
#define MOONQUILL_GAME_IMPLEMENTATION_TILE_SYSTEM_RENDERER_H

// Draws one tile layer as one triangle list per texture, so a whole layer
// costs one draw call per tile-set texture instead of one per tile. The
// batches are refilled every frame; their vectors keep their capacity, so
// a steady layer does not allocate once it has been drawn. Main thread only.

#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/sprite_frame.h"
#include "moonquill/math/mq_vector.h"

#include <map>
#include <vector>

namespace mqImplementation {

class TileSystemRenderer : public Moonquill::Core::Noncopyable
{
public:
  using Batches = std::map<Moonquill::Graphics::TextureHandle, std::vector<Renderer::Vertex2D>>;

  TileSystemRenderer();
  virtual ~TileSystemRenderer();

  // Empties every batch (keeping the batches and their capacity).
  void Clear();

  // A quad of the frame's own pixel size with its top-left corner there.
  void AddTile(const Moonquill::Graphics::SpriteFrame& frame, const Moonquill::Math::Vector2& topLeft);

  // Two triangles, opaque white, appended to the batch of the frame's texture.
  void AddQuad(const Moonquill::Graphics::SpriteFrame& frame, const Moonquill::Math::Vector2& topLeft,
               const Moonquill::Math::Vector2& bottomRight);

  // One draw call per non-empty batch, in ascending texture-handle order.
  void Render() const;

  const Batches& GetBatches() const { return mBatches; }

private:
  Batches mBatches;
};

}  // namespace mqImplementation

#endif

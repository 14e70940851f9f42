/*
 * Turns a pixel rectangle on a texture into a SpriteFrame that holds both pixel values and texture
 * coordinates. FindFault checks the rectangle against the texture's size, and CreateWith looks
 * that size up again once the check passes. Both lookups go through a one-entry cache keyed by
 * handle and texture table revision. Any fault gives the 64 x 64 placeholder frame on the invalid
 * handle. The one-argument CreateWith builds that placeholder directly, and for any other handle
 * it asks for the whole texture.
 */
#include "moonquill/graphics/sprite_frame.h"

#include "moonquill/core/error.h"

namespace {

using Moonquill::Graphics::PixelSpace;
using Moonquill::Graphics::TextureHandle;

// The size of the texture asked about last: a run of frames cut from one
// texture asks the manager once. The table revision is part of the key, so
// a slot that was freed and filled with another image is asked again.
struct TextureSizeCache
{
  TextureHandle handle = 0xFFFFFFFF;
  std::uint32_t revision = 0;
  PixelSpace width = 0;
  PixelSpace height = 0;
};

const TextureSizeCache& TextureSize(const TextureHandle& texture)
{
  static TextureSizeCache cache;
  // The revision is read on every call, so a texture freed and reloaded into the same handle never
  // gets the old size.
  const std::uint32_t revision = mqImplementation::GetTextureTableRevision();
  if (cache.handle != texture || cache.revision != revision) {
    cache.handle = texture;
    cache.revision = revision;
    cache.width = Moonquill::Graphics::theTextureManager.GetTextureWidth(texture);
    cache.height = Moonquill::Graphics::theTextureManager.GetTextureHeight(texture);
  }
  // The reference points into the static cache and holds only until the next call with another
  // handle or revision; callers read its fields straight away.
  return cache;
}

// A frame side, where 0 stands for the texture's whole side.
PixelSpace SideOrWhole(PixelSpace side, PixelSpace whole)
{
  return side != 0 ? side : whole;
}

}  // namespace

namespace Moonquill::Graphics {

const char* SpriteFrame::FindFault(const TextureHandle& texture, const PixelSpace& frameX, const PixelSpace& frameY,
                                   const PixelSpace& frameWidth, const PixelSpace& frameHeight)
{
  if (texture == InvalidTextureHandle()) {
    return "mqExternalError: Expected texture handle to be valid when creating SpriteFrame.";
  }
  const TextureSizeCache& size = TextureSize(texture);
  // Zero sides are resolved first, so the fit checks below see the size actually used. On a 256 x
  // 128 texture, width 0 becomes 256, and frameX must then be 0.
  const PixelSpace w = SideOrWhole(frameWidth, size.width);
  const PixelSpace h = SideOrWhole(frameHeight, size.height);
  if (w > size.width) {
    return "mqExternalError: Expected frameWidth to be less than or equal to textureWidth";
  }
  if (h > size.height) {
    return "mqExternalError: Expected frameHeight to be less than or equal to textureHeight";
  }
  // Comparing frameX against width - w, only after w <= width has passed, keeps the difference
  // from going below zero. With width 256 and w 64, frameX may be at most 192.
  if (frameX > size.width - w) {
    return "mqExternalError: Expected frameX location to allow frame (width) to fit on texture.";
  }
  if (frameY > size.height - h) {
    return "mqExternalError: Expected frameY location to allow frame (height) to fit on texture.";
  }
  // A handle that names no texture has no size to divide by.
  if (w == 0 || h == 0) {
    return "mqExternalError: Expected the texture of a SpriteFrame to have a size.";
  }
  return nullptr;
}

SpriteFrame SpriteFrame::CreateWith(const TextureHandle& texture, const PixelSpace& frameX, const PixelSpace& frameY,
                                    const PixelSpace& frameWidth, const PixelSpace& frameHeight)
{
  const char* fault = FindFault(texture, frameX, frameY, frameWidth, frameHeight);
  if (fault != nullptr) {
    Core::Error::TriggerError(__FILE__, __LINE__, "%s", fault);
    // This goes to the one-argument form with the invalid handle, which builds the placeholder
    // without a second report.
    return CreateWith(InvalidTextureHandle());
  }

  // Same handle and revision as the FindFault call just above, so this normally hits the cache.
  const TextureSizeCache& size = TextureSize(texture);
  const PixelSpace w = SideOrWhole(frameWidth, size.width);
  const PixelSpace h = SideOrWhole(frameHeight, size.height);
  const float textureWidth = static_cast<float>(size.width);
  const float textureHeight = static_cast<float>(size.height);
  SpriteFrame frame{};
  frame.x = static_cast<float>(frameX);
  frame.y = static_cast<float>(frameY);
  frame.width = static_cast<float>(w);
  frame.height = static_cast<float>(h);
  // Texture coordinates are pixel edges divided by the texture size. The frame (64, 32, 32, 32) on
  // a 256 x 128 texture gives u 0.25, v 0.25, uvWidth 0.125 and uvHeight 0.25.
  frame.u = frame.x / textureWidth;
  frame.v = frame.y / textureHeight;
  frame.uvWidth = frame.width / textureWidth;
  frame.uvHeight = frame.height / textureHeight;
  frame.texture = texture;
  return frame;
}

SpriteFrame SpriteFrame::CreateWith(const TextureHandle& texture)
{
  if (texture == InvalidTextureHandle()) {
    // The aggregate follows the member declaration order x, y, width, height, u, v, uvWidth,
    // uvHeight, texture. Reordering those fields would change this placeholder without any error.
    return SpriteFrame{0.0f, 0.0f, 64.0f, 64.0f, 0.0f, 0.0f, 1.0f, 1.0f, texture};
  }
  // Zero width and height select the whole texture at the origin.
  return CreateWith(texture, 0, 0, 0, 0);
}

}  // namespace Moonquill::Graphics

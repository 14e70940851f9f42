#ifndef MOONQUILL_GRAPHICS_SPRITE_FRAME_H
#define MOONQUILL_GRAPHICS_SPRITE_FRAME_H

// A rectangle of one texture, in pixels (whole numbers stored as floats)
// and in texture coordinates: pixel edges divided by the texture size, no
// half-texel inset, v 0 on the first image row (drawn at the top).

#include "moonquill/graphics/pixel_space.h"
#include "moonquill/graphics/texture_manager.h"

namespace Moonquill::Graphics {

struct SpriteFrame
{
  // The rectangle (frameX, frameY, frameWidth, frameHeight) of texture; a
  // width or height of 0 means the texture's full width or height. An
  // invalid handle or a rectangle that does not fit on the texture is
  // reported and gives the placeholder frame of the invalid handle.
  static SpriteFrame CreateWith(const TextureHandle& texture, const PixelSpace& frameX, const PixelSpace& frameY,
                                const PixelSpace& frameWidth, const PixelSpace& frameHeight);

  // What CreateWith reports for that rectangle of texture, or nullptr when
  // it fits. Loaders ask first, so that their report names the file.
  static const char* FindFault(const TextureHandle& texture, const PixelSpace& frameX, const PixelSpace& frameY,
                               const PixelSpace& frameWidth, const PixelSpace& frameHeight);

  // The whole texture. For the invalid handle, without a report: a 64 x 64
  // placeholder at (0, 0) with texture coordinates 0..1.
  static SpriteFrame CreateWith(const TextureHandle& texture);

  PixelSpace GetPixelLeft() const { return static_cast<PixelSpace>(x); }
  PixelSpace GetPixelTop() const { return static_cast<PixelSpace>(y); }
  PixelSpace GetPixelRight() const { return static_cast<PixelSpace>(x + width); }
  PixelSpace GetPixelBottom() const { return static_cast<PixelSpace>(y + height); }
  PixelSpace GetPixelWidth() const { return static_cast<PixelSpace>(width); }
  PixelSpace GetPixelHeight() const { return static_cast<PixelSpace>(height); }

  float GetUVLeft() const { return u; }
  float GetUVTop() const { return v; }
  float GetUVRight() const { return u + uvWidth; }
  float GetUVBottom() const { return v + uvHeight; }
  float GetUVWidth() const { return uvWidth; }
  float GetUVHeight() const { return uvHeight; }

  float x;
  float y;
  float width;
  float height;
  float u;
  float v;
  float uvWidth;
  float uvHeight;
  TextureHandle texture;
};

}  // namespace Moonquill::Graphics

#endif

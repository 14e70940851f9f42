#ifndef MOONQUILL_GRAPHICS_SPRITE_MAP_H
#define MOONQUILL_GRAPHICS_SPRITE_MAP_H

// A grid of equal frames over one texture, numbered row by row from the
// first column and row at the offset. Tile sets, animation sequences and
// sprite sheets cut their frames from such grids. A map holds no texture
// reference: copying one copies the handle and the numbers. Main thread
// only.

#include "moonquill/graphics/sprite_frame.h"
#include "moonquill/math/mq_vector.h"

#include <cstddef>
#include <cstdint>

namespace Moonquill::Graphics {

class SpriteMap
{
public:
  // Asks the texture manager for the texture's size once, then checks the
  // grid: an invalid texture, a frame size of 0 or larger than the texture,
  // an offset that leaves no room for one frame and any spacing (only 0 is
  // supported) are reported. A map that failed a check has no frames: its
  // counts are 0 and every frame asked of it is reported.
  SpriteMap(const TextureHandle& texture, const PixelSpace& frameWidth, const PixelSpace& frameHeight,
            const std::uint16_t& spacingX, const std::uint16_t& spacingY, const PixelSpace& offsetX,
            const PixelSpace& offsetY);
  virtual ~SpriteMap();
  SpriteMap(const SpriteMap& other) = default;
  SpriteMap& operator=(const SpriteMap& other) = default;

  // What the constructor reports for that grid, or nullptr when every check
  // holds. Loaders ask first, so that their report names the file.
  static const char* FindFault(const TextureHandle& texture, const PixelSpace& frameWidth,
                               const PixelSpace& frameHeight, const std::uint16_t& spacingX,
                               const std::uint16_t& spacingY, const PixelSpace& offsetX, const PixelSpace& offsetY);

  const TextureHandle& GetTexture() const { return mTexture; }
  PixelSpace GetFrameWidth() const { return mFrameWidth; }
  PixelSpace GetFrameHeight() const { return mFrameHeight; }

  // Whole frames that fit beside the offset; an invalid texture is reported
  // and counts 0.
  std::size_t GetColumnCount() const;
  std::size_t GetRowCount() const;
  std::size_t GetIndexCount() const;

  // The frame at column frameIndex % columns, row frameIndex / columns.
  SpriteFrame GetSpriteFrame(const std::size_t& frameIndex) const;

  // The frame at that column and row. A column or row outside the grid is
  // reported (a position past 65534 pixels, or a frame that does not fit on
  // the texture) and gives the placeholder frame of the invalid handle.
  SpriteFrame GetSpriteFrame(const std::size_t& column, const std::size_t& row) const;

  // Draws rows x columns frame indices, row by row, each cell one frame size
  // further from position; an index past the last frame (65535 for one)
  // leaves its cell empty. One temporary sprite per cell: a slow path for
  // simple use.
  void RenderTiles(const std::uint16_t* tileIndices, const std::size_t& columns, const std::size_t& rows,
                   const Math::Vector2& position) const;

private:
  // True when every check of the constructor holds.
  bool HasFrames() const;
  // The first failed check of the constructor, nullptr when all hold.
  const char* FindFault() const;

  TextureHandle mTexture;
  PixelSpace mTextureWidth;
  PixelSpace mTextureHeight;
  PixelSpace mFrameWidth;
  PixelSpace mFrameHeight;
  std::uint16_t mSpacingX;
  std::uint16_t mSpacingY;
  PixelSpace mOffsetX;
  PixelSpace mOffsetY;
};

}  // namespace Moonquill::Graphics

#endif

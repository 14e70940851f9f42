/*
 * Cuts a texture into a grid of equally sized frames, starting at an offset, and draws tile maps
 * from that grid. The constructor copies the texture size once and reports the first failed grid
 * check. Every later query runs the same check again through HasFrames, so a faulty map yields
 * zero columns and rows and placeholder frames. Frames are numbered row by row. GridPosition turns
 * a column or row into a pixel position, capped so that large counts cannot wrap. RenderTiles
 * builds a temporary Sprite for each drawn tile.
 */
#include "moonquill/graphics/sprite_map.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/sprite.h"

#include <cstdint>

namespace {

using Moonquill::Graphics::PixelSpace;

// The pixel position of a column (or row): frame size times the count plus
// the offset, computed so that no count wraps around to a small position;
// kPastRange when it would not fit a PixelSpace value below 65535.
constexpr std::uint64_t kPastRange = 65535;

std::uint64_t GridPosition(std::size_t count, PixelSpace frameSize, std::uint16_t spacing, PixelSpace offset)
{
  // The frame size is widened to 64 bits before the spacing is added, so the step itself cannot
  // overflow.
  const std::uint64_t step = static_cast<std::uint64_t>(frameSize) + spacing;
  // Testing count against the quotient avoids multiplying when the product could pass the range.
  // With a step of 32, 65535 / 32 + 1 = 2048, so column 2048 and above returns kPastRange without
  // a multiplication. A step of 0 skips the test and yields the offset.
  if (step != 0 && count >= kPastRange / step + 1) {
    return kPastRange;
  }
  // Below the cap, step * count is at most 65535. The offset can still push the sum to kPastRange
  // or beyond, which is why callers compare against it.
  return step * count + offset;
}

// A width and height, or an x and y, in pixels.
struct GridSize
{
  PixelSpace x;
  PixelSpace y;
};

// The first failed check of a grid on a texture of textureSize, nullptr
// when all hold.
const char* FindGridFault(const Moonquill::Graphics::TextureHandle& texture, GridSize textureSize, GridSize frame,
                          bool spaced, GridSize offset)
{
  if (texture == Moonquill::Graphics::InvalidTextureHandle()) {
    return "mqExternalError: Expected parameter texture to be a valid texture.";
  }
  // The size checks come before the offset checks because textureSize.x - frame.x below must not
  // go negative.
  if (textureSize.x < frame.x) {
    return "mqExternalError: Expected texture width to be greater than frameWidth";
  }
  if (textureSize.y < frame.y) {
    return "mqExternalError: Expected texture height to be greater than frameHeight";
  }
  // A zero frame side would divide by zero in GetColumnCount and GetRowCount, which depend on this
  // check through HasFrames.
  if (frame.x == 0) {
    return "mqExternalError: Expected parameter frameWidth to be within range: (1 <= frameWidth <= textureWidth).";
  }
  if (frame.y == 0) {
    return "mqExternalError: Expected parameter frameHeight to be within range: (1 <= frameHeight <= textureHeight).";
  }
  // At least one whole frame must fit after the offset: on a texture 256 wide with frames 32 wide,
  // offsetX may be at most 224.
  if (offset.x > textureSize.x - frame.x) {
    return "mqExternalError: Expected parameter offsetX to allow enough room for at least one column of frames.";
  }
  if (offset.y > textureSize.y - frame.y) {
    return "mqExternalError: Expected parameter offsetY to allow enough room for at least one row of frames.";
  }
  // Any nonzero spacing fails here. Every accepted grid therefore has its frames back to back,
  // which is what the column and row counts below assume.
  if (spaced) {
    return "mqInternalError: Currently SpriteMap does not support spacing between the SpriteFrames.";
  }
  return nullptr;
}

}  // namespace

namespace Moonquill::Graphics {

SpriteMap::SpriteMap(const TextureHandle& texture, const PixelSpace& frameWidth, const PixelSpace& frameHeight,
                     const std::uint16_t& spacingX, const std::uint16_t& spacingY, const PixelSpace& offsetX,
                     const PixelSpace& offsetY) :
  mTexture(texture),
  mTextureWidth(theTextureManager.GetTextureWidth(texture)),
  mTextureHeight(theTextureManager.GetTextureHeight(texture)),
  mFrameWidth(frameWidth),
  mFrameHeight(frameHeight),
  mSpacingX(spacingX),
  mSpacingY(spacingY),
  mOffsetX(offsetX),
  mOffsetY(offsetY)
{
  // Only the first fault is reported: the later checks would repeat its
  // consequences.
  const char* fault = FindFault();
  mq_error_if(fault != nullptr, "%s", fault);
}

SpriteMap::~SpriteMap() = default;

// Lets a caller test values before building a map. Unlike the member form, which uses the sizes
// stored at construction, this form reads the texture size fresh.
const char* SpriteMap::FindFault(const TextureHandle& texture, const PixelSpace& frameWidth,
                                 const PixelSpace& frameHeight, const std::uint16_t& spacingX,
                                 const std::uint16_t& spacingY, const PixelSpace& offsetX, const PixelSpace& offsetY)
{
  const GridSize textureSize{theTextureManager.GetTextureWidth(texture), theTextureManager.GetTextureHeight(texture)};
  return FindGridFault(texture, textureSize, GridSize{frameWidth, frameHeight}, spacingX != 0 || spacingY != 0,
                       GridSize{offsetX, offsetY});
}

const char* SpriteMap::FindFault() const
{
  return FindGridFault(mTexture, GridSize{mTextureWidth, mTextureHeight}, GridSize{mFrameWidth, mFrameHeight},
                       mSpacingX != 0 || mSpacingY != 0, GridSize{mOffsetX, mOffsetY});
}

bool SpriteMap::HasFrames() const
{
  return FindFault() == nullptr;
}

std::size_t SpriteMap::GetColumnCount() const
{
  mq_error_if(mTexture == InvalidTextureHandle(),
              "mqInternalError: Expected parameter texture to be a valid texture at this point.");
  // Only whole frames count. A texture 100 wide with offset 10 and frames 32 wide gives (100 - 10)
  // / 32 = 2 columns, and 26 pixels go unused.
  return HasFrames() ? (mTextureWidth - mOffsetX) / mFrameWidth : 0;
}

std::size_t SpriteMap::GetRowCount() const
{
  mq_error_if(mTexture == InvalidTextureHandle(),
              "mqInternalError: Expected parameter texture to be a valid texture at this point.");
  return HasFrames() ? (mTextureHeight - mOffsetY) / mFrameHeight : 0;
}

std::size_t SpriteMap::GetIndexCount() const
{
  return GetColumnCount() * GetRowCount();
}

SpriteFrame SpriteMap::GetSpriteFrame(const std::size_t& frameIndex) const
{
  const std::size_t columns = GetColumnCount();
  // Without this guard, the modulo below would divide by zero.
  if (columns == 0) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Expected GetColumnCount() to return at least 1.");
    return SpriteFrame::CreateWith(InvalidTextureHandle());
  }
  // Indices run along a row first: with 8 columns, index 19 is column 3 of row 2.
  return GetSpriteFrame(frameIndex % columns, frameIndex / columns);
}

SpriteFrame SpriteMap::GetSpriteFrame(const std::size_t& column, const std::size_t& row) const
{
  if (!HasFrames()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Expected GetIndexCount() to return at least 1.");
    return SpriteFrame::CreateWith(InvalidTextureHandle());
  }
  const std::uint64_t x = GridPosition(column, mFrameWidth, mSpacingX, mOffsetX);
  // A capped or too-large position is refused before the narrowing cast below could wrap it.
  if (x >= kPastRange) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqInternalError: Expected frameX value to fall within PixelSpace range.");
    return SpriteFrame::CreateWith(InvalidTextureHandle());
  }
  const std::uint64_t y = GridPosition(row, mFrameHeight, mSpacingY, mOffsetY);
  if (y >= kPastRange) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqInternalError: Expected frameY value to fall within PixelSpace range.");
    return SpriteFrame::CreateWith(InvalidTextureHandle());
  }
  // CreateWith still checks the rectangle against the texture's current size and reports a
  // rectangle that no longer fits.
  return SpriteFrame::CreateWith(mTexture, static_cast<PixelSpace>(x), static_cast<PixelSpace>(y), mFrameWidth,
                                 mFrameHeight);
}

void SpriteMap::RenderTiles(const std::uint16_t* tileIndices, const std::size_t& columns, const std::size_t& rows,
                            const Math::Vector2& position) const
{
  // The count is taken once per call, but each GetSpriteFrame below runs the grid check again.
  const std::size_t indexCount = GetIndexCount();
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) {
      // tileIndices is read row by row and must hold at least columns * rows entries.
      const std::uint16_t index = tileIndices[row * columns + column];
      // An index outside the grid leaves its cell empty without a report. On a faulty map
      // indexCount is 0, so every cell is skipped.
      if (index >= indexCount) {
        continue;
      }
      Sprite tile(GetSpriteFrame(index));
      // Cells are placed by frame size alone, with no spacing or offset: cell (3, 2) with 32 x 32
      // frames lands at 96, 64 pixels from position.
      tile.SetPosition(static_cast<float>(column * mFrameWidth) + position.x,
                       static_cast<float>(row * mFrameHeight) + position.y);
      tile.Render();
    }
  }
}

}  // namespace Moonquill::Graphics

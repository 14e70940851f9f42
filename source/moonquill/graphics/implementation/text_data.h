#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_TEXT_DATA_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_TEXT_DATA_H

#include "moonquill/graphics/pixel_space.h"

#include <cstdint>

namespace mqImplementation {

// The texture of one text: its GL name, the power-of-two texture sides and
// the part of it that the rasterised text covers (columns 0 to
// mPixelWidth - 1, rows 0 to mPixelHeight - 1; the rest stays 0).
struct TextData
{
  std::uint32_t mTextureIndex = 0;
  Moonquill::Graphics::PixelSpace mImageWidth = 0;
  Moonquill::Graphics::PixelSpace mImageHeight = 0;
  Moonquill::Graphics::PixelSpace mPixelWidth = 0;
  Moonquill::Graphics::PixelSpace mPixelHeight = 0;
};

}  // namespace mqImplementation

#endif

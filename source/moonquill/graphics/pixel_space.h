#ifndef MOONQUILL_GRAPHICS_PIXEL_SPACE_H
#define MOONQUILL_GRAPHICS_PIXEL_SPACE_H

#include <cstdint>

namespace Moonquill::Graphics {

// Pixel sizes and pixel coordinates: screen, texture and sprite-frame sizes.
using PixelSpace = std::uint16_t;

}  // namespace Moonquill::Graphics

#endif

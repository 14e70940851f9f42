#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_TEXTURE_SIDE_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_TEXTURE_SIDE_H

#include "moonquill/graphics/pixel_space.h"

namespace mqImplementation {

// The largest texture side the framework makes: the largest power of two
// that a PixelSpace holds.
constexpr int kLargestTextureSide = 32768;

// The smallest power of two from 1 to 32768 that is >= value; 0 when value
// is above 32768.
Moonquill::Graphics::PixelSpace NextPowerOfTwo(const Moonquill::Graphics::PixelSpace& value);

// The largest power of two from 1 to 32768 that is <= value (1 for values
// below 1): a texture side no larger than value.
int LargestPowerOfTwoUpTo(int value);

}  // namespace mqImplementation

#endif

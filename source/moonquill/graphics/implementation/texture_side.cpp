/*
 * Rounds pixel sizes to powers of two for texture sides, never past kLargestTextureSide.
 */
#include "moonquill/graphics/implementation/texture_side.h"

namespace mqImplementation {

Moonquill::Graphics::PixelSpace NextPowerOfTwo(const Moonquill::Graphics::PixelSpace& value)
{
  int side = 1;
  while (side < value) {
    side *= 2;
  }
  // Example: value 300 doubles side to 512; a value above 32768 ends with side 65536, which gives
  // 0.
  return side > kLargestTextureSide ? 0 : static_cast<Moonquill::Graphics::PixelSpace>(side);
}

int LargestPowerOfTwoUpTo(int value)
{
  int side = 1;
  while (side * 2 <= value && side < kLargestTextureSide) {
    side *= 2;
  }
  return side;
}

}  // namespace mqImplementation

/*
 * Table tests for two texture-side helpers: NextPowerOfTwo rounds a value up to a power of two,
 * and LargestPowerOfTwoUpTo rounds down; both stop at 32768.
 */
#include "moonquill/graphics/implementation/texture_side.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(TextureSide, NextPowerOfTwoIsTheSmallestSideThatHoldsTheValue)
{
  // 0 gives 1. A value past 32768 gives 0 rather than a larger side.
  const std::vector<std::pair<int, int>> cases = {
      {0, 1}, {1, 1}, {2, 2}, {3, 4}, {13, 16}, {16, 16}, {30, 32}, {31, 32}, {16385, 32768}, {32768, 32768},
      {32769, 0}, {65535, 0},
  };
  for (const auto& [value, side] : cases) {
    EXPECT_EQ(mqImplementation::NextPowerOfTwo(static_cast<Moonquill::Graphics::PixelSpace>(value)), side) << value;
  }
}

TEST(TextureSide, LargestPowerOfTwoUpToStaysWithinValueAndTheFrameworkLimit)
{
  // Values below 1 give 1, and 1 << 20 is held to 32768.
  const std::vector<std::pair<int, int>> cases = {
      {-5, 1}, {0, 1}, {1, 1}, {3, 2}, {64, 64}, {16383, 8192}, {16384, 16384}, {32768, 32768}, {1 << 20, 32768},
  };
  for (const auto& [value, side] : cases) {
    EXPECT_EQ(mqImplementation::LargestPowerOfTwoUpTo(value), side) << value;
  }
}

}  // namespace

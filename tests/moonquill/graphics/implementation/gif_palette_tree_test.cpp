// The colour search of GIF tables: its pruning must never lose the nearest
// entry, which a scan of the whole table finds by brute force.

#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <random>
#include <vector>

namespace {

using mqImplementation::BuildGifPalette;
using mqImplementation::GifPaletteTree;
using mqImplementation::MapFrameToPalette;

int Difference(const GifPaletteTree& palette, int index, const std::uint8_t* pixel)
{
  return std::abs(pixel[0] - palette.red[index]) + std::abs(pixel[1] - palette.green[index]) +
         std::abs(pixel[2] - palette.blue[index]);
}

int NearestDifferenceByScan(const GifPaletteTree& palette, const std::uint8_t* pixel)
{
  int best = 1000000;
  for (int index = 1; index < (1 << palette.bitDepth); ++index) {
    best = std::min(best, Difference(palette, index, pixel));
  }
  return best;
}

std::vector<std::uint8_t> RandomImage(std::uint32_t pixelCount, unsigned seed, int levels)
{
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> image(pixelCount * 4);
  for (std::uint8_t& byte : image) {
    byte = static_cast<std::uint8_t>(generator() % levels * (255 / (levels - 1)));
  }
  return image;
}

// Many pixels fill every entry of the table, so the tree's order holds for
// all of them and the search must find a nearest entry for every colour:
// the table's own colours and colours it lacks.
TEST(GifPaletteTree, SearchFindsANearestEntryForEveryPixel)
{
  struct Case
  {
    const char* name;
    int bitDepth;
    int levels;  // values per channel: few give ties, many give none
  };
  const Case cases[] = {{"8 bits, all values", 8, 256}, {"8 bits, 6 values", 8, 6}, {"4 bits, all values", 4, 256},
                        {"2 bits, 3 values", 2, 3}};
  const std::uint32_t width = 96;
  const std::uint32_t height = 64;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<std::uint8_t> image = RandomImage(width * height, 11, test.levels);
    GifPaletteTree palette;
    std::vector<std::uint32_t> scratch;
    BuildGifPalette(nullptr, image.data(), width, height, test.bitDepth, false, palette, scratch);

    std::vector<std::uint8_t> mapped(image.size());
    MapFrameToPalette(nullptr, image.data(), mapped.data(), width, height, palette);
    const std::vector<std::uint8_t> probes = RandomImage(4096, 12, 256);
    std::vector<std::uint8_t> probesMapped(probes.size());
    MapFrameToPalette(nullptr, probes.data(), probesMapped.data(), 64, 64, palette);

    const std::pair<const std::vector<std::uint8_t>*, const std::vector<std::uint8_t>*> runs[] = {
        {&image, &mapped}, {&probes, &probesMapped}};
    for (const auto& [given, result] : runs) {
      for (std::size_t i = 0; i < given->size() / 4; ++i) {
        const std::uint8_t* pixel = &(*given)[i * 4];
        const int index = (*result)[i * 4 + 3];
        ASSERT_GE(index, 1) << "pixel " << i;
        ASSERT_LT(index, 1 << test.bitDepth) << "pixel " << i;
        ASSERT_EQ(Difference(palette, index, pixel), NearestDifferenceByScan(palette, pixel)) << "pixel " << i;
      }
    }
  }
}

}  // namespace

namespace {

// Mapping remembers each colour's search result. The index it writes must be
// the very one the search gives that colour (not merely one as near), so
// that files stay byte for byte what they were; also past the colours it
// keeps, and with a table kept between frames of different colours.
TEST(GifPaletteTree, RememberedColoursMapToTheIndexTheSearchGives)
{
  const std::uint32_t width = 256;
  const std::uint32_t height = 256;  // more colours than the mapping keeps
  std::vector<std::uint32_t> cacheScratch;
  for (const unsigned seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    // Few values per channel repeat colours all over; all values do not.
    std::vector<std::uint8_t> image = RandomImage(width * height, seed, 256);
    const std::vector<std::uint8_t> repeating = RandomImage(width * height / 2, seed + 10, 12);
    std::copy(repeating.begin(), repeating.end(), image.begin());
    GifPaletteTree palette;
    std::vector<std::uint32_t> scratch;
    BuildGifPalette(nullptr, image.data(), width, height, 8, false, palette, scratch);
    std::vector<std::uint8_t> mapped(image.size());
    MapFrameToPalette(nullptr, image.data(), mapped.data(), width, height, palette, cacheScratch);
    for (std::size_t i = 0; i < image.size() / 4; ++i) {
      int index = 1;
      int difference = 1000000;
      mqImplementation::FindNearestPaletteEntry(palette, image[i * 4], image[i * 4 + 1], image[i * 4 + 2], index,
                                                difference);
      ASSERT_EQ(mapped[i * 4 + 3], index) << "pixel " << i;
    }
  }
}

}  // namespace

namespace {

void ExpectSamePalette(const GifPaletteTree& expected, const GifPaletteTree& actual)
{
  EXPECT_EQ(expected.bitDepth, actual.bitDepth);
  const auto same = [](const std::uint8_t(&left)[256], const std::uint8_t(&right)[256]) {
    return std::equal(std::begin(left), std::end(left), std::begin(right));
  };
  EXPECT_TRUE(same(expected.red, actual.red));
  EXPECT_TRUE(same(expected.green, actual.green));
  EXPECT_TRUE(same(expected.blue, actual.blue));
  EXPECT_TRUE(same(expected.splitComponent, actual.splitComponent));
  EXPECT_TRUE(same(expected.splitValue, actual.splitValue));
}

// The table is cut from the colours of a frame and how many pixels have
// each: neither the pixels' order nor the way they are counted (each
// distinct colour once, or every pixel singly when a frame has more colours
// than a quarter of its pixels) may change it. Colours drawn from a pool
// share many component values, so splits fall among equal values and share
// a colour's pixels between two ranges.
TEST(GifPaletteTree, TableDependsOnlyOnHowManyPixelsHaveEachColour)
{
  struct Case
  {
    const char* name;
    std::uint32_t poolSize;  // above 1,024, the 64 x 64 frame's pixels are counted singly
  };
  const Case cases[] = {{"few colours", 200}, {"many colours", 1500}};
  const std::uint32_t side = 64;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<std::uint8_t> pool = RandomImage(test.poolSize, 31, 256);
    std::mt19937 generator(32);
    std::vector<std::uint8_t> image(side * side * 4);
    for (std::size_t i = 0; i < side * side; ++i) {
      std::copy_n(&pool[generator() % test.poolSize * 4], 4, &image[i * 4]);
    }
    GifPaletteTree palette;
    std::vector<std::uint32_t> scratch;
    BuildGifPalette(nullptr, image.data(), side, side, 8, false, palette, scratch);

    std::vector<std::uint8_t> shuffled = image;
    std::vector<std::uint32_t> order(side * side);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), generator);
    for (std::size_t i = 0; i < order.size(); ++i) {
      std::copy_n(&image[order[i] * 4], 4, &shuffled[i * 4]);
    }
    GifPaletteTree shuffledPalette;
    BuildGifPalette(nullptr, shuffled.data(), side, side, 8, false, shuffledPalette, scratch);
    ExpectSamePalette(palette, shuffledPalette);

    // The same pixels as the changed ones of a frame four times as wide,
    // whose other pixels equal the previous frame's: there the colours fit
    // the table of distinct colours.
    const std::uint32_t wideWidth = side * 4;
    std::vector<std::uint8_t> wide = RandomImage(wideWidth * side, 33, 256);
    std::vector<std::uint8_t> previous = wide;
    for (std::uint32_t y = 0; y < side; ++y) {
      for (std::uint32_t x = 0; x < side; ++x) {
        std::uint8_t* pixel = &wide[(y * wideWidth + x) * 4];
        std::copy_n(&image[(y * side + x) * 4], 4, pixel);
        previous[(y * wideWidth + x) * 4] = static_cast<std::uint8_t>(pixel[0] ^ 1);
      }
    }
    GifPaletteTree widePalette;
    BuildGifPalette(previous.data(), wide.data(), wideWidth, side, 8, false, widePalette, scratch);
    ExpectSamePalette(palette, widePalette);
  }
}

}  // namespace

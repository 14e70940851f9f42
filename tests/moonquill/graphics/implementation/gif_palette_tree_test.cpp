// The colour search of GIF tables: its pruning must never lose the nearest
// entry, which a scan of the whole table finds by brute force.

#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_FRAME_COLORS_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_FRAME_COLORS_H

// The colours a GIF frame's table is cut from: each colour of the frame's
// pixels with the number of pixels that have it. A busy frame holds a few
// thousand colours over a million pixels, so the median cut that splits
// them runs over a short list instead of every pixel at every level.
//
// Images are width x height x 4 bytes as in gif_palette_tree.h; colours are
// read as 32-bit words with red in the low byte and the fourth byte dropped.

#include <cstdint>
#include <vector>

namespace mqImplementation {

// A list of colours and their pixel counts, in two arrays of size entries.
// A colour may appear more than once (then its counts add up); no count is 0.
struct GifColorList
{
  std::uint32_t* colors = nullptr;
  std::uint32_t* counts = nullptr;
  std::uint64_t size = 0;
};

struct GifFrameColors
{
  // The frame's colours: each distinct colour once while the frame has at
  // most a quarter as many colours as pixels (up to 65,536), otherwise every
  // pixel as its own entry of count 1, which costs less than a table of a
  // million colours that no cache holds.
  GifColorList colors;

  // Working room for the cut: two lists' worth of memory, each with room for
  // colors.size + 256 entries.
  std::uint32_t* room[2][2] = {};

  // The number of pixels listed (the sum of the counts).
  std::uint64_t pixelCount = 0;
};

// Lists the colours of image's pixels, only those whose red, green or blue
// differ from previous when previous is given. scratch is the memory of the
// list and its working room, grown here to 16 bytes per pixel and a little
// more; keeping it between frames saves fresh pages.
GifFrameColors GatherFrameColors(const std::uint8_t* previous, const std::uint8_t* image, std::uint64_t pixelCount,
                                 std::vector<std::uint32_t>& scratch);

}  // namespace mqImplementation

#endif

#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_PALETTE_TREE_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_PALETTE_TREE_H

// One GIF frame's colour table, chosen by a median-cut split of the frame's
// colours, and the k-d tree those splits form for nearest-colour lookup.
//
// Images are width x height x 4 bytes, rows top to bottom, bytes red, green,
// blue and a fourth byte that is ignored on input. Index 0 is the
// transparent index: it always holds (0, 0, 0) and no lookup returns it.
//
// The tree is implicit: node 1 is the root, node n has the children 2n and
// 2n + 1; nodes 1 to 2^bitDepth - 1 are inner nodes and a node number from
// 2^bitDepth upwards is the leaf of palette index (node - 2^bitDepth).

#include <cstdint>
#include <vector>

namespace mqImplementation {

enum GifColorComponent : std::uint8_t
{
  kGifRed = 0,
  kGifGreen = 1,
  kGifBlue = 2,
};

struct GifPaletteTree
{
  // Bits per pixel index, 2 to 8.
  int bitDepth = 8;

  // Entries that no pixel reaches stay zero, so that equal frames always give
  // equal bytes.
  std::uint8_t red[256] = {};
  std::uint8_t green[256] = {};
  std::uint8_t blue[256] = {};

  // Per inner node: the component it splits on (a GifColorComponent) and the
  // component value at the split.
  std::uint8_t splitComponent[256] = {};
  std::uint8_t splitValue[256] = {};

  // Per inner node: the smallest and largest red, green and blue of the
  // entries below it (index 0 left out). The search skips a node that cannot
  // hold an entry nearer than the best found, which changes no result.
  std::uint8_t lowestColor[256][3] = {};
  std::uint8_t highestColor[256][3] = {};
  // True when every entry but 0 got pixels, so that each lies on its side
  // of every split above it.
  bool everyEntryReached = false;
};

// Fills palette (which should be freshly constructed) from the colours of
// image. With previous given, only the pixels whose red, green or blue differ
// from previous count, so static regions take no table entries. forDither
// makes the first and last entries the darkest and brightest corners of
// their ranges instead of the means. scratch is working memory (see
// GatherFrameColors); keeping it between frames saves fresh pages.
//
// Pixels whose colour equals the split value of a range go to its lower
// part in the order of their colour values, so the table depends only on
// how many pixels have each colour, not on where they are.
void BuildGifPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint32_t width,
                     std::uint32_t height, int bitDepth, bool forDither, GifPaletteTree& palette,
                     std::vector<std::uint32_t>& scratch);

// Branch-and-bound search from node for the entry nearest to (r, g, b) by the
// sum of absolute channel differences. Updates bestIndex and bestDifference
// only on a strictly smaller difference; never picks index 0. Start with
// node 1 and a bestDifference above 765. The palette must come from
// BuildGifPalette.
void FindNearestPaletteEntry(const GifPaletteTree& palette, int r, int g, int b, int& bestIndex,
                             int& bestDifference, int node = 1);

// Maps image to palette into out: per pixel the table colour and its index in
// the fourth byte. A pixel equal to previous (when given) keeps previous's
// colour with index 0, so the earlier frame shows through. out may be
// previous itself: every pixel is read before it is replaced.
void MapFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                       std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette);

// The same, with the table of search results per colour kept in
// cacheScratch (8 bytes per pixel, at most 256 KiB), which a writer keeps
// from frame to frame.
void MapFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                       std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette,
                       std::vector<std::uint32_t>& cacheScratch);

// As MapFrameToPalette with error diffusion (8.8 fixed point) of each
// pixel's error to its right and lower neighbours. Neighbours are taken by
// linear position, so at the edges the error wraps to the adjacent row.
void DitherFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                          std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette);

}  // namespace mqImplementation

#endif

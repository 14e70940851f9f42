#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using mqImplementation::GifPaletteTree;

constexpr int kNoMatchDifference = 1000000;

// A run of pixels, four bytes each, that the median cut reorders in place.
struct PixelRun
{
  std::uint8_t* pixels;
  std::uint64_t count;

  std::uint8_t Component(std::uint64_t index, int component) const { return pixels[index * 4 + component]; }

  void Swap(std::uint64_t left, std::uint64_t right)
  {
    std::uint32_t a;
    std::uint32_t b;
    std::memcpy(&a, pixels + left * 4, 4);
    std::memcpy(&b, pixels + right * 4, 4);
    std::memcpy(pixels + left * 4, &b, 4);
    std::memcpy(pixels + right * 4, &a, 4);
  }
};

bool SameColor(const std::uint8_t* left, const std::uint8_t* right)
{
  return left[0] == right[0] && left[1] == right[1] && left[2] == right[2];
}

// Moves the pixels that differ from previous to the front, in order, and
// returns how many there are.
std::uint64_t CollectChangedPixels(std::uint8_t* pixels, const std::uint8_t* previous, std::uint64_t count)
{
  std::uint64_t changed = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!SameColor(pixels + i * 4, previous + i * 4)) {
      std::memmove(pixels + changed * 4, pixels + i * 4, 4);
      ++changed;
    }
  }
  return changed;
}

// Lomuto partition around the pixel at pivotIndex. Values equal to the pivot
// go to the two sides in turn, so that a run of one colour still splits.
std::uint64_t PartitionPixels(PixelRun run, std::uint64_t left, std::uint64_t right, int component,
                              std::uint64_t pivotIndex)
{
  const std::uint8_t pivotValue = run.Component(pivotIndex, component);
  run.Swap(pivotIndex, right - 1);
  std::uint64_t store = left;
  bool alternate = false;
  for (std::uint64_t i = left; i + 1 < right; ++i) {
    const std::uint8_t value = run.Component(i, component);
    if (value < pivotValue) {
      run.Swap(i, store);
      ++store;
    } else if (value == pivotValue) {
      if (alternate) {
        run.Swap(i, store);
        ++store;
      }
      alternate = !alternate;
    }
  }
  run.Swap(store, right - 1);
  return store;
}

// Quickselect on one component: afterwards the pixel at needed has the value
// it would have in sorted order, smaller ones before it, larger ones after.
void SelectByMedian(PixelRun run, std::uint64_t left, std::uint64_t right, int component, std::uint64_t needed)
{
  while (left + 1 < right) {
    const std::uint64_t pivot = PartitionPixels(run, left, right, component, left + (right - left) / 2);
    if (pivot > needed) {
      right = pivot;
    } else if (pivot < needed) {
      left = pivot + 1;
    } else {
      return;
    }
  }
}

void AssignLeafColor(PixelRun run, int index, bool forDither, GifPaletteTree& palette)
{
  const int lastIndex = (1 << palette.bitDepth) - 1;
  std::uint8_t* channels[3] = {palette.red, palette.green, palette.blue};
  for (int component = 0; component < 3; ++component) {
    std::uint8_t value = 0;
    if (forDither && index == 1) {
      value = 255;
      for (std::uint64_t i = 0; i < run.count; ++i) {
        value = std::min(value, run.Component(i, component));
      }
    } else if (forDither && index == lastIndex) {
      for (std::uint64_t i = 0; i < run.count; ++i) {
        value = std::max(value, run.Component(i, component));
      }
    } else {
      std::uint64_t sum = 0;
      for (std::uint64_t i = 0; i < run.count; ++i) {
        sum += run.Component(i, component);
      }
      value = static_cast<std::uint8_t>((sum + run.count / 2) / run.count);
    }
    channels[component][index] = value;
  }
}

// The component with the widest range over the run; ties keep green, then
// blue.
int WidestComponent(PixelRun run)
{
  std::uint8_t minimum[3] = {255, 255, 255};
  std::uint8_t maximum[3] = {0, 0, 0};
  for (std::uint64_t i = 0; i < run.count; ++i) {
    for (int component = 0; component < 3; ++component) {
      const std::uint8_t value = run.Component(i, component);
      minimum[component] = std::min(minimum[component], value);
      maximum[component] = std::max(maximum[component], value);
    }
  }
  const int redRange = maximum[0] - minimum[0];
  const int greenRange = maximum[1] - minimum[1];
  const int blueRange = maximum[2] - minimum[2];
  int component = mqImplementation::kGifGreen;
  if (blueRange > greenRange) {
    component = mqImplementation::kGifBlue;
  }
  if (redRange > blueRange && redRange > greenRange) {
    component = mqImplementation::kGifRed;
  }
  return component;
}

// Assigns palette indices first to last - 1 to the pixels of run, splitting
// the run at split in proportion to the indices on either side.
void SplitPaletteRange(PixelRun run, int first, int last, int split, int distance, int node, bool forDither,
                       GifPaletteTree& palette)
{
  if (last <= first || run.count == 0) {
    return;
  }
  if (last == first + 1) {
    AssignLeafColor(run, first, forDither, palette);
    return;
  }

  const int component = WidestComponent(run);
  const std::uint64_t countA = static_cast<std::uint64_t>(split - first) * run.count / (last - first);
  SelectByMedian(run, 0, run.count, component, countA);
  palette.splitComponent[node] = static_cast<std::uint8_t>(component);
  palette.splitValue[node] = run.Component(countA, component);

  SplitPaletteRange(PixelRun{run.pixels, countA}, first, split, split - distance, distance / 2, 2 * node,
                    forDither, palette);
  SplitPaletteRange(PixelRun{run.pixels + countA * 4, run.count - countA}, split, last, split + distance,
                    distance / 2, 2 * node + 1, forDither, palette);
}

int ComponentOf(int component, int r, int g, int b)
{
  return component == mqImplementation::kGifRed ? r : (component == mqImplementation::kGifGreen ? g : b);
}

}  // namespace

namespace mqImplementation {

void BuildGifPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint32_t width,
                     std::uint32_t height, int bitDepth, bool forDither, GifPaletteTree& palette)
{
  palette.bitDepth = bitDepth;

  std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  std::vector<std::uint8_t> scratch(image, image + count * 4);
  if (previous != nullptr) {
    count = CollectChangedPixels(scratch.data(), previous, count);
  }

  const int entryCount = 1 << bitDepth;
  SplitPaletteRange(PixelRun{scratch.data(), count}, 1, entryCount, entryCount / 2, entryCount / 4, 1, forDither,
                    palette);

  palette.red[0] = 0;
  palette.green[0] = 0;
  palette.blue[0] = 0;
  // The range that holds index 1 alone ends one level early, at node
  // 2^(bitDepth - 1); a split at red 0 sends every search to its right child
  // (index 1), and the left child (index 0) is skipped by the search.
  palette.splitComponent[entryCount / 2] = kGifRed;
  palette.splitValue[entryCount / 2] = 0;
}

void FindNearestPaletteEntry(const GifPaletteTree& palette, int r, int g, int b, int& bestIndex,
                             int& bestDifference, int node)
{
  const int entryCount = 1 << palette.bitDepth;
  if (node > entryCount - 1) {
    const int index = node - entryCount;
    if (index == 0) {
      return;
    }
    const int difference =
        std::abs(r - palette.red[index]) + std::abs(g - palette.green[index]) + std::abs(b - palette.blue[index]);
    if (difference < bestDifference) {
      bestIndex = index;
      bestDifference = difference;
    }
    return;
  }

  const int value = ComponentOf(palette.splitComponent[node], r, g, b);
  const int split = palette.splitValue[node];
  if (split > value) {
    FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference, 2 * node);
    if (bestDifference > split - value) {
      FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference, 2 * node + 1);
    }
  } else {
    FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference, 2 * node + 1);
    if (bestDifference > value - split) {
      FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference, 2 * node);
    }
  }
}

void MapFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                       std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette)
{
  // Neighbouring pixels often share a colour; the search result of the last
  // searched colour is reused for them.
  int cachedColor = -1;
  int cachedIndex = 1;
  const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* source = image + i * 4;
    std::uint8_t* target = out + i * 4;
    if (previous != nullptr && SameColor(previous + i * 4, source)) {
      const std::uint8_t* kept = previous + i * 4;
      target[0] = kept[0];
      target[1] = kept[1];
      target[2] = kept[2];
      target[3] = 0;
      continue;
    }

    const int color = source[0] << 16 | source[1] << 8 | source[2];
    if (color != cachedColor) {
      int bestDifference = kNoMatchDifference;
      cachedIndex = 1;
      FindNearestPaletteEntry(palette, source[0], source[1], source[2], cachedIndex, bestDifference);
      cachedColor = color;
    }
    target[0] = palette.red[cachedIndex];
    target[1] = palette.green[cachedIndex];
    target[2] = palette.blue[cachedIndex];
    target[3] = static_cast<std::uint8_t>(cachedIndex);
  }
}

void DitherFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                          std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette)
{
  const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  std::vector<int> work(count * 4);
  for (std::uint64_t i = 0; i < count * 4; ++i) {
    work[i] = image[i] * 256;
  }

  struct Neighbour
  {
    std::int64_t offset;
    int weight;
  };
  const std::int64_t rowLength = width;
  const Neighbour neighbours[4] = {{1, 7}, {rowLength - 1, 3}, {rowLength, 5}, {rowLength + 1, 1}};

  for (std::uint64_t p = 0; p < count; ++p) {
    int* pixel = &work[p * 4];
    const int r = (pixel[0] + 127) / 256;
    const int g = (pixel[1] + 127) / 256;
    const int b = (pixel[2] + 127) / 256;
    if (previous != nullptr && previous[p * 4] == r && previous[p * 4 + 1] == g && previous[p * 4 + 2] == b) {
      pixel[0] = r;
      pixel[1] = g;
      pixel[2] = b;
      pixel[3] = 0;
      continue;
    }

    int bestDifference = kNoMatchDifference;
    int bestIndex = 0;
    FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference);
    const int errors[3] = {pixel[0] - palette.red[bestIndex] * 256, pixel[1] - palette.green[bestIndex] * 256,
                           pixel[2] - palette.blue[bestIndex] * 256};
    pixel[0] = palette.red[bestIndex];
    pixel[1] = palette.green[bestIndex];
    pixel[2] = palette.blue[bestIndex];
    pixel[3] = bestIndex;

    for (const Neighbour& neighbour : neighbours) {
      const std::uint64_t position = p + static_cast<std::uint64_t>(neighbour.offset);
      // In a one-pixel-wide image the lower-left neighbour is the pixel
      // itself, which is finished: its table colour must not change.
      if (position <= p || position >= count) {
        continue;
      }
      for (int channel = 0; channel < 3; ++channel) {
        int& value = work[position * 4 + channel];
        value += std::max(-value, errors[channel] * neighbour.weight / 16);
      }
    }
  }

  for (std::uint64_t i = 0; i < count * 4; ++i) {
    out[i] = static_cast<std::uint8_t>(work[i] & 0xFF);
  }
}

}  // namespace mqImplementation

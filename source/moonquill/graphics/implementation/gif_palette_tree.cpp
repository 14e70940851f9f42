#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using mqImplementation::GifPaletteTree;

constexpr int kNoMatchDifference = 1000000;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "pixels are read as 32-bit words with red in the low byte");

// A run of pixels of the median cut, red in the low byte of each word.
struct PixelRun
{
  std::uint32_t* pixels;
  std::uint64_t count;

  std::uint8_t Component(std::uint64_t index, int component) const
  {
    return static_cast<std::uint8_t>(pixels[index] >> (8 * component));
  }
};

bool SameColor(const std::uint8_t* left, const std::uint8_t* right)
{
  return left[0] == right[0] && left[1] == right[1] && left[2] == right[2];
}

// Moves the pixels that differ from previous to the front, in order, and
// returns how many there are.
std::uint64_t CollectChangedPixels(std::uint32_t* pixels, const std::uint8_t* previous, std::uint64_t count)
{
  std::uint64_t changed = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = pixels[i];
    const std::uint8_t* before = previous + i * 4;
    const std::uint32_t beforeColor = before[0] | before[1] << 8 | before[2] << 16;
    if ((pixel & 0xFFFFFFu) != beforeColor) {
      pixels[changed++] = pixel;
    }
  }
  return changed;
}

// The colour of a range that holds one index: the rounded mean of its
// pixels, or for dithering the darkest and brightest corners at the two ends
// of the table, so that errors can be diffused towards either side.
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

// How often each value of red, green and blue occurs in a run.
struct ComponentHistograms
{
  std::uint32_t counts[3][256] = {};

  explicit ComponentHistograms(PixelRun run)
  {
    // Neighbouring pixels mostly share their values; counting them into two
    // sets in turn keeps each increment from waiting for the previous one.
    std::uint32_t other[3][256] = {};
    std::uint64_t i = 0;
    for (; i + 1 < run.count; i += 2) {
      const std::uint32_t even = run.pixels[i];
      const std::uint32_t odd = run.pixels[i + 1];
      ++counts[0][even & 0xFF];
      ++other[0][odd & 0xFF];
      ++counts[1][(even >> 8) & 0xFF];
      ++other[1][(odd >> 8) & 0xFF];
      ++counts[2][(even >> 16) & 0xFF];
      ++other[2][(odd >> 16) & 0xFF];
    }
    for (; i < run.count; ++i) {
      const std::uint32_t pixel = run.pixels[i];
      ++counts[0][pixel & 0xFF];
      ++counts[1][(pixel >> 8) & 0xFF];
      ++counts[2][(pixel >> 16) & 0xFF];
    }
    for (int component = 0; component < 3; ++component) {
      for (int value = 0; value < 256; ++value) {
        counts[component][value] += other[component][value];
      }
    }
  }

  int Range(int component) const
  {
    int minimum = 0;
    while (counts[component][minimum] == 0) {
      ++minimum;
    }
    int maximum = 255;
    while (counts[component][maximum] == 0) {
      --maximum;
    }
    return maximum - minimum;
  }

  // The component with the widest range; ties keep green, then blue.
  int WidestComponent() const
  {
    const int redRange = Range(mqImplementation::kGifRed);
    const int greenRange = Range(mqImplementation::kGifGreen);
    const int blueRange = Range(mqImplementation::kGifBlue);
    int component = mqImplementation::kGifGreen;
    if (blueRange > greenRange) {
      component = mqImplementation::kGifBlue;
    }
    if (redRange > blueRange && redRange > greenRange) {
      component = mqImplementation::kGifRed;
    }
    return component;
  }
};

// Splits run by one component into its rank smallest pixels and the rest,
// written to target in that order, and returns the smallest component value
// of the rest (the split value). Pixels equal to it go to the first part in
// image order until it is full.
//
// Without branches: every pixel is written to the next free slot of both
// parts, and only the cursor of its own part moves. The first part fills
// upwards and the rest downwards from the end, so a write to a part that is
// already full lands on a slot that a later write of the other part fills.
std::uint8_t SplitByRank(PixelRun run, const ComponentHistograms& histograms, int component, std::uint64_t rank,
                         std::uint32_t* target)
{
  std::uint64_t below = 0;
  std::uint32_t splitValue = 0;
  while (below + histograms.counts[component][splitValue] <= rank) {
    below += histograms.counts[component][splitValue];
    ++splitValue;
  }

  const std::uint64_t equalToFirst = rank - below;
  std::uint64_t equalSeen = 0;
  std::int64_t first = 0;
  std::int64_t rest = static_cast<std::int64_t>(run.count) - 1;
  const int shift = 8 * component;
  for (std::uint64_t i = 0; i < run.count; ++i) {
    const std::uint32_t pixel = run.pixels[i];
    const std::uint32_t value = (pixel >> shift) & 0xFF;
    const std::uint64_t equal = value == splitValue;
    const std::uint64_t toFirst = (value < splitValue) | (equal & (equalSeen < equalToFirst));
    equalSeen += equal;
    target[first] = pixel;
    target[rest] = pixel;
    first += static_cast<std::int64_t>(toFirst);
    rest -= static_cast<std::int64_t>(1 - toFirst);
  }
  return static_cast<std::uint8_t>(splitValue);
}

// Assigns palette indices first to last - 1 to the pixels of run, splitting
// the run at split in proportion to the indices on either side. spare is a
// buffer as large as run that the split is written to; the halves then use
// run's memory as their spare.
void SplitPaletteRange(PixelRun run, std::uint32_t* spare, int first, int last, int split, int distance, int node,
                       bool forDither, GifPaletteTree& palette)
{
  if (last <= first || run.count == 0) {
    return;
  }
  if (last == first + 1) {
    AssignLeafColor(run, first, forDither, palette);
    return;
  }

  const ComponentHistograms histograms(run);
  const int component = histograms.WidestComponent();
  const std::uint64_t countA = static_cast<std::uint64_t>(split - first) * run.count / (last - first);
  palette.splitComponent[node] = static_cast<std::uint8_t>(component);
  palette.splitValue[node] = SplitByRank(run, histograms, component, countA, spare);

  SplitPaletteRange(PixelRun{spare, countA}, run.pixels, first, split, split - distance, distance / 2, 2 * node,
                    forDither, palette);
  SplitPaletteRange(PixelRun{spare + countA, run.count - countA}, run.pixels + countA, split, last,
                    split + distance, distance / 2, 2 * node + 1, forDither, palette);
}

// Gathers, bottom up, the colour box of the entries below every inner node.
// Every entry counts, also those no pixel reached, since the search visits
// them all the same; only the transparent index 0 is left out.
void BoundNodeColors(GifPaletteTree& palette)
{
  const int entryCount = 1 << palette.bitDepth;
  const std::uint8_t* channels[3] = {palette.red, palette.green, palette.blue};
  for (int node = entryCount - 1; node >= 1; --node) {
    for (int component = 0; component < 3; ++component) {
      int lowest = 255;
      int highest = 0;
      for (int child = 2 * node; child <= 2 * node + 1; ++child) {
        if (child >= entryCount) {
          if (child == entryCount) {
            continue;  // index 0
          }
          lowest = std::min<int>(lowest, channels[component][child - entryCount]);
          highest = std::max<int>(highest, channels[component][child - entryCount]);
        } else {
          lowest = std::min<int>(lowest, palette.lowestColor[child][component]);
          highest = std::max<int>(highest, palette.highestColor[child][component]);
        }
      }
      palette.lowestColor[node][component] = static_cast<std::uint8_t>(lowest);
      palette.highestColor[node][component] = static_cast<std::uint8_t>(highest);
    }
  }
}

// False when no entry below the inner node can differ from (r, g, b) by
// less than bestDifference; always true for a leaf.
bool MayHoldNearer(const GifPaletteTree& palette, int node, int r, int g, int b, int bestDifference)
{
  if (node >= (1 << palette.bitDepth)) {
    return true;
  }
  const int color[3] = {r, g, b};
  int difference = 0;
  for (int component = 0; component < 3; ++component) {
    difference += std::max(0, palette.lowestColor[node][component] - color[component]);
    difference += std::max(0, color[component] - palette.highestColor[node][component]);
  }
  return difference < bestDifference;
}

int ComponentOf(int component, int r, int g, int b)
{
  return component == mqImplementation::kGifRed ? r : (component == mqImplementation::kGifGreen ? g : b);
}

// Remembers the search result of each colour of one frame. A busy frame
// holds thousands of colours that recur all over it, so most pixels are
// answered by one or two probes of this table instead of a tree search. A
// slot holds the colour above its palette index; 0 is free, as no search
// returns index 0. Past half full, new colours are searched and not kept,
// so a frame of noise costs at most a few probes more per pixel.
class NearestEntryCache
{
public:
  // slots is the table's memory, emptied here; keeping it from frame to
  // frame saves fresh pages. Twice as many slots as the frame has pixels,
  // up to 65,536 (256 KiB), so that small frames stay small.
  NearestEntryCache(std::vector<std::uint32_t>& slots, std::uint64_t pixelCount)
      : mSlots(slots), mSlotMask(SlotCountFor(pixelCount) - 1), mMaximumKept((mSlotMask + 1) / 2)
  {
    mSlots.assign(mSlotMask + 1, 0);
  }

  int Find(const GifPaletteTree& palette, std::uint32_t color)
  {
    std::uint32_t slot = Hash(color) & mSlotMask;
    for (;; slot = (slot + 1) & mSlotMask) {
      const std::uint32_t entry = mSlots[slot];
      if (entry == 0) {
        break;
      }
      if (entry >> 8 == color) {
        return static_cast<int>(entry & 0xFF);
      }
    }
    int bestIndex = 1;
    int bestDifference = kNoMatchDifference;
    mqImplementation::FindNearestPaletteEntry(palette, static_cast<int>(color >> 16),
                                              static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color & 0xFF),
                                              bestIndex, bestDifference);
    if (mKept < mMaximumKept) {
      mSlots[slot] = color << 8 | static_cast<std::uint32_t>(bestIndex);
      ++mKept;
    }
    return bestIndex;
  }

private:
  static constexpr std::uint32_t kMaximumSlotCount = 1u << 16;

  static std::uint32_t SlotCountFor(std::uint64_t pixelCount)
  {
    std::uint32_t count = 16;
    while (count < kMaximumSlotCount && count < pixelCount * 2) {
      count *= 2;
    }
    return count;
  }

  static std::uint32_t Hash(std::uint32_t color) { return (color * 2654435761u) >> 16; }

  std::vector<std::uint32_t>& mSlots;
  const std::uint32_t mSlotMask;
  const std::uint32_t mMaximumKept;
  std::uint32_t mKept = 0;
};

}  // namespace

namespace mqImplementation {

void BuildGifPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint32_t width,
                     std::uint32_t height, int bitDepth, bool forDither, GifPaletteTree& palette,
                     std::vector<std::uint32_t>& scratch)
{
  palette.bitDepth = bitDepth;

  std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  // Two halves that the median cut splits back and forth between.
  if (scratch.size() < count * 2) {
    scratch.resize(count * 2);
  }
  std::uint32_t* pixels = scratch.data();
  std::uint32_t* spare = scratch.data() + count;
  std::memcpy(pixels, image, count * 4);
  if (previous != nullptr) {
    count = CollectChangedPixels(pixels, previous, count);
  }

  const int entryCount = 1 << bitDepth;
  SplitPaletteRange(PixelRun{pixels, count}, spare, 1, entryCount, entryCount / 2, entryCount / 4, 1, forDither,
                    palette);

  palette.red[0] = 0;
  palette.green[0] = 0;
  palette.blue[0] = 0;
  // The range that holds index 1 alone ends one level early, at node
  // 2^(bitDepth - 1); a split at red 0 sends every search to its right child
  // (index 1), and the left child (index 0) is skipped by the search.
  palette.splitComponent[entryCount / 2] = kGifRed;
  palette.splitValue[entryCount / 2] = 0;

  BoundNodeColors(palette);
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
  const int nearChild = split > value ? 2 * node : 2 * node + 1;
  const int farChild = split > value ? 2 * node + 1 : 2 * node;
  FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference, nearChild);
  if (bestDifference > std::abs(split - value) && MayHoldNearer(palette, farChild, r, g, b, bestDifference)) {
    FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference, farChild);
  }
}

void MapFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                       std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette)
{
  std::vector<std::uint32_t> cacheScratch;
  MapFrameToPalette(previous, image, out, width, height, palette, cacheScratch);
}

void MapFrameToPalette(const std::uint8_t* previous, const std::uint8_t* image, std::uint8_t* out,
                       std::uint32_t width, std::uint32_t height, const GifPaletteTree& palette,
                       std::vector<std::uint32_t>& cacheScratch)
{
  // Neighbouring pixels often share a colour; the result of the last colour
  // is reused for them without a look into the cache.
  int cachedColor = -1;
  int cachedIndex = 1;
  const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  NearestEntryCache cache(cacheScratch, count);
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
      cachedIndex = cache.Find(palette, static_cast<std::uint32_t>(color));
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

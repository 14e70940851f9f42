#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include "moonquill/graphics/implementation/gif_frame_colors.h"
#include "moonquill/graphics/implementation/gif_nearest_entry_grid.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using mqImplementation::GifFrameColors;
using mqImplementation::GifNearestEntryGrid;
using mqImplementation::GifPaletteTree;

constexpr int kNoMatchDifference = 1000000;
constexpr std::uint64_t kPixelsForGrid = 65536;

// A run of the median cut: colours with their pixel counts.
struct ColorRun
{
  std::uint32_t* colors;
  std::uint32_t* counts;
  std::uint64_t size;
  std::uint64_t pixelCount;  // the sum of the counts

  std::uint8_t Component(std::uint64_t index, int component) const
  {
    return static_cast<std::uint8_t>(colors[index] >> (8 * component));
  }
};

// Memory for a run: its colours and counts.
struct RunRoom
{
  std::uint32_t* colors;
  std::uint32_t* counts;

  RunRoom From(std::uint64_t offset) const { return RunRoom{colors + offset, counts + offset}; }

  void Put(std::uint64_t index, std::uint32_t color, std::uint32_t count) const
  {
    colors[index] = color;
    counts[index] = count;
  }
};

// The colour of a range that holds one index: the rounded mean of its
// pixels, or for dithering the darkest and brightest corners at the two ends
// of the table, so that errors can be diffused towards either side.
void AssignLeafColor(ColorRun run, int index, bool forDither, GifPaletteTree& palette)
{
  const int lastIndex = (1 << palette.bitDepth) - 1;
  std::uint8_t* channels[3] = {palette.red, palette.green, palette.blue};
  for (int component = 0; component < 3; ++component) {
    std::uint8_t value = 0;
    if (forDither && index == 1) {
      value = 255;
      for (std::uint64_t i = 0; i < run.size; ++i) {
        value = std::min(value, run.Component(i, component));
      }
    } else if (forDither && index == lastIndex) {
      for (std::uint64_t i = 0; i < run.size; ++i) {
        value = std::max(value, run.Component(i, component));
      }
    } else {
      std::uint64_t sum = 0;
      for (std::uint64_t i = 0; i < run.size; ++i) {
        sum += std::uint64_t{run.Component(i, component)} * run.counts[i];
      }
      value = static_cast<std::uint8_t>((sum + run.pixelCount / 2) / run.pixelCount);
    }
    channels[component][index] = value;
  }
}

// How many pixels of a run have each value of red, green and blue.
struct ComponentHistograms
{
  std::uint32_t counts[3][256] = {};

  explicit ComponentHistograms(ColorRun run)
  {
    // When every pixel is its own entry, neighbours mostly share their
    // values; counting them into two sets in turn keeps each increment from
    // waiting for the previous one.
    std::uint32_t other[3][256] = {};
    std::uint64_t i = 0;
    for (; i + 1 < run.size; i += 2) {
      const std::uint32_t even = run.colors[i];
      const std::uint32_t odd = run.colors[i + 1];
      counts[0][even & 0xFF] += run.counts[i];
      other[0][odd & 0xFF] += run.counts[i + 1];
      counts[1][(even >> 8) & 0xFF] += run.counts[i];
      other[1][(odd >> 8) & 0xFF] += run.counts[i + 1];
      counts[2][(even >> 16) & 0xFF] += run.counts[i];
      other[2][(odd >> 16) & 0xFF] += run.counts[i + 1];
    }
    for (; i < run.size; ++i) {
      const std::uint32_t color = run.colors[i];
      counts[0][color & 0xFF] += run.counts[i];
      counts[1][(color >> 8) & 0xFF] += run.counts[i];
      counts[2][(color >> 16) & 0xFF] += run.counts[i];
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

// A run split in two by one component: lower holds the rank pixels of the
// smallest values, upper the rest, and splitValue is the smallest value of
// upper.
struct RunSplit
{
  ColorRun lower;
  ColorRun upper;
  std::uint8_t splitValue;
};

// Splits run by one component into target: lower from the front, upper
// ending before upperEnd. Colours equal to the split value go to lower in
// the order of their colour values until it holds rank pixels, the last of
// them with part of its count, so that the split never depends on the
// order of the pixels or on whether equal colours were counted together.
// equal is working memory.
//
// Without branches for the other colours: every entry is written to the
// next free slot of both parts, and only the cursor of its own part moves.
// A write to a part that is full lands on a slot that a later write fills.
RunSplit SplitByRank(ColorRun run, const ComponentHistograms& histograms, int component, std::uint64_t rank,
                     RunRoom target, std::uint64_t upperEnd, std::vector<std::uint64_t>& equal)
{
  std::uint64_t below = 0;
  std::uint32_t splitValue = 0;
  while (below + histograms.counts[component][splitValue] <= rank) {
    below += histograms.counts[component][splitValue];
    ++splitValue;
  }

  equal.clear();
  std::uint64_t lowerEnd = 0;
  std::uint64_t upperBegin = upperEnd;
  const int shift = 8 * component;
  for (std::uint64_t i = 0; i < run.size; ++i) {
    const std::uint32_t color = run.colors[i];
    const std::uint32_t value = (color >> shift) & 0xFF;
    if (value == splitValue) {
      equal.push_back(std::uint64_t{color} << 32 | run.counts[i]);
      continue;
    }
    const std::uint64_t toLower = value < splitValue;
    target.Put(lowerEnd, color, run.counts[i]);
    target.Put(upperBegin - 1, color, run.counts[i]);
    lowerEnd += toLower;
    upperBegin -= 1 - toLower;
  }

  std::sort(equal.begin(), equal.end());
  std::uint64_t lowerNeeds = rank - below;
  for (const std::uint64_t entry : equal) {
    const auto color = static_cast<std::uint32_t>(entry >> 32);
    const auto count = static_cast<std::uint32_t>(entry);
    const auto toLower = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, lowerNeeds));
    lowerNeeds -= toLower;
    if (toLower > 0) {
      target.Put(lowerEnd++, color, toLower);
    }
    if (toLower < count) {
      target.Put(--upperBegin, color, count - toLower);
    }
  }

  return RunSplit{ColorRun{target.colors, target.counts, lowerEnd, rank},
                  ColorRun{target.colors + upperBegin, target.counts + upperBegin, upperEnd - upperBegin,
                           run.pixelCount - rank},
                  static_cast<std::uint8_t>(splitValue)};
}

// Assigns palette indices first to last - 1 to the pixels of run, splitting
// the run at split in proportion to the indices on either side. spare is a
// room as large as run's that the split is written to; the halves then use
// run's memory as their spare. A split may share one colour between the
// halves, so a range of k indices needs room for k - 1 entries more than
// its run holds, in both rooms: the lower half keeps that room behind it
// and the upper half is placed behind the lower half's.
void SplitPaletteRange(ColorRun run, RunRoom spare, int first, int last, int split, int distance, int node,
                       bool forDither, GifPaletteTree& palette, std::vector<std::uint64_t>& equal)
{
  if (last <= first || run.pixelCount == 0) {
    return;
  }
  if (last == first + 1) {
    AssignLeafColor(run, first, forDither, palette);
    return;
  }

  const ComponentHistograms histograms(run);
  const int component = histograms.WidestComponent();
  const std::uint64_t countA = static_cast<std::uint64_t>(split - first) * run.pixelCount / (last - first);
  const std::uint64_t upperEnd = run.size + static_cast<std::uint64_t>(split - first);
  const RunSplit halves = SplitByRank(run, histograms, component, countA, spare, upperEnd, equal);
  palette.splitComponent[node] = static_cast<std::uint8_t>(component);
  palette.splitValue[node] = halves.splitValue;

  const RunRoom runRoom{run.colors, run.counts};
  SplitPaletteRange(halves.lower, runRoom, first, split, split - distance, distance / 2, 2 * node, forDither,
                    palette, equal);
  SplitPaletteRange(halves.upper, runRoom.From(static_cast<std::uint64_t>(halves.upper.colors - spare.colors)),
                    split, last, split + distance, distance / 2, 2 * node + 1, forDither, palette, equal);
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

bool SameColor(const std::uint8_t* left, const std::uint8_t* right)
{
  return left[0] == right[0] && left[1] == right[1] && left[2] == right[2];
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
  // slots is the table's memory, its first SlotCount() words emptied here;
  // keeping it from frame to frame saves fresh pages. Twice as many slots as
  // the frame has pixels, up to 65,536 (256 KiB), so that small frames stay
  // small.
  NearestEntryCache(std::vector<std::uint32_t>& slots, std::uint64_t pixelCount)
      : mSlots(slots), mSlotMask(SlotCountFor(pixelCount) - 1), mMaximumKept((mSlotMask + 1) / 2)
  {
    if (mSlots.size() < mSlotMask + 1) {
      mSlots.resize(mSlotMask + 1);
    }
    std::fill(mSlots.begin(), mSlots.begin() + mSlotMask + 1, 0u);
  }

  std::uint32_t SlotCount() const { return mSlotMask + 1; }

  bool IsFull() const { return mKept == mMaximumKept; }

  // search(color) gives the index of a colour not kept.
  template <typename Search>
  int Find(std::uint32_t color, Search&& search)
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
    const int bestIndex = search(color);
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

  const GifFrameColors frame =
      GatherFrameColors(previous, image, static_cast<std::uint64_t>(width) * height, scratch);
  const ColorRun run{frame.colors.colors, frame.colors.counts, frame.colors.size, frame.pixelCount};
  const RunRoom spare{frame.room[1][0], frame.room[1][1]};
  std::vector<std::uint64_t> equal;
  const int entryCount = 1 << bitDepth;
  SplitPaletteRange(run, spare, 1, entryCount, entryCount / 2, entryCount / 4, 1, forDither, palette, equal);
  // A range gets at least as many pixels as it has indices when its parent
  // had, as its share is rounded down and the other's up.
  palette.everyEntryReached = frame.pixelCount >= static_cast<std::uint64_t>(entryCount - 1);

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
  // The grid's lists take a few thousand searches to pay for themselves.
  std::optional<GifNearestEntryGrid> grid;
  if (palette.everyEntryReached && count >= kPixelsForGrid) {
    grid.emplace(palette, cacheScratch, cache.SlotCount());
  }
  const auto search = [&palette, &grid](std::uint32_t color) {
    const int r = static_cast<int>(color >> 16);
    const int g = static_cast<int>(color >> 8 & 0xFF);
    const int b = static_cast<int>(color & 0xFF);
    if (grid) {
      return grid->Find(r, g, b);
    }
    int bestIndex = 1;
    int bestDifference = kNoMatchDifference;
    FindNearestPaletteEntry(palette, r, g, b, bestIndex, bestDifference);
    return bestIndex;
  };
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
      // A frame that fills the cache holds more colours than it keeps, most
      // of them seen once: the grid answers those sooner than a probe that
      // misses.
      cachedIndex = grid && cache.IsFull() ? search(static_cast<std::uint32_t>(color))
                                           : cache.Find(static_cast<std::uint32_t>(color), search);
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

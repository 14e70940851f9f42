#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include "moonquill/graphics/implementation/gif_frame_colors.h"
#include "moonquill/graphics/implementation/gif_nearest_entry_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using mqImplementation::GifFrameColors;
using mqImplementation::GifNearestEntryGrid;
using mqImplementation::GifPaletteTree;

constexpr int kNoMatchDifference = 1000000;
constexpr std::uint64_t kPixelsForGrid = 65536;

// A run of the median cut: colours with their pixel counts. When every
// pixel was listed singly (kSingly below), each entry stands for one pixel
// and counts is neither read nor written, which halves the memory the cut
// moves at each level of a frame of noise.
struct ColorRun
{
  std::uint32_t* colors;
  std::uint32_t* counts;
  std::uint64_t size;
  std::uint64_t pixelCount;  // the sum of the counts
};

// Memory for a run: its colours and counts.
struct RunRoom
{
  std::uint32_t* colors;
  std::uint32_t* counts;

  RunRoom From(std::uint64_t offset) const { return RunRoom{colors + offset, counts + offset}; }

  template <bool kSingly>
  void Put(std::uint64_t index, std::uint32_t color, std::uint32_t count) const
  {
    colors[index] = color;
    if constexpr (!kSingly) {
      counts[index] = count;
    }
  }
};

template <bool kSingly>
std::uint32_t CountAt(ColorRun run, std::uint64_t index)
{
  if constexpr (kSingly) {
    return 1;
  } else {
    return run.counts[index];
  }
}

// How many pixels of a run have each value of red, green and blue.
struct ComponentHistograms
{
  std::uint32_t counts[3][256] = {};

  ComponentHistograms() = default;

  template <bool kSingly>
  static ComponentHistograms Of(ColorRun run)
  {
    // When every pixel is its own entry, neighbours mostly share their
    // values; counting them into two sets in turn keeps each increment from
    // waiting for the previous one.
    ComponentHistograms histograms;
    ComponentHistograms other;
    std::uint64_t i = 0;
    for (; i + 1 < run.size; i += 2) {
      histograms.Add(run.colors[i], CountAt<kSingly>(run, i));
      other.Add(run.colors[i + 1], CountAt<kSingly>(run, i + 1));
    }
    if (i < run.size) {
      histograms.Add(run.colors[i], CountAt<kSingly>(run, i));
    }
    histograms.AddAll(other);
    return histograms;
  }

  void Add(std::uint32_t color, std::uint32_t count)
  {
    counts[0][color & 0xFF] += count;
    counts[1][(color >> 8) & 0xFF] += count;
    counts[2][(color >> 16) & 0xFF] += count;
  }

  void AddAll(const ComponentHistograms& other)
  {
    for (int component = 0; component < 3; ++component) {
      for (int value = 0; value < 256; ++value) {
        counts[component][value] += other.counts[component][value];
      }
    }
  }

  // The smallest and largest value of a component; the run must not be
  // empty.
  std::uint8_t Lowest(int component) const
  {
    int value = 0;
    while (counts[component][value] == 0) {
      ++value;
    }
    return static_cast<std::uint8_t>(value);
  }

  std::uint8_t Highest(int component) const
  {
    int value = 255;
    while (counts[component][value] == 0) {
      --value;
    }
    return static_cast<std::uint8_t>(value);
  }

  // The sum of a component over the run's pixels.
  std::uint64_t Sum(int component) const
  {
    std::uint64_t sum = 0;
    for (int value = 1; value < 256; ++value) {
      sum += std::uint64_t{counts[component][value]} * static_cast<std::uint64_t>(value);
    }
    return sum;
  }

  // The component with the widest range; ties keep green, then blue.
  int WidestComponent() const
  {
    const int redRange = Highest(mqImplementation::kGifRed) - Lowest(mqImplementation::kGifRed);
    const int greenRange = Highest(mqImplementation::kGifGreen) - Lowest(mqImplementation::kGifGreen);
    const int blueRange = Highest(mqImplementation::kGifBlue) - Lowest(mqImplementation::kGifBlue);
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

// The colour of a range that holds one index, from its histograms: the
// rounded mean of its pixels, or for dithering the darkest and brightest
// corners at the two ends of the table, so that errors can be diffused
// towards either side.
void AssignLeafColor(const ComponentHistograms& histograms, std::uint64_t pixelCount, int index, bool forDither,
                     GifPaletteTree& palette)
{
  const int lastIndex = (1 << palette.bitDepth) - 1;
  std::uint8_t* channels[3] = {palette.red, palette.green, palette.blue};
  for (int component = 0; component < 3; ++component) {
    std::uint8_t value = 0;
    if (forDither && index == 1) {
      value = histograms.Lowest(component);
    } else if (forDither && index == lastIndex) {
      value = histograms.Highest(component);
    } else {
      value = static_cast<std::uint8_t>((histograms.Sum(component) + pixelCount / 2) / pixelCount);
    }
    channels[component][index] = value;
  }
}

// A run split in two by one component: lower holds the rank pixels of the
// smallest values, upper the rest, and splitValue is the smallest value of
// upper. The histograms of both halves come with them, counted while the
// entries are moved, so that no level of the cut reads its run twice.
struct RunSplit
{
  ColorRun lower;
  ColorRun upper;
  std::uint8_t splitValue;
  ComponentHistograms lowerHistograms;
  ComponentHistograms upperHistograms;
};

// Splits run by one component into target: lower from the front, upper
// ending before upperEnd. Colours equal to the split value go to lower in
// the order of their colour values until it holds rank pixels, the last of
// them with part of its count, so that the split never depends on the
// order of the pixels or on whether equal colours were counted together.
// equal is working memory.
//
// Without branches for the other colours: an entry is written to the next
// free slot of the part chosen by a conditional move, and only the cursor of
// its own part moves.
// Its counts go to its own part's histograms, neighbours to two sets in
// turn as in ComponentHistograms::Of.
template <bool kSingly>
void SplitByRank(ColorRun run, const ComponentHistograms& histograms, int component, std::uint64_t rank,
                 RunRoom target, std::uint64_t upperEnd, std::vector<std::uint64_t>& equal, RunSplit& halves)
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
  ComponentHistograms* evenSets[2] = {&halves.upperHistograms, &halves.lowerHistograms};
  ComponentHistograms oddUpper;
  ComponentHistograms oddLower;
  ComponentHistograms* oddSets[2] = {&oddUpper, &oddLower};
  const auto place = [&](std::uint64_t i, ComponentHistograms* const(&sets)[2]) {
    const std::uint32_t color = run.colors[i];
    const std::uint32_t count = CountAt<kSingly>(run, i);
    const std::uint32_t value = (color >> shift) & 0xFF;
    if (value == splitValue) {
      equal.push_back(std::uint64_t{color} << 32 | count);
      return;
    }
    const std::uint64_t toLower = value < splitValue;
    target.Put<kSingly>(toLower != 0 ? lowerEnd : upperBegin - 1, color, count);
    lowerEnd += toLower;
    upperBegin -= 1 - toLower;
    sets[toLower]->Add(color, count);
  };
  std::uint64_t i = 0;
  for (; i + 1 < run.size; i += 2) {
    place(i, evenSets);
    place(i + 1, oddSets);
  }
  if (i < run.size) {
    place(i, evenSets);
  }
  halves.lowerHistograms.AddAll(oddLower);
  halves.upperHistograms.AddAll(oddUpper);

  // Entries of one pixel each need only be parted, the lowerNeeds smallest
  // from the rest; the order within either part changes nothing.
  std::uint64_t lowerNeeds = rank - below;
  if constexpr (kSingly) {
    std::nth_element(equal.begin(), equal.begin() + static_cast<std::ptrdiff_t>(lowerNeeds), equal.end());
  } else {
    std::sort(equal.begin(), equal.end());
  }
  for (const std::uint64_t entry : equal) {
    const auto color = static_cast<std::uint32_t>(entry >> 32);
    const auto count = static_cast<std::uint32_t>(entry);
    const auto toLower = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, lowerNeeds));
    lowerNeeds -= toLower;
    if (toLower > 0) {
      target.Put<kSingly>(lowerEnd++, color, toLower);
      halves.lowerHistograms.Add(color, toLower);
    }
    if (toLower < count) {
      target.Put<kSingly>(--upperBegin, color, count - toLower);
      halves.upperHistograms.Add(color, count - toLower);
    }
  }

  halves.lower = ColorRun{target.colors, target.counts, lowerEnd, rank};
  halves.upper = ColorRun{target.colors + upperBegin, target.counts + upperBegin, upperEnd - upperBegin,
                          run.pixelCount - rank};
  halves.splitValue = static_cast<std::uint8_t>(splitValue);
}

// Assigns palette indices first to last - 1 to the pixels of run, whose
// histograms are given, splitting the run at split in proportion to the
// indices on either side. spare is a room as large as run's that the split
// is written to; the halves then use run's memory as their spare. A split
// may share one colour between the halves, so a range of k indices needs
// room for k - 1 entries more than its run holds, in both rooms: the lower
// half keeps that room behind it and the upper half is placed behind the
// lower half's.
template <bool kSingly>
void SplitPaletteRange(ColorRun run, const ComponentHistograms& histograms, RunRoom spare, int first, int last,
                       int split, int distance, int node, bool forDither, GifPaletteTree& palette,
                       std::vector<std::uint64_t>& equal)
{
  if (last <= first || run.pixelCount == 0) {
    return;
  }
  if (last == first + 1) {
    AssignLeafColor(histograms, run.pixelCount, first, forDither, palette);
    return;
  }

  const int component = histograms.WidestComponent();
  const std::uint64_t countA = static_cast<std::uint64_t>(split - first) * run.pixelCount / (last - first);
  const std::uint64_t upperEnd = run.size + static_cast<std::uint64_t>(split - first);
  RunSplit halves;
  SplitByRank<kSingly>(run, histograms, component, countA, spare, upperEnd, equal, halves);
  palette.splitComponent[node] = static_cast<std::uint8_t>(component);
  palette.splitValue[node] = halves.splitValue;

  const RunRoom runRoom{run.colors, run.counts};
  SplitPaletteRange<kSingly>(halves.lower, halves.lowerHistograms, runRoom, first, split, split - distance, distance / 2,
                    2 * node, forDither, palette, equal);
  SplitPaletteRange<kSingly>(halves.upper, halves.upperHistograms,
                    runRoom.From(static_cast<std::uint64_t>(halves.upper.colors - spare.colors)), split, last,
                    split + distance, distance / 2, 2 * node + 1, forDither, palette, equal);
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

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read and written as 32-bit words, red first");

constexpr std::uint32_t kColorMask = 0xFFFFFFu;

std::uint32_t PixelAt(const std::uint8_t* pixels, std::uint64_t index)
{
  std::uint32_t word;
  std::memcpy(&word, pixels + index * 4, 4);
  return word;
}

void PutPixel(std::uint8_t* pixels, std::uint64_t index, std::uint32_t word)
{
  std::memcpy(pixels + index * 4, &word, 4);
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
  if (frame.colors.singly) {
    SplitPaletteRange<true>(run, ComponentHistograms::Of<true>(run), spare, 1, entryCount, entryCount / 2,
                            entryCount / 4, 1, forDither, palette, equal);
  } else {
    SplitPaletteRange<false>(run, ComponentHistograms::Of<false>(run), spare, 1, entryCount, entryCount / 2,
                             entryCount / 4, 1, forDither, palette, equal);
  }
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
  // Per index the pixel written for it: its table colour and the index.
  std::uint32_t shown[256];
  for (int index = 0; index < 256; ++index) {
    shown[index] = std::uint32_t{palette.red[index]} | std::uint32_t{palette.green[index]} << 8 |
                   std::uint32_t{palette.blue[index]} << 16 | static_cast<std::uint32_t>(index) << 24;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = PixelAt(image, i);
    if (previous != nullptr) {
      const std::uint32_t kept = PixelAt(previous, i) & kColorMask;
      if (kept == (pixel & kColorMask)) {
        PutPixel(out, i, kept);
        continue;
      }
    }

    // Red in the high byte, as the search takes it.
    const int color = static_cast<int>(__builtin_bswap32(pixel) >> 8);
    if (color != cachedColor) {
      // A frame that fills the cache holds more colours than it keeps, most
      // of them seen once: the grid answers those sooner than a probe that
      // misses.
      cachedIndex = grid && cache.IsFull() ? search(static_cast<std::uint32_t>(color))
                                           : cache.Find(static_cast<std::uint32_t>(color), search);
      cachedColor = color;
    }
    PutPixel(out, i, shown[cachedIndex]);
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

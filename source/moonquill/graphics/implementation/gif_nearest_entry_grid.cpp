#include "moonquill/graphics/implementation/gif_nearest_entry_grid.h"

#include <algorithm>
#include <cstdlib>

namespace {

using mqImplementation::GifNearestEntryGrid;
using mqImplementation::GifPaletteTree;

constexpr int kCellShift = GifNearestEntryGrid::kCellShift;
constexpr int kCellSide = 1 << kCellShift;
constexpr int kNoMatchDifference = 1000000;

// The cell's smallest red, green and blue; the largest are 15 above.
void CellCorner(std::uint32_t cell, int (&lowest)[3])
{
  lowest[0] = static_cast<int>(cell >> (2 * (8 - kCellShift))) << kCellShift;
  lowest[1] = static_cast<int>(cell >> (8 - kCellShift) & (kCellSide - 1)) << kCellShift;
  lowest[2] = static_cast<int>(cell & (kCellSide - 1)) << kCellShift;
}

int ChannelOf(const GifPaletteTree& palette, int index, int channel)
{
  const std::uint8_t* channels[3] = {palette.red, palette.green, palette.blue};
  return channels[channel][index];
}

// Per entry from first to first + 15 a bit, set when the entry's distance to
// the cell from lowest is at most bound.
unsigned EntriesWithinBound(const GifPaletteTree& palette, int first, const int (&lowest)[3], int bound)
{
  const std::uint8_t* channels[3] = {palette.red, palette.green, palette.blue};
  const __m128i zero = _mm_setzero_si128();
  __m128i lowerSum = zero;
  __m128i upperSum = zero;
  for (int channel = 0; channel < 3; ++channel) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(channels[channel] + first));
    const __m128i cellLowest = _mm_set1_epi8(static_cast<char>(lowest[channel]));
    const __m128i cellHighest = _mm_set1_epi8(static_cast<char>(lowest[channel] + kCellSide - 1));
    // One of the two is 0: the distance below the cell or above it.
    const __m128i outside = _mm_or_si128(_mm_subs_epu8(cellLowest, value), _mm_subs_epu8(value, cellHighest));
    lowerSum = _mm_add_epi16(lowerSum, _mm_unpacklo_epi8(outside, zero));
    upperSum = _mm_add_epi16(upperSum, _mm_unpackhi_epi8(outside, zero));
  }
  const __m128i limit = _mm_set1_epi16(static_cast<short>(bound + 1));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_packs_epi16(_mm_cmplt_epi16(lowerSum, limit), _mm_cmplt_epi16(upperSum, limit))));
}

}  // namespace

namespace mqImplementation {

GifNearestEntryGrid::GifNearestEntryGrid(const GifPaletteTree& palette, std::vector<std::uint32_t>& memory,
                                         std::size_t offset)
    : mPalette(palette), mMemory(memory), mOffset(offset)
{
  mMemory.resize(mOffset + kCellCount);
  std::fill(mMemory.begin() + static_cast<std::ptrdiff_t>(mOffset), mMemory.end(), kUnlisted);
}

// Find for lists of more than 16 candidates, colours at the same distance
// from several, and colours 255 or more from every one.
int GifNearestEntryGrid::FindInBlocks(const std::uint8_t* blocks, std::uint32_t count, int r, int g, int b) const
{
  const std::uint32_t blockCount = (count + kBlockLanes - 1) / kBlockLanes;
  __m128i differences[256 / kBlockLanes];
  __m128i smallest = _mm_set1_epi8(static_cast<char>(kSaturated));
  for (std::uint32_t block = 0; block < blockCount; ++block) {
    differences[block] = BlockDifferences(blocks + block * kBlockWords * 4, r, g, b);
    smallest = _mm_min_epu8(smallest, differences[block]);
  }
  smallest = BroadcastMinimum(smallest);

  // Saturated sums tell the entries apart no more: then each is measured
  // again in full.
  const bool saturated = (_mm_cvtsi128_si32(smallest) & 0xFF) == kSaturated;
  int bestIndex = 0;
  int bestDifference = kNoMatchDifference;
  for (std::uint32_t block = 0; block < blockCount; ++block) {
    const std::uint8_t* entries = blocks + block * kBlockWords * 4;
    for (auto lanes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(differences[block], smallest)));
         lanes != 0; lanes &= lanes - 1) {
      const int lane = __builtin_ctz(lanes);
      const int index = entries[kIndexRow + lane];
      const int difference = saturated ? std::abs(r - entries[kRedRow + lane]) +
                                             std::abs(g - entries[kGreenRow + lane]) +
                                             std::abs(b - entries[kBlueRow + lane])
                                       : 0;
      if (index != 0 && (difference < bestDifference ||
                         (difference == bestDifference && ReachedFirst(index, bestIndex, r, g, b)))) {
        bestIndex = index;
        bestDifference = difference;
      }
    }
  }
  return bestIndex;
}

// Lists the entries whose nearest point of the cell is no farther than the
// farthest point of the cell from one entry: every other entry is farther
// from each colour of the cell than that one. Keeps and returns the cell's
// word.
std::uint32_t GifNearestEntryGrid::ListCell(std::uint32_t cell)
{
  int lowest[3];
  CellCorner(cell, lowest);
  int centreIndex = 1;
  int centreDifference = kNoMatchDifference;
  FindNearestPaletteEntry(mPalette, lowest[0] + kCellSide / 2, lowest[1] + kCellSide / 2, lowest[2] + kCellSide / 2,
                          centreIndex, centreDifference);
  int bound = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const int value = ChannelOf(mPalette, centreIndex, channel);
    bound += std::max(std::abs(value - lowest[channel]), std::abs(value - (lowest[channel] + kCellSide - 1)));
  }

  std::uint8_t candidates[256];
  std::uint32_t count = 0;
  const int entryCount = 1 << mPalette.bitDepth;
  for (int first = 0; first < entryCount; first += 16) {
    for (unsigned within = EntriesWithinBound(mPalette, first, lowest, bound); within != 0; within &= within - 1) {
      const int index = first + __builtin_ctz(within);
      if (index != 0 && index < entryCount) {
        candidates[count++] = static_cast<std::uint8_t>(index);
      }
    }
  }
  const std::uint32_t list = PutList(candidates, count);
  mMemory[mOffset + cell] = list;
  return list;
}

// Appends the blocks of a list of candidates; returns the cell's word.
std::uint32_t GifNearestEntryGrid::PutList(const std::uint8_t* candidates, std::uint32_t count)
{
  const std::size_t firstBlock = (mMemory.size() - mOffset - kCellCount) / kBlockWords;
  const std::uint32_t blockCount = (count + kBlockLanes - 1) / kBlockLanes;
  mMemory.resize(mMemory.size() + blockCount * kBlockWords);
  auto* blocks = reinterpret_cast<std::uint8_t*>(mMemory.data() + mOffset + kCellCount + firstBlock * kBlockWords);
  for (std::uint32_t i = 0; i < blockCount * kBlockLanes; ++i) {
    const int index = i < count ? candidates[i] : 0;
    std::uint8_t* block = blocks + i / kBlockLanes * kBlockWords * 4;
    const std::uint32_t lane = i % kBlockLanes;
    block[kRedRow + lane] = mPalette.red[index];
    block[kGreenRow + lane] = mPalette.green[index];
    block[kBlueRow + lane] = mPalette.blue[index];
    block[kIndexRow + lane] = static_cast<std::uint8_t>(index);
  }
  return static_cast<std::uint32_t>(firstBlock) << 8 | count;
}

// True when the tree search for (r, g, b) visits entry index before
// otherIndex: at the node where their paths part, it goes first to the
// child on the colour's side of the split.
bool GifNearestEntryGrid::ReachedFirst(int index, int otherIndex, int r, int g, int b) const
{
  const auto leaf = static_cast<std::uint32_t>(index + (1 << mPalette.bitDepth));
  const auto otherLeaf = static_cast<std::uint32_t>(otherIndex + (1 << mPalette.bitDepth));
  int partingBit = 0;
  while (leaf >> (partingBit + 1) != otherLeaf >> (partingBit + 1)) {
    ++partingBit;
  }
  const std::uint32_t node = leaf >> (partingBit + 1);
  const int color[3] = {r, g, b};
  const std::uint32_t nearChild = mPalette.splitValue[node] > color[mPalette.splitComponent[node]] ? 0 : 1;
  return (leaf >> partingBit & 1) == nearChild;
}

}  // namespace mqImplementation

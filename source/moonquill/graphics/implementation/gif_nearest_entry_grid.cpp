#include "moonquill/graphics/implementation/gif_nearest_entry_grid.h"

#include <algorithm>
#include <cstdlib>

namespace {

using mqImplementation::GifPaletteTree;

constexpr int kCellShift = 4;
constexpr int kCellSide = 1 << kCellShift;
constexpr std::uint32_t kCellCount = 1u << (3 * (8 - kCellShift));
constexpr std::uint32_t kUnlisted = 0xFFFFFFFFu;
constexpr int kNoMatchDifference = 1000000;

// A candidate is one word: its index in the low byte, then its red, green
// and blue, so that a search reads nothing else.
std::uint32_t Candidate(const GifPaletteTree& palette, int index)
{
  return static_cast<std::uint32_t>(index) | std::uint32_t{palette.red[index]} << 8 |
         std::uint32_t{palette.green[index]} << 16 | std::uint32_t{palette.blue[index]} << 24;
}

int CandidateDifference(std::uint32_t candidate, int r, int g, int b)
{
  return std::abs(r - static_cast<int>(candidate >> 8 & 0xFF)) +
         std::abs(g - static_cast<int>(candidate >> 16 & 0xFF)) + std::abs(b - static_cast<int>(candidate >> 24));
}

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

}  // namespace

namespace mqImplementation {

GifNearestEntryGrid::GifNearestEntryGrid(const GifPaletteTree& palette, std::vector<std::uint32_t>& memory,
                                         std::size_t offset)
    : mPalette(palette), mMemory(memory), mOffset(offset)
{
  mMemory.resize(mOffset + kCellCount);
  std::fill(mMemory.begin() + static_cast<std::ptrdiff_t>(mOffset), mMemory.end(), kUnlisted);
}

int GifNearestEntryGrid::Find(int r, int g, int b)
{
  const std::uint32_t cell = static_cast<std::uint32_t>(r >> kCellShift) << (2 * (8 - kCellShift)) |
                             static_cast<std::uint32_t>(g >> kCellShift) << (8 - kCellShift) |
                             static_cast<std::uint32_t>(b >> kCellShift);
  std::uint32_t list = mMemory[mOffset + cell];
  if (list == kUnlisted) {
    list = ListCell(cell);
    mMemory[mOffset + cell] = list;
  }

  const std::uint32_t* candidates = mMemory.data() + mOffset + kCellCount + (list >> 8);
  const std::uint32_t count = list & 0xFF;
  // First the smallest difference, without branches, then the entries at
  // it: mostly one, and among several the one the tree reaches first.
  int differences[256];
  int bestDifference = kNoMatchDifference;
  for (std::uint32_t i = 0; i < count; ++i) {
    differences[i] = CandidateDifference(candidates[i], r, g, b);
    bestDifference = std::min(bestDifference, differences[i]);
  }
  int bestIndex = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(candidates[i] & 0xFF);
    if (differences[i] == bestDifference && (bestIndex == 0 || ReachedFirst(index, bestIndex, r, g, b))) {
      bestIndex = index;
    }
  }
  return bestIndex;
}

// Lists the entries whose nearest point of the cell is no farther than the
// farthest point of the cell from one entry: every other entry is farther
// from each colour of the cell than that one. Returns the cell's word: the
// list's start above its length.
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

  const std::size_t start = mMemory.size() - mOffset - kCellCount;
  for (int index = 1; index < (1 << mPalette.bitDepth); ++index) {
    int nearest = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int value = ChannelOf(mPalette, index, channel);
      nearest += std::max(0, lowest[channel] - value) + std::max(0, value - (lowest[channel] + kCellSide - 1));
    }
    if (nearest <= bound) {
      mMemory.push_back(Candidate(mPalette, index));
    }
  }
  const std::size_t length = mMemory.size() - mOffset - kCellCount - start;
  return static_cast<std::uint32_t>(start) << 8 | static_cast<std::uint32_t>(length);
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

#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_NEAREST_ENTRY_GRID_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_NEAREST_ENTRY_GRID_H

// A faster road to the result of FindNearestPaletteEntry for frames with
// many colours. The colour cube is cut into 16 x 16 x 16 cells; the first
// search in a cell lists the few entries that can be nearest to any colour
// in it, and every search there compares the colour with those alone, 16 at
// a time in vector registers: in a frame of noise nearly every pixel is a
// search. Among entries equally near it picks the one the tree search
// reaches first, so the index is the very one the tree gives.
//
// That holds only for a table whose every entry got pixels
// (GifPaletteTree::everyEntryReached): an entry no pixel reached may lie on
// the wrong side of its ranges' splits, where the tree search never looks.

#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <emmintrin.h>

#include <cstdint>
#include <vector>

namespace mqImplementation {

class GifNearestEntryGrid
{
public:
  // A cell spans 2^kCellShift values of each channel.
  static constexpr int kCellShift = 4;

  // memory holds the cells' lists from offset on; it is grown as cells are
  // listed, and its earlier words are left alone. palette must outlive the
  // grid and have every entry reached.
  GifNearestEntryGrid(const GifPaletteTree& palette, std::vector<std::uint32_t>& memory, std::size_t offset);

  // The palette index FindNearestPaletteEntry gives (r, g, b). Inline, as
  // it is called for nearly every pixel of a noisy frame: mostly the cell
  // holds at most 16 candidates and one of them is nearest.
  int Find(int r, int g, int b)
  {
    const std::uint32_t list = ListOf(r, g, b);
    const std::uint8_t* blocks = Blocks(list);
    if ((list & 0xFF) > kBlockLanes) {
      return FindInBlocks(blocks, list & 0xFF, r, g, b);
    }
    const __m128i differences = BlockDifferences(blocks, r, g, b);
    const __m128i smallest = BroadcastMinimum(differences);
    const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(differences, smallest)));
    if ((lanes & (lanes - 1)) != 0 || (_mm_cvtsi128_si32(smallest) & 0xFF) == kSaturated) {
      return FindInBlocks(blocks, list & 0xFF, r, g, b);
    }
    return blocks[kIndexRow + __builtin_ctz(lanes)];
  }

private:
  // A cell's candidates are kept in blocks of 16, one vector register per
  // channel: the red, green and blue of 16 entries, then their indices. A
  // block is 16 words of the grid's memory. Lanes past the end of a list
  // have index 0, which is never a candidate.
  static constexpr std::uint32_t kBlockLanes = 16;
  static constexpr std::uint32_t kBlockWords = 16;
  static constexpr int kRedRow = 0;
  static constexpr int kGreenRow = 16;
  static constexpr int kBlueRow = 32;
  static constexpr int kIndexRow = 48;
  static constexpr std::uint32_t kCellCount = 1u << (3 * (8 - kCellShift));
  static constexpr std::uint32_t kUnlisted = 0xFFFFFFFFu;

  // Distances are summed in bytes, saturating at 255; unused lanes are 255.
  static constexpr int kSaturated = 255;

  // The cell's word: the list's first block above its length.
  std::uint32_t ListOf(int r, int g, int b)
  {
    const std::uint32_t cell = static_cast<std::uint32_t>(r >> kCellShift) << (2 * (8 - kCellShift)) |
                               static_cast<std::uint32_t>(g >> kCellShift) << (8 - kCellShift) |
                               static_cast<std::uint32_t>(b >> kCellShift);
    const std::uint32_t list = mMemory[mOffset + cell];
    return list != kUnlisted ? list : ListCell(cell);
  }

  const std::uint8_t* Blocks(std::uint32_t list) const
  {
    return reinterpret_cast<const std::uint8_t*>(mMemory.data() + mOffset + kCellCount + (list >> 8) * kBlockWords);
  }

  static __m128i Load(const std::uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

  static __m128i AbsoluteDifferences(__m128i left, __m128i right)
  {
    return _mm_or_si128(_mm_subs_epu8(left, right), _mm_subs_epu8(right, left));
  }

  // Per lane the distance of a block's entry to the colour.
  static __m128i BlockDifferences(const std::uint8_t* block, int r, int g, int b)
  {
    const __m128i red = AbsoluteDifferences(Load(block + kRedRow), _mm_set1_epi8(static_cast<char>(r)));
    const __m128i green = AbsoluteDifferences(Load(block + kGreenRow), _mm_set1_epi8(static_cast<char>(g)));
    const __m128i blue = AbsoluteDifferences(Load(block + kBlueRow), _mm_set1_epi8(static_cast<char>(b)));
    const __m128i unused = _mm_cmpeq_epi8(Load(block + kIndexRow), _mm_setzero_si128());
    return _mm_or_si128(_mm_adds_epu8(_mm_adds_epu8(red, green), blue), unused);
  }

  // The smallest byte of v in every lane.
  static __m128i BroadcastMinimum(__m128i v)
  {
    v = _mm_min_epu8(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_min_epu8(v, _mm_shuffle_epi32(v, 0xB1));
    v = _mm_min_epu8(v, _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1));
    return _mm_min_epu8(v, _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
  }

  std::uint32_t ListCell(std::uint32_t cell);
  std::uint32_t PutList(const std::uint8_t* candidates, std::uint32_t count);
  int FindInBlocks(const std::uint8_t* blocks, std::uint32_t count, int r, int g, int b) const;
  bool ReachedFirst(int index, int otherIndex, int r, int g, int b) const;

  const GifPaletteTree& mPalette;
  std::vector<std::uint32_t>& mMemory;
  const std::size_t mOffset;
};

}  // namespace mqImplementation

#endif

#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_NEAREST_ENTRY_GRID_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_NEAREST_ENTRY_GRID_H

// A faster road to the result of FindNearestPaletteEntry for frames with
// many colours. The colour cube is cut into 16 x 16 x 16 cells; the first
// search in a cell lists the few entries that can be nearest to any colour
// in it, and every search there compares the colour with those alone.
// Among entries equally near it picks the one the tree search reaches
// first, so the index is the very one the tree gives.
//
// That holds only for a table whose every entry got pixels
// (GifPaletteTree::everyEntryReached): an entry no pixel reached may lie on
// the wrong side of its ranges' splits, where the tree search never looks.

#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <cstdint>
#include <vector>

namespace mqImplementation {

class GifNearestEntryGrid
{
public:
  // memory holds the cells' lists from offset on; it is grown as cells are
  // listed, and its earlier words are left alone. palette must outlive the
  // grid and have every entry reached.
  GifNearestEntryGrid(const GifPaletteTree& palette, std::vector<std::uint32_t>& memory, std::size_t offset);

  // The palette index FindNearestPaletteEntry gives (r, g, b).
  int Find(int r, int g, int b);

private:
  std::uint32_t ListCell(std::uint32_t cell);
  bool ReachedFirst(int index, int otherIndex, int r, int g, int b) const;

  const GifPaletteTree& mPalette;
  std::vector<std::uint32_t>& mMemory;
  const std::size_t mOffset;
};

}  // namespace mqImplementation

#endif

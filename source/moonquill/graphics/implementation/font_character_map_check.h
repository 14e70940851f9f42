#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_CHARACTER_MAP_CHECK_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_CHARACTER_MAP_CHECK_H

#include "moonquill/graphics/implementation/font_table.h"

#include <string>

namespace mqImplementation {

// Checks the character map the glyph reader will use (the last Unicode
// subtable that table 'cmap' lists): its format is one the reader knows
// (0, 4, 6, 12 or 13) and every array that a look-up can reach lies inside
// the table, the reader's binary search included. Returns "" when it
// passes, else what is wrong.
std::string FindCharacterMapFault(const FontTable& cmap);

}  // namespace mqImplementation

#endif

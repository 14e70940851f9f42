#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_KERNING_CHECK_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_KERNING_CHECK_H

#include "moonquill/graphics/implementation/font_table.h"

#include <string>

namespace mqImplementation {

// Checks the classic kerning table as the glyph reader reads it: its first
// subtable, when horizontal, holds all the pairs it counts. Returns "" when
// it passes, else what is wrong.
std::string FindKernTableFault(const FontTable& kern);

// Checks what the glyph reader follows in table 'GPOS' (version 1.0): the
// lookup list, every lookup's header and, for pair adjustments, every
// subtable with its coverage, pair sets and class tables, all inside the
// table. The reader walks every pair adjustment for each pair of glyphs,
// so a table that takes more than about four million steps to walk is
// refused too. Returns "" when it passes, else what is wrong.
std::string FindPositioningFault(const FontTable& gpos);

}  // namespace mqImplementation

#endif

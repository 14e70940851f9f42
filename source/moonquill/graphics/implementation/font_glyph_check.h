#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_GLYPH_CHECK_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_GLYPH_CHECK_H

#include "moonquill/graphics/implementation/font_table.h"

#include <cstdint>
#include <string>

namespace mqImplementation {

// Checks every glyph outline the glyph reader may draw: the locations in
// table 'loca' lie inside table 'glyf' in order, and each glyph's own
// fields stay inside its location range (contour ends in order, the
// instructions, the flag runs and both coordinate arrays; for a composite
// glyph its component records). Components may nest at most 16 deep and
// never contain themselves, and a glyph with its components takes at most
// 65536 outline points and 4096 component references, which bounds the
// memory and time its drawing takes. Returns "" when all pass, else what
// is wrong.
std::string FindGlyphFault(const FontTable& glyf, const FontTable& loca, std::uint32_t glyphCount, bool longOffsets);

}  // namespace mqImplementation

#endif

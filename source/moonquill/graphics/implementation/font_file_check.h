#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_FILE_CHECK_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_FILE_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mqImplementation {

// The glyph reader trusts every offset and count inside a font file and has
// no notion of the file's size. This checks, before it is handed the bytes,
// everything it will follow: the table directory and the tables it reads,
// the em size and metrics, the character map it uses, every glyph outline
// with its components, and the kerning tables it reads. Returns "" for a
// file that passes, else what is wrong with it.
std::string FindFontFileFault(const std::uint8_t* data, std::size_t size);

}  // namespace mqImplementation

#endif

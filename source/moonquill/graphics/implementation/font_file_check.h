#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_FILE_CHECK_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_FILE_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mqImplementation {

// The glyph reader trusts the offsets inside a font file and has no notion
// of the file's size. This checks, before it is handed the bytes, that the
// table directory, the tables it reads, the metrics and every glyph
// location lie inside the file. Returns "" for a file that passes, else what
// is wrong with it.
std::string FindFontFileFault(const std::uint8_t* data, std::size_t size);

}  // namespace mqImplementation

#endif

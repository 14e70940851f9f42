// The one translation unit that compiles the stb implementations. Every other
// file includes the stb headers for their declarations only.

// Pixel sizes are 16-bit in the framework, so an image side above 65535 can
// never become a texture; stb_image refuses such an image before it
// allocates anything for it.
#define STBI_MAX_DIMENSIONS 65535
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstddef>
#include <cstdlib>

namespace {

// A glyph outline that passed the font check can still flatten into
// gigabytes of curve points (thousands of long curves in a font of a small
// em size). The glyph reader handles a refused request by drawing nothing,
// so any single request above this bound is refused; real glyphs need a
// small part of it even at large sizes.
constexpr std::size_t kLargestGlyphReaderRequest = std::size_t{64} << 20;

void* AllocateForGlyphReader(std::size_t size)
{
  return size <= kLargestGlyphReaderRequest ? std::malloc(size) : nullptr;
}

}  // namespace

// Dear ImGui packs its font atlas with stb_rect_pack's functions and the font
// reader's packing entry points. Without the real packer compiled here the
// font reader brings its own stand-in of the same names and a different
// layout, and ImGui's atlas build divides by zero inside it.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#define STBTT_malloc(size, userData) ((void)(userData), AllocateForGlyphReader(size))
#define STBTT_free(pointer, userData) ((void)(userData), std::free(pointer))
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// The one translation unit that compiles the stb implementations. Every other
// file includes the stb headers for their declarations only.

// Pixel sizes are 16-bit in the framework, so an image side above 65535 can
// never become a texture; stb_image refuses such an image before it
// allocates anything for it.
#define STBI_MAX_DIMENSIONS 65535
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// The one translation unit that compiles the stb implementations. Every other
// file includes the stb headers for their declarations only (for stb_vorbis:
// with STB_VORBIS_HEADER_ONLY defined).

#include <stb_vorbis.h>

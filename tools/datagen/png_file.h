#ifndef TOOLS_DATAGEN_PNG_FILE_H
#define TOOLS_DATAGEN_PNG_FILE_H

#include "datagen/raster.h"

#include <string>

namespace Datagen {

// The bytes of an RGBA PNG file of the image; the same image always gives
// the same bytes (no time stamp or other chunk that changes).
std::string EncodePng(const Image& image);

}  // namespace Datagen

#endif

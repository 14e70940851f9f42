#ifndef TOOLS_DATAGEN_DEFAULT_LOGO_H
#define TOOLS_DATAGEN_DEFAULT_LOGO_H

#include "datagen/raster.h"

namespace Datagen {

// The framework's logo that the default scene shows: a pale crescent moon
// with a quill across it on a deep blue disc, 256 x 256, transparent
// outside the disc.
Image DrawDefaultLogo();

}  // namespace Datagen

#endif

#ifndef TOOLS_DATAGEN_COPPERLEAF_LOGO_H
#define TOOLS_DATAGEN_COPPERLEAF_LOGO_H

#include "datagen/raster.h"

namespace Datagen {

// The studio logo that the splash scene shows at half size: a copper leaf
// with its veins inside a copper ring, "COPPERLEAF" below; 512 x 512,
// transparent around them.
Image DrawCopperleafLogo();

}  // namespace Datagen

#endif

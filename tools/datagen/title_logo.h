#ifndef TOOLS_DATAGEN_TITLE_LOGO_H
#define TOOLS_DATAGEN_TITLE_LOGO_H

#include "datagen/raster.h"

namespace Datagen {

// The title scene's logo: "DUNEHOWLER" in sand-coloured letters with a dark
// outline and shadow over a striped desert sun and dunes; 1024 x 256,
// transparent around them.
Image DrawTitleLogo();

}  // namespace Datagen

#endif

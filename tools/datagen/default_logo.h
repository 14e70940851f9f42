#ifndef TOOLS_DATAGEN_DEFAULT_LOGO_H
#define TOOLS_DATAGEN_DEFAULT_LOGO_H

#include <vector>

namespace Datagen {

// The default scene's logo: 256 x 256 pixels, 4 bytes each (R, G, B, A,
// straight alpha), rows from the top.
std::vector<unsigned char> DrawDefaultLogo();

}  // namespace Datagen

#endif

#ifndef TOOLS_DATAGEN_GAME_IMAGES_H
#define TOOLS_DATAGEN_GAME_IMAGES_H

// The PNG images the generator draws: the framework's built-in logo under
// assets/.

#include <string>

namespace Datagen {

void WriteImages(const std::string& root);

}  // namespace Datagen

#endif

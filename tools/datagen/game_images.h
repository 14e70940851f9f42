#ifndef TOOLS_DATAGEN_GAME_IMAGES_H
#define TOOLS_DATAGEN_GAME_IMAGES_H

// The PNG images: the game's two logos under data/ and the framework's
// built-in logo under assets/.

#include <string>

namespace Datagen {

void WriteImages(const std::string& root);

}  // namespace Datagen

#endif

#include "datagen/game_images.h"

#include "datagen/default_logo.h"
#include "datagen/output_file.h"
#include "datagen/png_file.h"

namespace Datagen {

void WriteImages(const std::string& root)
{
  WriteOutputFile(root + "/assets/default_logo.png", EncodePng(DrawDefaultLogo()));
}

}  // namespace Datagen

/*
 * Each image is drawn in memory, encoded as PNG and passed to WriteOutputFile, in the order
 * copperleaf logo, title logo, default logo.
 */
#include "datagen/game_images.h"

#include "datagen/copperleaf_logo.h"
#include "datagen/default_logo.h"
#include "datagen/output_file.h"
#include "datagen/png_file.h"
#include "datagen/title_logo.h"

namespace Datagen {

void WriteImages(const std::string& root)
{
  WriteOutputFile(root + "/data/copperleaf_logo_512.png", EncodePng(DrawCopperleafLogo()));
  WriteOutputFile(root + "/data/dhw_title_logo.png", EncodePng(DrawTitleLogo()));
  WriteOutputFile(root + "/assets/default_logo.png", EncodePng(DrawDefaultLogo()));
}

}  // namespace Datagen

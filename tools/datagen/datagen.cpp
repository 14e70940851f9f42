// Writes the data the project makes itself: the game's meshes, images,
// sounds and tables under data/, and the framework's logo under assets/.
// Deterministic: running it again rewrites the same bytes. Stops at the
// first file it cannot make, saying which and why, with exit status 1; no
// file is ever left half-written.
// Usage: datagen <repository root>

#include "datagen/game_audio.h"
#include "datagen/game_images.h"
#include "datagen/game_meshes.h"
#include "datagen/output_file.h"

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen <repository root>\n");
    return 2;
  }
  const std::string root = argv[1];
  try {
    Datagen::WriteOutputFile(root + "/data/runtime_configuration.json", "{}\n");
    Datagen::WriteGameAudio(root);
    Datagen::WriteGameMeshes(root);
    Datagen::WriteImages(root);
  }
  catch (const Datagen::DatagenError& error) {
    std::fprintf(stderr, "datagen: %s\n", error.what());
    return 1;
  }
  std::printf("datagen: wrote the data under %s\n", root.c_str());
  return 0;
}

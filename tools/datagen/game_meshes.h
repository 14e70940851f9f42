#ifndef TOOLS_DATAGEN_GAME_MESHES_H
#define TOOLS_DATAGEN_GAME_MESHES_H

// The game's meshes under data/meshes/: the track as a binary mesh written
// by the 3D engine itself, every other mesh as readable text.

#include <string>

namespace Datagen {

// Writes every mesh under root/data/meshes.
void WriteGameMeshes(const std::string& root);

}  // namespace Datagen

#endif

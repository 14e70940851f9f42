#ifndef TESTS_DATAGEN_GAME_DATA_FILES_H
#define TESTS_DATAGEN_GAME_DATA_FILES_H

// The committed game data as the tests read it: paths in the repository,
// meshes through the 3D engine's reader (no GL context, so kept in memory)
// and their triangles.

#include "bwk/implementation/mesh_file_reader.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace GameDataFiles {

using bwkImplementation::MeshImplementation;
using Moonquill::Math::Vector3;

// Every file the generator writes, relative to the repository's root.
inline const std::vector<std::string>& GeneratedFiles()
{
  static const std::vector<std::string> files = {
      "assets/default_logo.png",         "data/runtime_configuration.json", "data/audio/audio_events.json",
      "data/audio/engine.ogg",           "data/audio/missile.wav",          "data/audio/explosion_1.wav",
      "data/audio/explosion_2.wav",      "data/copperleaf_logo_512.png",    "data/dhw_title_logo.png",
      "data/meshes/test_track.msh",      "data/meshes/rocket.msh",          "data/meshes/test_tire.msh",
      "data/meshes/missile.msh",         "data/meshes/sphere.msh",          "data/meshes/cube.msh",
      "data/meshes/color_tile.msh",      "data/meshes/starting_stand.msh",  "data/meshes/starting_light.msh",
      "data/meshes/skybox.msh"};
  return files;
}

inline std::string RepositoryPath(const std::string& relative)
{
  return std::string(REPOSITORY_ROOT) + "/" + relative;
}

using MeshPointer = std::unique_ptr<MeshImplementation, void (*)(MeshImplementation*)>;

// The mesh data/meshes/file as the game reads it; null when it could not.
inline MeshPointer ReadGameMesh(const std::string& file)
{
  return MeshPointer(bwkImplementation::CreateMeshFromFile(RepositoryPath("data/meshes/" + file)),
                     bwkImplementation::DestroyMesh);
}

using Triangle = std::array<Vector3, 3>;

// The mesh's triangles with every position times scale.
inline std::vector<Triangle> Triangles(const MeshImplementation& mesh, float scale = 1.0f)
{
  std::vector<Triangle> triangles;
  for (std::size_t index = 0; index < mesh.mIndices.size(); index += 3) {
    Triangle triangle;
    for (int corner = 0; corner < 3; ++corner) {
      triangle[corner] = mesh.mVertices[mesh.mIndices[index + corner]].position * scale;
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

// (p2 - p0) x (p1 - p0): the side from which the corners run clockwise,
// the engine's front face.
inline Vector3 FrontNormal(const Triangle& triangle)
{
  return (triangle[2] - triangle[0]) ^ (triangle[1] - triangle[0]);
}

}  // namespace GameDataFiles

#endif

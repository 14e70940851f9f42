#include "datagen/game_meshes.h"

#include "datagen/basic_meshes.h"
#include "datagen/missile_mesh.h"
#include "datagen/output_file.h"
#include "datagen/rocket_mesh.h"
#include "datagen/skybox_mesh.h"
#include "datagen/starting_stand_mesh.h"
#include "datagen/text_mesh_writer.h"
#include "datagen/tire_mesh.h"

namespace Datagen {

namespace {

struct TextMesh
{
  const char* file;
  MeshData (*make)();
};

constexpr TextMesh kTextMeshes[] = {
    {"rocket.msh", RocketMesh},
    {"test_tire.msh", TireMesh},
    {"missile.msh", MissileMesh},
    {"sphere.msh", SphereMesh},
    {"cube.msh", CubeMesh},
    {"color_tile.msh", ColorTileMesh},
    {"starting_stand.msh", StartingStandMesh},
    {"starting_light.msh", StartingLightMesh},
    {"skybox.msh", SkyboxMesh},
};

}  // namespace

void WriteGameMeshes(const std::string& root)
{
  const std::string folder = root + "/data/meshes/";
  for (const TextMesh& mesh : kTextMeshes) {
    WriteOutputFile(folder + mesh.file, WriteTextMesh(mesh.make()));
  }
}

}  // namespace Datagen

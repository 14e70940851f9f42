/*
 * Writes each mesh listed in kTextMeshes through the text writer, one file each, then builds the
 * track and serializes it through the engine's own mesh code. BinaryMeshFile hands the vertices
 * and indices to CreateMeshFromData, ties the result to DestroyMesh with a unique_ptr, and
 * collects the SaveBinaryMesh output in a string stream.
 */
#include "datagen/game_meshes.h"

#include "datagen/basic_meshes.h"
#include "datagen/missile_mesh.h"
#include "datagen/output_file.h"
#include "datagen/rocket_mesh.h"
#include "datagen/skybox_mesh.h"
#include "datagen/starting_stand_mesh.h"
#include "datagen/text_mesh_writer.h"
#include "datagen/tire_mesh.h"
#include "datagen/track_mesh.h"

#include "bwk/implementation/mesh_creation.h"

#include <memory>
#include <sstream>

namespace Datagen {

namespace {

// One text mesh: its file name under data/meshes/ and the function that builds it.
struct TextMesh
{
  const char* file;
  MeshData (*make)();
};

// Adding an entry here is enough to have that mesh written as text.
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

// The binary file of mesh as the engine writes it: the mesh is made by the
// engine (kept in memory, as no GL context exists here) and saved.
std::string BinaryMeshFile(MeshData mesh, const std::string& path)
{
  using namespace bwkImplementation;
  // All four attribute flags, so the binary file carries positions, normals, texture coordinates
  // and colours.
  const std::uint8_t flags = kMeshPositions | kMeshNormals | kMeshTextureCoordinates | kMeshColors;
  // DestroyMesh runs when the scope ends, on the throw path too, whenever a mesh was made.
  const std::unique_ptr<MeshImplementation, void (*)(MeshImplementation*)> engineMesh(
      CreateMeshFromData(std::move(mesh.vertices), std::move(mesh.indices), flags), DestroyMesh);
  std::ostringstream bytes;
  // A null mesh and a failed save are reported the same way, naming path.
  if (!engineMesh || !engineMesh->SaveBinaryMesh(bytes)) {
    throw DatagenError("the engine could not make the binary mesh for \"" + path + "\"");
  }
  return bytes.str();
}

}  // namespace

void WriteGameMeshes(const std::string& root)
{
  const std::string folder = root + "/data/meshes/";
  for (const TextMesh& mesh : kTextMeshes) {
    // make() is called only here, so each mesh is built just before its file is written.
    WriteOutputFile(folder + mesh.file, WriteTextMesh(mesh.make()));
  }
  const std::string trackPath = folder + "test_track.msh";
  // TrackMesh gets default TrackParameters; trackPath is passed again only for the error message.
  WriteOutputFile(trackPath, BinaryMeshFile(TrackMesh(TrackParameters()), trackPath));
}

}  // namespace Datagen

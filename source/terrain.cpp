/*
 * Builds the drawn track graphic and, on request, a fresh world-space triangle set for collision.
 * Both come from the same file and the same scale-2 transform, so the two agree.
 * GetCollisionTriangles loads its own copy of the mesh and transforms every position. It then
 * checks the result with FindTrackFault before handing it out.
 */
#include "terrain.h"

#include "game_shaders.h"

#include "bwk/implementation/mesh_file_reader.h"

#include "moonquill/core/error.h"

#include <algorithm>
#include <cmath>
#include <memory>

using Moonquill::Math::Vector3;

const std::string theTrackMeshFile = "data/meshes/test_track.msh";

namespace {

struct MeshDeleter
{
  void operator()(bwkImplementation::MeshImplementation* mesh) const { bwkImplementation::DestroyMesh(mesh); }
};

bool IsFinite(const Vector3& position)
{
  return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

// The fault of an exported track that would give the car no ground or a
// broken one, or "" when it is sound.
std::string FindTrackFault(const std::vector<Vector3>& positions, const std::vector<Brasswick::VertexIndex>& indices)
{
  // Fewer than three indices cannot form even one triangle.
  if (indices.size() < 3) {
    return "it holds no triangle";
  }
  // This check runs after scaling. A coordinate of 2e38 is finite in the file but doubles to 4e38,
  // past the float maximum of about 3.4e38, and becomes infinity.
  const auto nonFinite = std::find_if_not(positions.begin(), positions.end(), IsFinite);
  if (nonFinite != positions.end()) {
    return "vertex " + std::to_string(nonFinite - positions.begin()) +
           " lies beyond the float range at twice its size";
  }
  return "";
}

}  // namespace

Terrain::Terrain() : mTransform(Moonquill::Math::Matrix4::Scaling(2, 2, 2))
{
  mGraphic.SetMesh(theTrackMeshFile);
  mGraphic.SetTransform(mTransform);
  mGraphic.SetShader(theBasicObjectShader);
}

Terrain::~Terrain() = default;

bool Terrain::GetCollisionTriangles(std::vector<Vector3>& positions,
                                    std::vector<Brasswick::VertexIndex>& indices) const
{
  // The deleter destroys the loaded mesh on every return path below, including both failure
  // returns.
  const std::unique_ptr<bwkImplementation::MeshImplementation, MeshDeleter> mesh(
      bwkImplementation::CreateMeshFromFile(theTrackMeshFile));
  if (mesh == nullptr) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqDataError: Track file \"%s\" gave no mesh; the world has no track.",
                                         theTrackMeshFile.c_str());
    return false;
  }
  mesh->CopyMeshData(&positions, nullptr, nullptr, nullptr, &indices);
  for (Vector3& position : positions) {
    position = mTransform.TransformCoordinate(position);
  }
  const std::string fault = FindTrackFault(positions, indices);
  if (!fault.empty()) {
    // Both vectors are emptied, so a caller that ignores false gets no partial ground.
    positions.clear();
    indices.clear();
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqDataError: Track file \"%s\": %s; the world has no track.",
                                         theTrackMeshFile.c_str(), fault.c_str());
    return false;
  }
  return true;
}

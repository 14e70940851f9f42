/*
 * Turns copies of a mesh's positions and indices into a Bullet BVH triangle shape that owns those
 * arrays. Create checks the indices first. The private constructor then moves the vectors into
 * TriangleMeshArrays and points a btTriangleIndexVertexArray at their storage. Only after that
 * does the btBvhTriangleMeshShape base build its tree over that view. CreateTriangleMeshShape
 * starts from a loaded mesh and returns a raw owning pointer.
 */
#include "triangle_mesh_shape.h"

#include "bwk/implementation/mesh_implementation.h"

#include "moonquill/core/error.h"

#include <algorithm>

namespace {

// The library reads whole floats and 32-bit indices with these strides.
constexpr int kVertexStride = sizeof(Moonquill::Math::Vector3);
// One triangle is three consecutive indices, so the index stride spans a whole triple.
constexpr int kIndexStride = 3 * sizeof(Brasswick::VertexIndex);
static_assert(kVertexStride == 3 * sizeof(float), "positions are packed float triples");
static_assert(sizeof(Brasswick::VertexIndex) == sizeof(int), "indices are read as int");

}  // namespace

namespace dhImplementation {

// The triangle count is the index count divided by 3, rounded down: 7 indices give 2 triangles.
// The call to front() needs at least one position, which Create's checks guarantee.
TriangleMeshArrays::TriangleMeshArrays(std::vector<Moonquill::Math::Vector3>&& positions,
                                       std::vector<Brasswick::VertexIndex>&& indices) :
  mPositions(std::move(positions)),
  mIndices(std::move(indices)),
  mTriangles(int(mIndices.size() / 3), reinterpret_cast<int*>(mIndices.data()), kIndexStride,
             int(mPositions.size()), static_cast<btScalar*>(static_cast<float*>(mPositions.front())), kVertexStride)
{
}

}  // namespace dhImplementation

TriangleMeshShape::TriangleMeshShape(std::vector<Moonquill::Math::Vector3>&& positions,
                                     std::vector<Brasswick::VertexIndex>&& indices) :
  TriangleMeshArrays(std::move(positions), std::move(indices)),
  btBvhTriangleMeshShape(&mTriangles, true, true)
{
}

std::unique_ptr<TriangleMeshShape> TriangleMeshShape::Create(std::vector<Moonquill::Math::Vector3> positions,
                                                             std::vector<Brasswick::VertexIndex> indices)
{
  const std::size_t vertexCount = positions.size();
  const bool indexOutside = std::any_of(indices.begin(), indices.end(),
                                        [vertexCount](Brasswick::VertexIndex index) { return index >= vertexCount; });
  // With at least three indices, each of which must be below positions.size(), the positions
  // cannot be empty.
  if (indices.size() < 3 || indexOutside) {
    return nullptr;
  }
  return std::unique_ptr<TriangleMeshShape>(new TriangleMeshShape(std::move(positions), std::move(indices)));
}

btBvhTriangleMeshShape* CreateTriangleMeshShape(const bwkImplementation::MeshImplementation& mesh)
{
  std::vector<Moonquill::Math::Vector3> positions;
  std::vector<Brasswick::VertexIndex> indices;
  mesh.CopyMeshData(&positions, nullptr, nullptr, nullptr, &indices);
  std::unique_ptr<TriangleMeshShape> shape = TriangleMeshShape::Create(std::move(positions), std::move(indices));
  mq_error_if(shape == nullptr, "bwkDataError: Mesh \"%s\" has no triangles to collide with.", mesh.mName.c_str());
  // On failure shape is null, so release() returns null after the report.
  return shape.release();
}

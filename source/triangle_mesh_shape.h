#ifndef DUNEHOWLER_TRIANGLE_MESH_SHAPE_H
#define DUNEHOWLER_TRIANGLE_MESH_SHAPE_H

// A static triangle-mesh collision shape that owns the positions and
// indices it collides with. The physics library reads a mesh's arrays in
// place for as long as the shape lives, so the shape keeps them itself:
// deleting the shape releases everything, and nothing else has to outlive
// it. Main thread only.

#include "bwk/mesh_vertex.h"

#include "moonquill/math/mq_vector.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bwkImplementation {
class MeshImplementation;
}

namespace dhImplementation {

// The arrays and the physics library's view of them, built before the
// shape that reads them (a base is constructed before the members and
// bases that follow it).
struct TriangleMeshArrays
{
  TriangleMeshArrays(std::vector<Moonquill::Math::Vector3>&& positions,
                     std::vector<Brasswick::VertexIndex>&& indices);

  std::vector<Moonquill::Math::Vector3> mPositions;
  std::vector<Brasswick::VertexIndex> mIndices;
  btTriangleIndexVertexArray mTriangles;
};

}  // namespace dhImplementation

class TriangleMeshShape : private dhImplementation::TriangleMeshArrays, public btBvhTriangleMeshShape
{
public:
  // Consecutive index triples are the triangles (a partial triple at the
  // end is left out). Null when there is no whole triangle or an index
  // names no position: the library cannot build its tree over no
  // triangles, and would read outside the positions.
  static std::unique_ptr<TriangleMeshShape> Create(std::vector<Moonquill::Math::Vector3> positions,
                                                   std::vector<Brasswick::VertexIndex> indices);

  std::size_t GetTriangleCount() const { return mIndices.size() / 3; }

private:
  TriangleMeshShape(std::vector<Moonquill::Math::Vector3>&& positions, std::vector<Brasswick::VertexIndex>&& indices);
};

// A shape over a copy of the mesh's positions and indices, with quantized
// bounds and its tree built; the caller owns it. A mesh without triangles
// is reported ("bwkDataError: ...", naming the mesh) and gives null.
btBvhTriangleMeshShape* CreateTriangleMeshShape(const bwkImplementation::MeshImplementation& mesh);

#endif

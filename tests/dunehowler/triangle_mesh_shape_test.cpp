// Triangle-mesh collision shapes that own the arrays the physics library
// reads in place: they outlive the mesh they were copied from, and meshes
// the library cannot build a tree over are refused.

#include "triangle_mesh_shape.h"

#include "bwk/implementation/mesh_creation.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Moonquill::Math::Vector3;

// Every triangle the shape hands out, corner by corner.
class TriangleCollector : public btTriangleCallback
{
public:
  // Checks the triangle-mesh collision shapes built for the physics library. They must keep their
  // own copies of positions and indices, so their triangles survive destruction of the mesh they
  // came from. Input with no whole triangle or with an index past the last position must be
  // refused with nullptr. TriangleCollector and CornersOf read the triangles back through
  // processAllTriangles, three corners per triangle, over a box that encloses every test mesh.
  // CreateTriangleMeshShape starts from a mesh, TriangleMeshShape::Create from raw arrays; a
  // partial triple at the end is dropped, and an empty named mesh is reported under its name.
  void processTriangle(btVector3* triangle, int, int) override
  {
    for (int corner = 0; corner < 3; ++corner) {
      corners.push_back(Vector3(triangle[corner].x(), triangle[corner].y(), triangle[corner].z()));
    }
  }

  std::vector<Vector3> corners;
};

std::vector<Vector3> CornersOf(const btBvhTriangleMeshShape& shape)
{
  TriangleCollector collector;
  // The box from -1e6 to 1e6 on every axis encloses all the test triangles, so each one reaches
  // the collector.
  shape.processAllTriangles(&collector, btVector3(-1e6f, -1e6f, -1e6f), btVector3(1e6f, 1e6f, 1e6f));
  return collector.corners;
}

TEST(TriangleMeshShape, KeepsItsTrianglesAfterTheMeshIsGone)
{
  const std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  const std::vector<Brasswick::VertexIndex> indices = {0, 2, 1, 1, 2, 3};
  bwkImplementation::MeshImplementation* mesh =
      bwkImplementation::CreateMeshFromData(&positions, nullptr, nullptr, nullptr, &indices);
  ASSERT_NE(mesh, nullptr);
  // The shape is built and then the mesh is destroyed before anything is read, so the corners
  // checked below can come only from the shape's own copies.
  const std::unique_ptr<btBvhTriangleMeshShape> shape(CreateTriangleMeshShape(*mesh));
  bwkImplementation::DestroyMesh(mesh);
  ASSERT_NE(shape, nullptr);
  const std::vector<Vector3> corners = CornersOf(*shape);
  ASSERT_EQ(corners.size(), 6u);
  for (std::size_t corner = 0; corner < corners.size(); ++corner) {
    // Corners come out in index order: corner k is the position named by index k, so corner 1 is
    // positions[2].
    EXPECT_EQ(corners[corner], positions[indices[corner]]) << "corner " << corner;
  }
}

TEST(TriangleMeshShape, RefusesMeshesWithoutAWholeTriangleOrWithAnIndexOutside)
{
  EXPECT_EQ(TriangleMeshShape::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}), nullptr) << "no triangle";
  EXPECT_EQ(TriangleMeshShape::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), nullptr) << "a partial one";
  // Index 3 is one past the last of the three positions.
  EXPECT_EQ(TriangleMeshShape::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}), nullptr) << "index outside";
  const std::unique_ptr<TriangleMeshShape> shape =
      TriangleMeshShape::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1, 0});
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetTriangleCount(), 1u) << "the partial triple at the end is left out";

  TestSupport::RecordingErrorHandler errors;
  // A freshly created mesh holds no data; it gets a name only so that the report can be matched.
  bwkImplementation::MeshImplementation* empty = bwkImplementation::CreateMesh();
  empty->mName = "data/meshes/empty.msh";
  EXPECT_EQ(CreateTriangleMeshShape(*empty), nullptr);
  bwkImplementation::DestroyMesh(empty);
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(errors.Messages()[0], "bwkDataError: Mesh \"data/meshes/empty.msh\" has no triangles to collide with.");
}

}  // namespace

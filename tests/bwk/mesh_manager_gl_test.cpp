// The mesh manager on an OpenGL 3.2 core context: binding by handle, drawing
// by handle, and the GL objects of the last reference.

#include "bwk/implementation/mesh_implementation.h"
#include "bwk/mesh_drawing_fixture.h"
#include "bwk/mesh_manager.h"

namespace {

using namespace TestSupport;
using Brasswick::InvalidMeshHandle;
using Brasswick::MeshHandle;
using Brasswick::MeshVertex;
using Brasswick::theMeshManager;

// A red quad over pixels 8..23 by 8..15, clockwise on the y-down screen.
MeshHandle RedQuad()
{
  std::vector<MeshVertex> vertices(4);
  const float corners[4][2] = {{8, 8}, {24, 8}, {24, 16}, {8, 16}};
  for (int index = 0; index < 4; ++index) {
    vertices[index].position = Moonquill::Math::Vector3(corners[index][0], corners[index][1], 0);
    vertices[index].color = kRedABGR;
  }
  return theMeshManager.CreateMeshFromData(vertices, {0, 1, 2, 0, 2, 3}, 0);
}

GLuint BoundVertexArray()
{
  GLint bound = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
  return GLuint(bound);
}

using MeshManagerDrawingTest = MeshDrawingFixture;

TEST_F(MeshManagerDrawingTest, BindsAHandleOnceUntilAnotherIsBound)
{
  // The manager remembers its binding across tests (and contexts).
  theMeshManager.BindMesh(InvalidMeshHandle());
  const MeshHandle first = RedQuad();
  const MeshHandle second = RedQuad();
  const GLuint firstArray = bwkImplementation::GetMesh(first)->mVertexArrayObject;

  theMeshManager.BindMesh(first);
  EXPECT_EQ(BoundVertexArray(), firstArray);
  // Bound behind the manager's back: binding the same handle again issues
  // no GL call, so the other binding stays.
  glBindVertexArray(0);
  theMeshManager.BindMesh(first);
  EXPECT_EQ(BoundVertexArray(), 0u);

  theMeshManager.BindMesh(second);
  EXPECT_EQ(BoundVertexArray(), bwkImplementation::GetMesh(second)->mVertexArrayObject);
  theMeshManager.BindMesh(InvalidMeshHandle());
  EXPECT_EQ(BoundVertexArray(), 0u);
  theMeshManager.DestroyMesh(first);
  theMeshManager.DestroyMesh(second);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(MeshManagerDrawingTest, DrawsByHandleUntilTheLastReferenceGoes)
{
  const MeshHandle quad = RedQuad();
  theMeshManager.CreateMeshFromHandle(quad);
  BeginMeshPass();
  theMeshManager.RenderMesh(quad);
  End2D();
  EXPECT_EQ(Pixel(16, 12), kRed);
  EXPECT_EQ(Pixel(7, 12), kBlack);

  const GLuint vertexArray = bwkImplementation::GetMesh(quad)->mVertexArrayObject;
  theMeshManager.DestroyMesh(quad);
  EXPECT_TRUE(glIsVertexArray(vertexArray));
  theMeshManager.DestroyMesh(quad);
  EXPECT_FALSE(glIsVertexArray(vertexArray));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace

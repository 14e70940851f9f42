// Meshes on an OpenGL 3.2 core context: what the upload puts on the GPU,
// what drawing covers, read back pixel by pixel, and the section tree with
// its transforms and winding.

#include "bwk/implementation/mesh_creation.h"
#include "bwk/mesh_drawing_fixture.h"

#include <cstring>
#include <memory>

namespace {

using namespace TestSupport;
using Brasswick::MeshVertex;
using Brasswick::VertexIndex;
using bwkImplementation::MeshImplementation;
using bwkImplementation::MeshSection;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

using MeshPointer = std::unique_ptr<MeshImplementation>;

// Vertices at (x, y) pixels in one colour word.
std::vector<MeshVertex> VerticesAt(const std::vector<std::pair<float, float>>& points, std::uint32_t colorABGR)
{
  std::vector<MeshVertex> vertices(points.size());
  for (std::size_t index = 0; index < points.size(); ++index) {
    vertices[index].position = Vector3(points[index].first, points[index].second, 0.0f);
    vertices[index].color = colorABGR;
  }
  return vertices;
}

// The 4 x 4 pixel square at the origin as two triangles that run clockwise
// on the y-down screen.
std::vector<std::pair<float, float>> SquareTriangles()
{
  // From (0, 0) to (4, 0) to (4, 4), with y growing downwards, each triangle runs clockwise on
  // screen.
  return {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {4, 4}, {0, 4}};
}

// Each section covers six indices, that is the two triangles of one square, from start; a parent
// of -1 marks a root.
MeshSection Section(unsigned int start, int parent, std::vector<unsigned int> children, const Matrix4& transform)
{
  MeshSection section;
  section.mStartIndex = start;
  section.mTotalIndices = 6;
  section.mParent = parent;
  section.mChildren = std::move(children);
  // Sections keep their transform transposed.
  section.mTransform = transform.GetTransposed();
  return section;
}

// A red square over vertices 0 to 5 on top, moved by parentMove, and below
// it a green one over vertices 6 to 11, moved down by 20 pixels.
MeshPointer ParentAndChild(const Matrix4& parentMove)
{
  std::vector<MeshVertex> vertices = VerticesAt(SquareTriangles(), kRedABGR);
  const std::vector<MeshVertex> green = VerticesAt(SquareTriangles(), kGreenABGR);
  vertices.insert(vertices.end(), green.begin(), green.end());
  std::vector<VertexIndex> indices(12);
  for (VertexIndex index = 0; index < 12; ++index) {
    indices[index] = index;
  }
  // The mesh is flagged as having normals, so no normals are generated for these flat squares.
  MeshPointer mesh(bwkImplementation::CreateMeshFromData(vertices, indices, bwkImplementation::kMeshNormals));
  // Section 0 is the root with section 1 as its only child; the child is listed both in the
  // parent's children and by its own parent index.
  mesh->AddSection(Section(0, -1, {1}, parentMove));
  mesh->AddSection(Section(6, 0, {}, Matrix4::Translation(0, 20, 0)));
  return mesh;
}

class MeshDrawingTest : public MeshDrawingFixture
{
protected:
  // Reads count values from the start of a buffer; the buffer is left bound to target afterwards.
  template<typename Value>
  static std::vector<Value> BufferContent(GLenum target, GLuint buffer, std::size_t count)
  {
    std::vector<Value> values(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, GLsizeiptr(count * sizeof(Value)), values.data());
    return values;
  }
};

TEST_F(MeshDrawingTest, UploadsVerticesAndIndicesAsTheyLieInMemory)
{
  std::vector<MeshVertex> vertices = VerticesAt({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0x80402010);
  vertices[3].normal = Vector3(0, 0, 1);
  vertices[3].uv = Moonquill::Math::Vector2(0.5f, 0.25f);
  MeshPointer mesh(bwkImplementation::CreateMeshFromData(vertices, {0, 1, 2, 2, 1, 3}, 15));
  // With a context present, creating the mesh uploads it at once.
  ASSERT_TRUE(mesh->mIsUploaded);

  const auto stored = BufferContent<MeshVertex>(GL_ARRAY_BUFFER, mesh->mVertexBuffer, 4);
  // The vertex buffer holds the MeshVertex array byte for byte, so its layout is the struct's
  // layout.
  EXPECT_EQ(std::memcmp(stored.data(), mesh->mVertices.data(), 4 * sizeof(MeshVertex)), 0);
  // The element array binding is part of the vertex array object's state, so it is queried only
  // after the mesh's array is bound.
  glBindVertexArray(mesh->mVertexArrayObject);
  GLint elementBuffer = 0;
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
  EXPECT_EQ(GLuint(elementBuffer), mesh->mIndexBuffer) << "the vertex array object records the index buffer";
  EXPECT_EQ(BufferContent<VertexIndex>(GL_ELEMENT_ARRAY_BUFFER, mesh->mIndexBuffer, 6),
            (std::vector<VertexIndex>{0, 1, 2, 2, 1, 3}));

  // Location, components, type, normalised, byte offset.
  const GLint layout[4][5] = {{0, 3, GL_FLOAT, GL_FALSE, 0},
                              {1, 3, GL_FLOAT, GL_FALSE, 12},
                              {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24},
                              {3, 2, GL_FLOAT, GL_FALSE, 28}};
  // The stride of 36 is 12 bytes of position, 12 of normal, 4 of colour and 8 of UV, which also
  // gives the offsets 0, 12, 24 and 28.
  for (const auto& attribute : layout) {
    const GLuint location = GLuint(attribute[0]);
    GLint enabled = 0, size = 0, type = 0, normalized = 0, stride = 0;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    void* offset = nullptr;
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    EXPECT_EQ((std::vector<GLint>{enabled, size, type, normalized, stride, GLint(reinterpret_cast<std::uintptr_t>(offset))}),
              (std::vector<GLint>{1, attribute[1], attribute[2], attribute[3], 36, attribute[4]}))
        << "attribute " << location;
  }

  const GLuint vertexArray = mesh->mVertexArrayObject;
  const GLuint vertexBuffer = mesh->mVertexBuffer;
  // ClearBuffers deletes the GL objects and resets the handles and the upload flag, while the mesh
  // object itself lives on.
  mesh->ClearBuffers();
  EXPECT_FALSE(mesh->mIsUploaded);
  EXPECT_EQ(mesh->mVertexArrayObject, 0u);
  EXPECT_FALSE(glIsVertexArray(vertexArray));
  EXPECT_FALSE(glIsBuffer(vertexBuffer));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(MeshDrawingTest, DestroyingAMeshDeletesItsGLObjects)
{
  // Held as a raw pointer because DestroyMesh is what ends this mesh.
  MeshImplementation* mesh =
      bwkImplementation::CreateMeshFromData(VerticesAt({{0, 0}, {1, 0}, {0, 1}}, kRedABGR), {0, 1, 2}, 0);
  const GLuint vertexArray = mesh->mVertexArrayObject;
  const GLuint indexBuffer = mesh->mIndexBuffer;
  ASSERT_TRUE(glIsVertexArray(vertexArray));
  bwkImplementation::DestroyMesh(mesh);
  EXPECT_FALSE(glIsVertexArray(vertexArray));
  EXPECT_FALSE(glIsBuffer(indexBuffer));
}

TEST_F(MeshDrawingTest, BlendingUploadsTheNewPositions)
{
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  MeshPointer start(bwkImplementation::CreateMeshFromData(VerticesAt({{0, 0}, {2, 0}, {0, 2}}, kRedABGR), triangle, 0));
  MeshPointer final(bwkImplementation::CreateMeshFromData(VerticesAt({{4, 0}, {6, 0}, {4, 6}}, kRedABGR), triangle, 0));
  MeshPointer output(bwkImplementation::CreateMeshFromData(VerticesAt({{0, 0}, {2, 0}, {0, 2}}, kRedABGR), triangle, 0));
  bwkImplementation::TweenMesh(output.get(), start.get(), final.get(), 0.5f);
  const auto stored = BufferContent<MeshVertex>(GL_ARRAY_BUFFER, output->mVertexBuffer, 3);
  // Vertex 2 is halfway from (0, 2) to (4, 6), that is (2, 4), and it must already be in the
  // vertex buffer.
  EXPECT_EQ(stored[2].position, Vector3(2, 4, 0));
}

// The quad covers pixels 8..23 by 8..15 when its triangles run clockwise on
// screen, and nothing when they run the other way.
TEST_F(MeshDrawingTest, CoversItsTrianglesAndIsCulledWhenWoundTheOtherWay)
{
  const std::vector<MeshVertex> quad = VerticesAt({{8, 8}, {24, 8}, {24, 16}, {8, 16}}, kRedABGR);
  MeshPointer clockwise(bwkImplementation::CreateMeshFromData(quad, {0, 1, 2, 0, 2, 3}, 0));
  // The same quad with each triangle's last two indices swapped, so it runs counter-clockwise and
  // must be culled.
  MeshPointer counterClockwise(bwkImplementation::CreateMeshFromData(quad, {0, 2, 1, 0, 3, 2}, 0));

  BeginMeshPass();
  clockwise->Render();
  End2D();
  // All four corner pixels and the centre are covered.
  for (const auto& [x, y] : {std::pair{8, 8}, {23, 8}, {8, 15}, {23, 15}, {16, 12}}) {
    EXPECT_EQ(Pixel(x, y), kRed) << x << ", " << y;
  }
  // The pixel just outside each of the left, right and top edges, and the one just below the quad,
  // stays black.
  for (const auto& [x, y] : {std::pair{7, 8}, {24, 8}, {8, 7}, {8, 16}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
  }

  BeginMeshPass();
  counterClockwise->Render();
  End2D();
  EXPECT_EQ(Pixel(16, 12), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(MeshDrawingTest, AChildSectionMovesWithItsParent)
{
  for (const float parentX : {10.0f, 30.0f}) {
    MeshPointer mesh = ParentAndChild(Matrix4::Translation(parentX, 0, 0));
    BeginMeshPass();
    mesh->Render();
    End2D();
    const int x = int(parentX);
    // The parent square sits at x..x+3 on rows 0..3. The child is moved by its own 20 down and by
    // the parent's parentX across, so it sits at x..x+3 on rows 20..23.
    EXPECT_EQ(Pixel(x, 0), kRed) << parentX;
    EXPECT_EQ(Pixel(x + 3, 3), kRed) << parentX;
    EXPECT_EQ(Pixel(x, 20), kGreen) << parentX;
    EXPECT_EQ(Pixel(x + 3, 23), kGreen) << parentX;
    EXPECT_EQ(Pixel(0, 20), kBlack) << "the child alone would be here";
    EXPECT_EQ(Pixel(x + 4, 20), kBlack) << parentX;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The 3D pass runs inside the 2D pass, whose quads run clockwise on screen:
// drawing sections must leave the front face as it was.
TEST_F(MeshDrawingTest, A2DQuadAfterASectionedMeshStillShows)
{
  MeshPointer mesh = ParentAndChild(Matrix4::Translation(10, 0, 0));
  BeginMeshPass();
  mesh->Render();
  GLint frontFace = 0;
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  // Rendering the sections puts back the clockwise front face that the 2D pass uses.
  EXPECT_EQ(frontFace, GL_CW);
  UseProgram(mBuiltInProgram);
  // A clockwise 2D quad drawn with the built-in program after the mesh; it shows only if culling
  // still treats clockwise as front.
  RenderQuad(Vector2(40, 40), Vector2(56, 56), kBlueABGR, 0, 0, 1, 1);
  End2D();
  EXPECT_EQ(Pixel(48, 48), kBlue);

  BeginMeshPass();
  // The front face is set to counter-clockwise on purpose, to check that Render restores the
  // current setting rather than a fixed one.
  glFrontFace(GL_CCW);
  mesh->Render();
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  End2D();
  EXPECT_EQ(frontFace, GL_CCW) << "whatever was current comes back";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace

// Meshes built from a caller's data without a GL context: flat normals, the
// checks of the creators, colours of the attribute-array form, blending and
// what a mesh tells about itself.

#include "bwk/implementation/mesh_creation.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;
using bwkImplementation::CreateMeshFromData;
using bwkImplementation::MeshImplementation;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

using MeshPointer = std::unique_ptr<MeshImplementation>;

// Only the positions are set; every other field keeps the value a MeshVertex starts with, so the
// colour reads back as 0 in CopyMeshData below.
std::vector<MeshVertex> VerticesAt(const std::vector<Vector3>& positions)
{
  std::vector<MeshVertex> vertices(positions.size());
  for (std::size_t index = 0; index < positions.size(); ++index) {
    vertices[index].position = positions[index];
  }
  return vertices;
}

class MeshCreationTest : public ::testing::Test
{
protected:
  TestSupport::RecordingErrorHandler mErrors;
};

// Seen from +z the first triangle runs counter-clockwise, so its normal
// faces -z, the side from which it runs clockwise; the second runs the other
// way round. Vertices 1 and 2 are shared and keep the later normal; the
// third triangle has two equal corners.
TEST_F(MeshCreationTest, GeneratesFlatNormalsFacingTheClockwiseSide)
{
  const std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {2, 2, 2}, {3, 3, 3}};
  // Only kMeshPositions is passed, so the normals are generated. For vertices 0, 1 and 2, edge one
  // is (1, 0, 0) and edge two is (0, 1, 0); their cross product (0, 0, 1) is negated to give (0,
  // 0, -1). For vertices 1, 2 and 3, the cross of (-1, 1, 0) and (4, 5, 0) has z = -9, and once
  // negated and set to unit length it gives (0, 0, 1).
  const MeshPointer mesh(CreateMeshFromData(VerticesAt(positions), {0, 1, 2, 1, 2, 3, 4, 4, 5},
                                            bwkImplementation::kMeshPositions));
  ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
  EXPECT_EQ(mesh->mVertices[0].normal, Vector3(0, 0, -1));
  EXPECT_EQ(mesh->mVertices[1].normal, Vector3(0, 0, 1));
  EXPECT_EQ(mesh->mVertices[2].normal, Vector3(0, 0, 1)) << "a shared vertex keeps the last normal";
  EXPECT_EQ(mesh->mVertices[3].normal, Vector3(0, 0, 1));
  EXPECT_EQ(mesh->mVertices[4].normal, Vector3(0, 0, 0)) << "a degenerate triangle";
  // Generating the normals adds kMeshNormals to the flags.
  EXPECT_EQ(mesh->mFlags, bwkImplementation::kMeshPositions | bwkImplementation::kMeshNormals);
  EXPECT_FALSE(mesh->mIsUploaded) << "no GL context here";
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(MeshCreationTest, KeepsGivenNormals)
{
  std::vector<MeshVertex> vertices = VerticesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  vertices[1].normal = Vector3(0, 1, 0);
  // Passing kMeshNormals keeps the given normals: vertex 0's zero normal is not filled in.
  const MeshPointer mesh(CreateMeshFromData(vertices, {0, 1, 2}, bwkImplementation::kMeshNormals));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mVertices[1].normal, Vector3(0, 1, 0));
  EXPECT_EQ(mesh->mVertices[0].normal, Vector3(0, 0, 0));
}

// Each case breaks one rule of the creators and must be reported and
// build nothing.
TEST_F(MeshCreationTest, RefusesDataThatMakesNoMesh)
{
  const std::vector<MeshVertex> three = VerticesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const std::vector<Vector3> threePositions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Vector3> twoPositions = {{0, 0, 0}, {1, 0, 0}};
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  const std::vector<VertexIndex> fourIndices = {0, 1, 2, 0};
  // The index 3 is at position 2, and with three vertices it is one past the last one; that is
  // what the report names.
  const std::vector<VertexIndex> outside = {0, 1, 3};
  const struct
  {
    const char* name;
    std::function<MeshImplementation*()> create;
    const char* report;
  } cases[] = {
      {"two vertices", [&] { return CreateMeshFromData(VerticesAt(twoPositions), triangle, 0); },
       "Expected vertex data to contain at least 3 vertices."},
      {"four indices", [&] { return CreateMeshFromData(three, fourIndices, 0); },
       "Expected face indices to contain sets of 3."},
      {"an index outside", [&] { return CreateMeshFromData(three, outside, 0); },
       "bwkExternalError: Expected face indices below the vertex count: index 2 is 3, not below the vertex count "
       "3."},
      {"no positions", [&] { return CreateMeshFromData(nullptr, nullptr, nullptr, nullptr, &triangle); },
       "Expected vertexPosition data to contain at least 3 vertices."},
      {"two positions", [&] { return CreateMeshFromData(&twoPositions, nullptr, nullptr, nullptr, &triangle); },
       "Expected vertexPosition data to contain at least 3 vertices."},
      {"no indices", [&] { return CreateMeshFromData(&threePositions, nullptr, nullptr, nullptr, nullptr); },
       "Expected faceIndices to contain sets of 3."},
      {"four face indices",
       [&] { return CreateMeshFromData(&threePositions, nullptr, nullptr, nullptr, &fourIndices); },
       "Expected faceIndices to contain sets of 3."},
      {"a face index outside", [&] { return CreateMeshFromData(&threePositions, nullptr, nullptr, nullptr, &outside); },
       "bwkExternalError: Expected face indices below the vertex count: index 2 is 3, not below the vertex count "
       "3."},
  };
  for (const auto& test : cases) {
    // The handler is cleared before each case, so each case must produce exactly its own single
    // report.
    mErrors.Clear();
    const MeshPointer mesh(test.create());
    EXPECT_EQ(mesh, nullptr) << test.name;
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.report}) << test.name;
  }
}

// A colour or UV array whose length is not the vertex count gives no mesh and no report.
TEST_F(MeshCreationTest, AttributeArraysOfAnotherLengthGiveNoMeshQuietly)
{
  const std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<std::uint32_t> twoColors = {0xFF112233, 0xFF112233};
  const std::vector<Vector2> twoUVs(2);
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  EXPECT_EQ(CreateMeshFromData(&positions, nullptr, nullptr, &twoColors, &triangle), nullptr);
  EXPECT_EQ(CreateMeshFromData(&positions, nullptr, &twoUVs, nullptr, &triangle), nullptr);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(MeshCreationTest, AttributeArraysBecomeVertices)
{
  const std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Vector3> normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  const std::vector<Vector2> uvs = {{0.25f, 0.5f}, {1, 0}, {0, 1}};
  const std::vector<std::uint32_t> colors = {0xFF112233, 0x80FF0000, 0x00000000};
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  const MeshPointer full(CreateMeshFromData(&positions, &normals, &uvs, &colors, &triangle));
  ASSERT_NE(full, nullptr);
  // With all four arrays given, every flag in use is set.
  EXPECT_EQ(full->mFlags, 15);
  std::uint8_t bytes[4];
  // The colour 0xFF112233 is given as alpha, red, green, blue, and it is stored as the bytes red,
  // green, blue, alpha in memory.
  std::memcpy(bytes, &full->mVertices[0].color, 4);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{0x11, 0x22, 0x33, 0xFF}));
  // Read as one word, alpha 0x80 with red 0xFF becomes 0x800000FF.
  EXPECT_EQ(full->mVertices[1].color, 0x800000FFu);
  EXPECT_EQ(full->mVertices[1].normal, Vector3(0, 1, 0));
  EXPECT_EQ(full->mVertices[0].uv, Vector2(0.25f, 0.5f));

  const MeshPointer bare(CreateMeshFromData(&positions, nullptr, nullptr, nullptr, &triangle));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->mFlags, bwkImplementation::kMeshPositions | bwkImplementation::kMeshNormals);
  EXPECT_EQ(bare->mVertices[2].color, 0xFFFFFFFFu) << "the default vertex colour";
  EXPECT_EQ(bare->mVertices[2].uv, Vector2(0, 0));
  // The bare mesh generates its normal from the same triangle as the first test, so it is (0, 0,
  // -1).
  EXPECT_EQ(bare->mVertices[2].normal, Vector3(0, 0, -1));
}

TEST_F(MeshCreationTest, BlendsPositionsBetweenTwoMeshes)
{
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  const MeshPointer start(CreateMeshFromData(VerticesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), triangle, 0));
  const MeshPointer final(CreateMeshFromData(VerticesAt({{0, 0, 4}, {3, 0, 0}, {0, 1, 2}}), triangle, 0));
  std::vector<MeshVertex> outputVertices = VerticesAt({{9, 9, 9}, {9, 9, 9}, {9, 9, 8}});
  outputVertices[2].normal = Vector3(0, 1, 0);
  // The output is flagged as having normals, so its own normal on vertex 2 stays as set while its
  // positions are blended.
  const MeshPointer output(CreateMeshFromData(outputVertices, triangle, bwkImplementation::kMeshNormals));
  ASSERT_TRUE(start && final && output);

  bwkImplementation::TweenMesh(output.get(), start.get(), final.get(), 0.0f);
  EXPECT_EQ(output->mVertices[1].position, Vector3(1, 0, 0));
  bwkImplementation::TweenMesh(output.get(), start.get(), final.get(), 1.0f);
  EXPECT_EQ(output->mVertices[0].position, Vector3(0, 0, 4));
  bwkImplementation::TweenMesh(output.get(), start.get(), final.get(), 0.5f);
  // Halfway from (1, 0, 0) to (3, 0, 0) is (2, 0, 0).
  EXPECT_EQ(output->mVertices[1].position, Vector3(2, 0, 0));
  EXPECT_EQ(output->mVertices[2].normal, Vector3(0, 1, 0)) << "normals stay as they were";
  EXPECT_TRUE(mErrors.Messages().empty());

  bwkImplementation::TweenMesh(output.get(), start.get(), final.get(), 1.5f);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"Expected tweenAmount to be 0 <= tweenAmount <= 1"});
  // An amount of 1.5 is reported and blends nothing, so the positions left by the 0.5 blend
  // remain.
  EXPECT_EQ(output->mVertices[1].position, Vector3(2, 0, 0));
}

TEST_F(MeshCreationTest, BlendingMeshesOfOtherSizesChangesNothing)
{
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  const MeshPointer start(CreateMeshFromData(VerticesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), triangle, 0));
  const MeshPointer bigger(
      CreateMeshFromData(VerticesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), {0, 1, 2, 1, 3, 2}, 0));
  const MeshPointer output(CreateMeshFromData(VerticesAt({{9, 9, 9}, {9, 9, 9}, {9, 9, 8}}), triangle, 0));
  // The output and start have three vertices and final has four, so final is the one named and the
  // output keeps its 9s.
  bwkImplementation::TweenMesh(output.get(), start.get(), bigger.get(), 0.5f);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"Expected output to have same number of vertices as final."});
  EXPECT_EQ(output->mVertices[0].position, Vector3(9, 9, 9));
  mErrors.Clear();
  bwkImplementation::TweenMesh(output.get(), bigger.get(), start.get(), 0.5f);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"Expected output to have same number of vertices as start."});
  EXPECT_EQ(output->mVertices[2].position, Vector3(9, 9, 8));
}

TEST_F(MeshCreationTest, CopiesItsDataOutAfterWhatIsThere)
{
  std::vector<MeshVertex> vertices = VerticesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  vertices[1].color = 0x11223344;
  vertices[2].uv = Vector2(0.5f, 0.25f);
  // Nine indices make three faces; the face 0, 0, 0 with repeated corners is still counted.
  const MeshPointer mesh(CreateMeshFromData(vertices, {0, 1, 2, 2, 1, 0, 0, 0, 0}, 0));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetFaceCount(), 3u);
  EXPECT_EQ(mesh->GetVertexCount(), 3u);

  std::vector<Vector3> positions = {{7, 7, 7}};
  std::vector<std::uint32_t> colors = {5};
  std::vector<Vector2> uvs;
  std::vector<VertexIndex> indices = {42};
  // Each array passed gets the mesh's data appended after what it already holds; the null normals
  // array is skipped.
  mesh->CopyMeshData(&positions, nullptr, &uvs, &colors, &indices);
  EXPECT_EQ(positions, (std::vector<Vector3>{{7, 7, 7}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // Colours come back as the stored words: 0 for the vertices left at the default and 0x11223344
  // as given.
  EXPECT_EQ(colors, (std::vector<std::uint32_t>{5, 0, 0x11223344, 0}));
  EXPECT_EQ(uvs.back(), Vector2(0.5f, 0.25f));
  EXPECT_EQ(indices, (std::vector<VertexIndex>{42, 0, 1, 2, 2, 1, 0, 0, 0, 0}));
}

TEST_F(MeshCreationTest, MeasuresItsBounds)
{
  const MeshPointer mesh(CreateMeshFromData(VerticesAt({{1, -2, 3}, {-4, 5, 0}, {0, 1, -6}}), {0, 1, 2}, 0));
  Vector3 minimum;
  Vector3 maximum;
  mesh->ComputeBoundingBox(&minimum, &maximum);
  EXPECT_EQ(minimum, Vector3(-4, -2, -6));
  EXPECT_EQ(maximum, Vector3(1, 5, 3));
  // The radius is the distance from the origin to the farthest vertex: (-4, 5, 0) gives 16 + 25 =
  // 41, more than 14 and 37 for the others.
  EXPECT_FLOAT_EQ(mesh->ComputeBoundingRadius(), std::sqrt(41.0f));

  const MeshPointer empty(bwkImplementation::CreateMesh());
  // A mesh with no vertices reports a radius of -1 and leaves the box outputs untouched.
  EXPECT_EQ(empty->ComputeBoundingRadius(), -1.0f);
  empty->ComputeBoundingBox(&minimum, &maximum);
  EXPECT_EQ(minimum, Vector3(-4, -2, -6)) << "left as it was";
}

}  // namespace

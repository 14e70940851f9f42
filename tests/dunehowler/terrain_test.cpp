// The track's export for the physical world: world space at the drawn
// size, the file read anew on every call.

#include "physics_fixture.h"

namespace {

using namespace TestSupport;

// Checks that Terrain turns the track mesh file into collision triangles in world space, scaled by
// its transform of 2 on every axis, and that it reads that file again on every
// GetCollisionTriangles call instead of keeping what it read first. Each test writes into its own
// TemporaryDirectory and records reports. A missing file makes the call return false, leaves both
// output vectors empty and gives exactly one report naming the file.
TEST(Terrain, ExportsTheFilesTrianglesAtTwiceTheirSize)
{
  TemporaryDirectory folder;
  RecordingErrorHandler errors;
  WriteMeshFile(theTrackMeshFile, {{1, 0, -3}, {4, 0.5f, -3}, {1, -2, 6}}, {0, 1, 2});
  const Terrain terrain;
  EXPECT_EQ(terrain.GetTransform(), Matrix4::Scaling(2, 2, 2));

  std::vector<Vector3> positions;
  std::vector<Brasswick::VertexIndex> indices;
  ASSERT_TRUE(terrain.GetCollisionTriangles(positions, indices));
  // Every position is doubled, so (4, 0.5, -3) becomes (8, 1, -6); the indices pass through
  // unchanged.
  EXPECT_EQ(positions, (std::vector<Vector3>{{2, 0, -6}, {8, 1, -6}, {2, -4, 12}}));
  EXPECT_EQ(indices, (std::vector<Brasswick::VertexIndex>{0, 1, 2}));

  // An edited file reaches the next export.
  WriteMeshFile(theTrackMeshFile, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}}, {0, 1, 2, 3, 1, 0});
  // Cleared so that the sizes checked below count only the second export.
  positions.clear();
  indices.clear();
  ASSERT_TRUE(terrain.GetCollisionTriangles(positions, indices));
  EXPECT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions[3], Vector3(10, 10, 10));
  EXPECT_EQ(indices.size(), 6u);
  EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
}

TEST(Terrain, AMissingTrackIsReportedNamingTheFile)
{
  TemporaryDirectory folder;
  RecordingErrorHandler errors;
  const Terrain terrain;
  // Drops anything the construction reported, so the single message counted below comes from the
  // export.
  errors.Clear();
  std::vector<Vector3> positions;
  std::vector<Brasswick::VertexIndex> indices;
  EXPECT_FALSE(terrain.GetCollisionTriangles(positions, indices));
  EXPECT_TRUE(positions.empty());
  EXPECT_TRUE(indices.empty());
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(errors.Messages()[0],
            "mqDataError: Track file \"data/meshes/test_track.msh\" gave no mesh; the world has no track.");
}

}  // namespace

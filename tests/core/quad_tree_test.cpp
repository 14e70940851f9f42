// The triangle quad tree: how a build splits and lists triangles, its
// queries against a brute-force test of every triangle (on a generated
// terrain and on the game's track), dense clusters that no split separates,
// the full node store, the statistics, the debug drawing and bad meshes.

#include "core/quad_tree.h"

#include "bwk/visualization.h"

#include "support/ground_meshes.h"
#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using Core::NodeIndex;
using Core::QuadTree;
using Core::QuadTreeNode;
using Core::TriangleIndex;
using Core::TriangleListIndex;
using Core::Collision::LineSegment;
using Core::Collision::Triangle;
using Moonquill::Math::Vector3;
using TestSupport::GroundMesh;
using TestSupport::RandomGroundPoints;

constexpr float kHeightTolerance = 1e-3f;

// Small level triangles facing up, one in each 5 m cell of a 20 x 20 grid
// over x and z 0 to 100, filled row by row (rows of constant z).
GroundMesh ScatteredTriangles(int count)
{
  GroundMesh mesh;
  for (int cell = 0; cell < count; ++cell) {
    const float x = float(cell % 20) * 5.0f;
    const float z = float(cell / 20) * 5.0f;
    mesh.AddTriangle({x + 1, 0, z + 1}, {x + 3, 0, z + 1}, {x + 2, 0, z + 3});
  }
  return mesh;
}

// The oracle: the first of all the mesh's triangles, in mesh order, that the
// vertical ray through (x, z) hits from above. A triangle whose ground
// outline (grown by a millimetre for rounding) misses the point is skipped
// before the exact test, which keeps 10,000 rays over 50,000 triangles fast.
class BruteForceGround
{
public:
  explicit BruteForceGround(const GroundMesh& mesh)
  {
    for (std::size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
      const Vector3& a = mesh.positions[mesh.indices[index]];
      const Vector3& b = mesh.positions[mesh.indices[index + 1]];
      const Vector3& c = mesh.positions[mesh.indices[index + 2]];
      mTriangles.emplace_back(a, b, c);
      mOutlines.push_back({std::min({a.x, b.x, c.x}) - 1e-3f, std::max({a.x, b.x, c.x}) + 1e-3f,
                           std::min({a.z, b.z, c.z}) - 1e-3f, std::max({a.z, b.z, c.z}) + 1e-3f});
    }
  }

  bool FindHeight(float x, float z, float& height) const
  {
    const LineSegment ray(Vector3(x, 10000, z), Vector3(x, -10000, z));
    for (std::size_t index = 0; index < mTriangles.size(); ++index) {
      const Outline& outline = mOutlines[index];
      Vector3 hit;
      if (x >= outline.minimumX && x <= outline.maximumX && z >= outline.minimumZ && z <= outline.maximumZ &&
          Core::Collision::IntersectSegmentTriangle(ray, mTriangles[index], hit)) {
        height = hit.y;
        return true;
      }
    }
    return false;
  }

  // The first of all the triangles, in mesh order, that the segment hits.
  bool IntersectSegment(const Vector3& start, const Vector3& end, Vector3& hitPoint) const
  {
    const LineSegment segment(start, end);
    for (const Triangle& triangle : mTriangles) {
      if (Core::Collision::IntersectSegmentTriangle(segment, triangle, hitPoint)) {
        return true;
      }
    }
    return false;
  }

private:
  struct Outline
  {
    float minimumX;
    float maximumX;
    float minimumZ;
    float maximumZ;
  };

  std::vector<Triangle> mTriangles;
  std::vector<Outline> mOutlines;
};

// Every case builds its own tree; the global tree state (nodes, lists, the
// registered triangles) is put back as the process had it.
class QuadTreeTest : public ::testing::Test
{
protected:
  QuadTreeTest() : mRegisteredTriangles(TriangleIndex::GetStore()) {}

  ~QuadTreeTest() override
  {
    mTree.reset();
    Core::ResetNodePool();
    TriangleIndex::SetStore(mRegisteredTriangles);
  }

  QuadTree& Tree() { return *mTree; }

  QuadTreeNode& Root()
  {
    const NodeIndex root = Core::GetRootNode();
    EXPECT_TRUE(root.IsValid());
    return *root;
  }

  static bool Lists(const QuadTreeNode& node, std::uint32_t triangle)
  {
    const Core::TriangleList& triangles = node.GetTriangles();
    return std::find(triangles.begin(), triangles.end(), TriangleIndex(triangle)) != triangles.end();
  }

  // Every case checks the answers of its tree with the oracle where they
  // must agree: at each point the tree finds ground exactly where the
  // oracle does, at the oracle's height.
  void ExpectGroundAsBruteForce(const GroundMesh& mesh, const std::vector<Vector3>& points, const std::string& what)
  {
    const BruteForceGround oracle(mesh);
    int mismatches = 0;
    int hits = 0;
    for (const Vector3& point : points) {
      float expected = -1;
      float actual = -1;
      const bool expectedHit = oracle.FindHeight(point.x, point.z, expected);
      const bool actualHit = Tree().GetGroundHeight(point, actual);
      hits += expectedHit ? 1 : 0;
      if (expectedHit != actualHit || (expectedHit && std::fabs(expected - actual) > kHeightTolerance)) {
        if (++mismatches <= 5) {
          ADD_FAILURE() << what << ": at (" << point.x << ", " << point.z << ") the oracle "
                        << (expectedHit ? "finds " + std::to_string(expected) : std::string("finds nothing"))
                        << ", the tree " << (actualHit ? "finds " + std::to_string(actual) : "finds nothing");
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << what;
    EXPECT_GT(hits, 0) << what << ": the points must meet the mesh";
  }

  // On a mesh that a steep segment crosses at most once, such as a fan
  // around a raised or level point, the tree's segment from 20 m above each
  // point to 20 m below, one metre on in x and z, hits where the oracle's
  // does.
  void ExpectSegmentsAsBruteForce(const GroundMesh& mesh, const std::vector<Vector3>& points, const std::string& what)
  {
    const BruteForceGround oracle(mesh);
    int mismatches = 0;
    for (const Vector3& point : points) {
      const Vector3 start(point.x, 20, point.z);
      const Vector3 end(point.x + 1, -20, point.z + 1);
      Vector3 expected;
      Vector3 actual;
      const bool expectedHit = oracle.IntersectSegment(start, end, expected);
      const bool actualHit = Tree().IntersectSegment(start, end, actual, nullptr);
      if (expectedHit != actualHit || (expectedHit && (expected - actual).Magnitude() > kHeightTolerance)) {
        if (++mismatches <= 5) {
          ADD_FAILURE() << what << ": the segment down through (" << point.x << ", " << point.z << ") "
                        << (expectedHit ? "hits" : "misses") << " the mesh, the tree "
                        << (actualHit ? "finds a hit" : "finds none") << " or another point";
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << what;
  }

  std::vector<Triangle>* const mRegisteredTriangles;
  std::unique_ptr<QuadTree> mTree = std::make_unique<QuadTree>();
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(QuadTreeTest, TwoHundredFiftyTrianglesStayOneLeafAndOneMoreSplitsTheRoot)
{
  Tree().Build(ScatteredTriangles(250).positions, ScatteredTriangles(250).indices);
  EXPECT_TRUE(Root().IsLeaf());
  EXPECT_EQ(Root().GetDepth(), 1);
  EXPECT_EQ(Root().GetTriangles().size(), 250u);

  const GroundMesh mesh = ScatteredTriangles(251);
  Tree().Build(mesh.positions, mesh.indices);
  ASSERT_FALSE(Root().IsLeaf());
  EXPECT_EQ(Root().GetDepth(), 2);
  EXPECT_EQ(Root().GetMaximumLeafCount(), 4u);
  EXPECT_EQ(Root().GetTriangles().size(), 251u) << "the root keeps every triangle";
  for (int child = 0; child < 4; ++child) {
    ASSERT_TRUE(Root().GetChild(child).IsValid());
    EXPECT_TRUE(Root().GetChild(child)->IsLeaf());
    EXPECT_LT(Root().GetChild(child)->GetTriangles().size(), 251u);
  }
  const std::size_t nodeCount = NodeIndex::GetStore()->size();
  const NodeIndex firstChild = Root().GetChild(0);
  EXPECT_TRUE(Root().Subdivide());
  EXPECT_EQ(NodeIndex::GetStore()->size(), nodeCount) << "a node with children keeps them";
  EXPECT_EQ(Root().GetChild(0), firstChild);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(QuadTreeTest, ATriangleAcrossABorderIsListedOnBothSidesAndInEveryAncestor)
{
  // The scattered triangles span x 1..98 and z 1..73, so the root spans
  // x -9..108 and z -9..83 with its middle at x 49.5, z 37. The extra
  // triangle, at height 2, crosses x 49.5 on the low-z side: children 0
  // and 3.
  GroundMesh mesh = ScatteredTriangles(300);
  const std::uint32_t crossing = 300;
  mesh.AddTriangle({40, 2, 10}, {60, 2, 10}, {50, 2, 15});
  Tree().Build(mesh.positions, mesh.indices);
  ASSERT_FALSE(Root().IsLeaf());
  ASSERT_EQ(Root().GetCenter().x, 49.5f);
  ASSERT_EQ(Root().GetCenter().z, 37.0f);

  const QuadTreeNode& lowXLowZ = *Root().GetChild(0);
  const QuadTreeNode& lowXHighZ = *Root().GetChild(1);
  const QuadTreeNode& highXHighZ = *Root().GetChild(2);
  const QuadTreeNode& highXLowZ = *Root().GetChild(3);
  EXPECT_TRUE(Lists(Root(), crossing));
  EXPECT_TRUE(Lists(lowXLowZ, crossing));
  EXPECT_TRUE(Lists(highXLowZ, crossing));
  EXPECT_FALSE(Lists(lowXHighZ, crossing));
  EXPECT_FALSE(Lists(highXHighZ, crossing));

  // The children split x and z at the middle, each of the full height,
  // which the build fits to the triangles: heights 0 to 2.
  EXPECT_EQ(lowXLowZ.GetMinimum(), Vector3(-9, 0, -9));
  EXPECT_EQ(lowXLowZ.GetMaximum(), Vector3(49.5f, 2, 37));
  EXPECT_EQ(highXHighZ.GetMinimum(), Vector3(49.5f, 0, 37));
  EXPECT_EQ(highXHighZ.GetMaximum(), Vector3(108, 0, 83));
  EXPECT_EQ(Root().GetSizeY(), 2.0f);
  EXPECT_EQ(Root().GetCenter().y, 1.0f);

  // Every triangle a child lists, its parent lists too.
  std::function<void(const QuadTreeNode&)> expectAncestorsList = [&](const QuadTreeNode& node) {
    if (node.IsLeaf()) {
      return;
    }
    for (int child = 0; child < 4; ++child) {
      for (const TriangleIndex& triangle : node.GetChild(child)->GetTriangles()) {
        EXPECT_TRUE(Lists(node, triangle.GetIndex())) << "triangle " << triangle.GetIndex();
      }
      expectAncestorsList(*node.GetChild(child));
    }
  };
  expectAncestorsList(Root());
}

TEST_F(QuadTreeTest, TheHeightSearchLooksOneMetreBeyondANode)
{
  GroundMesh mesh = ScatteredTriangles(300);
  mesh.AddTriangle({40, 2, 10}, {60, 2, 10}, {50, 2, 15});
  Tree().Build(mesh.positions, mesh.indices);
  // Child 0 ends at x 49.5; the crossing triangle covers x 44..56 at z 12.
  const QuadTreeNode& lowXLowZ = *Root().GetChild(0);
  ASSERT_TRUE(lowXLowZ.IsLeaf());
  float height = -1;
  EXPECT_TRUE(lowXLowZ.FindHeight({50.0f, 0, 12}, height)) << "0.5 m beyond";
  EXPECT_EQ(height, 2.0f);
  EXPECT_TRUE(lowXLowZ.FindHeight({50.5f, 0, 12}, height)) << "1 m beyond";
  EXPECT_FALSE(lowXLowZ.FindHeight({50.6f, 0, 12}, height)) << "1.1 m beyond";
  EXPECT_TRUE(Tree().GetGroundHeight({50.6f, 0, 12}, height)) << "the neighbour has it";
  EXPECT_EQ(height, 2.0f);
}

TEST_F(QuadTreeTest, SegmentsFindTheTrianglesTheyCrossFromAbove)
{
  const GroundMesh mesh = ScatteredTriangles(300);
  Tree().Build(mesh.positions, mesh.indices);
  // Cell 21 is x 5..10, z 5..10; its triangle (6, 0, 6), (8, 0, 6), (7, 0, 8).
  Vector3 hit;
  Triangle triangle({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  ASSERT_TRUE(Tree().IntersectSegment({7, 10000, 7}, {7, -10000, 7}, hit, &triangle));
  EXPECT_EQ(hit, Vector3(7, 0, 7));
  EXPECT_EQ(triangle.a, Vector3(6, 0, 6));
  EXPECT_EQ(triangle.c, Vector3(7, 0, 8));
  EXPECT_TRUE(Tree().IntersectSegment({7, 1, 7}, {7.5f, -1, 7}, hit, nullptr));
  EXPECT_EQ(hit, Vector3(7.25f, 0, 7));
  EXPECT_FALSE(Tree().IntersectSegment({7, -10000, 7}, {7, 10000, 7}, hit, nullptr)) << "from below";
  EXPECT_FALSE(Tree().IntersectSegment({-20, 0, 7}, {120, 0, 7}, hit, nullptr)) << "along the plane";
  EXPECT_FALSE(Tree().IntersectSegment({-20, 0.5f, 7}, {120, 0.5f, 7}, hit, nullptr)) << "above the plane";
  EXPECT_FALSE(Tree().IntersectSegment({9, 10000, 7}, {9, -10000, 7}, hit, nullptr)) << "between triangles";

  float height = -1;
  EXPECT_TRUE(Tree().GetGroundHeight({7, 0, 7}, height));
  EXPECT_EQ(height, 0.0f);
  EXPECT_FALSE(Tree().GetGroundHeight({9, 0, 7}, height));
}

TEST_F(QuadTreeTest, GroundHeightsEqualABruteForceTestOfEveryTriangle)
{
  // 158 x 158 cells: 49,928 triangles; points up to 20 m beyond the edges.
  const GroundMesh terrain = TestSupport::RollingTerrain(158, 158);
  Tree().Build(terrain.positions, terrain.indices);
  EXPECT_TRUE(Root().Validate());
  ExpectGroundAsBruteForce(terrain, RandomGroundPoints(terrain, 20.0f, 10000), "terrain");

  const GroundMesh track = TestSupport::LoadGroundMesh(DUNEHOWLER_SOURCE_DIR "/data/meshes/test_track.msh");
  ASSERT_EQ(track.indices.size(), 16792u * 3);
  Tree().Build(track.positions, track.indices);
  EXPECT_TRUE(Root().Validate());
  ExpectGroundAsBruteForce(track, RandomGroundPoints(track, 5.0f, 4000), "track");
  // The car starts on level ground at the origin.
  float height = -1;
  EXPECT_TRUE(Tree().GetGroundHeight({0, 0, 0}, height));
  EXPECT_NEAR(height, 0.0f, kHeightTolerance);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(QuadTreeTest, ANodeInsideOneLargeTriangleListsIt)
{
  // One triangle of 2 km facing up at height 3, over x + z < 0, and 400
  // small ones facing down in a 10 m square inside it, which the ground
  // search never meets but which split the tree around them: the nodes
  // beside that square lie wholly inside the large triangle, touching none
  // of its corners or edges.
  GroundMesh mesh;
  mesh.AddTriangle({-1000, 3, -1000}, {1000, 3, -1000}, {-1000, 3, 1000});
  for (int cell = 0; cell < 400; ++cell) {
    const float x = -500.0f + float(cell % 20) * 0.5f;
    const float z = -500.0f + float(cell / 20) * 0.5f;
    mesh.AddTriangle({x, 0, z}, {x + 0.2f, 0, z + 0.4f}, {x + 0.4f, 0, z});
  }
  Tree().Build(mesh.positions, mesh.indices);
  ASSERT_GT(NodeIndex::GetStore()->size(), 20u);
  ExpectGroundAsBruteForce(mesh, RandomGroundPoints(mesh, 0.0f, 2000), "a triangle over small ones");
}

TEST_F(QuadTreeTest, DenseClustersThatNoSplitSeparatesBuildAndAnswer)
{
  struct ClusterCase
  {
    const char* name;
    std::function<GroundMesh()> make;
  };
  // 300 triangles around one point, raised in the middle like a flat cone
  // or level with the rim. The node holding that point keeps every triangle
  // at every split while its neighbours get fewer.
  const auto fan = [](float centerX, float centerZ, float stretch, float height = 2) {
    GroundMesh mesh;
    const Vector3 top(centerX, height, centerZ);
    const auto rim = [&](int step) {
      const float angle = float(step) * 6.2831853f / 300.0f;
      const float radius = 10.0f + stretch * std::cos(angle);
      return Vector3(centerX + radius * std::cos(angle), 0, centerZ + radius * std::sin(angle));
    };
    for (int step = 0; step < 300; ++step) {
      mesh.AddTriangle(top, rim(step), rim(step + 1));
    }
    return mesh;
  };
  const ClusterCase cases[] = {
      {"a fan around the middle", [&] { return fan(0, 0, 0); }},
      {"a fan around a point off the middle", [&] { return fan(3, -7, 6); }},
      {"a fan around a point just off the middle", [&] { return fan(0.1f, 0, 6); }},
      {"a fan around a point off the middle in x", [&] { return fan(-4.5f, 0, 6); }},
      {"a level fan around a point just off the middle", [&] { return fan(0.1f, 0, 0, 0); }},
      {"a level fan around a point off the middle", [&] { return fan(-2.2f, 5.1f, 0, 0); }},
      {"300 copies of one triangle",
       [] {
         GroundMesh mesh;
         for (int copy = 0; copy < 300; ++copy) {
           mesh.AddTriangle({0, 1, 0}, {10, 1, 0}, {10, 1, 10});
         }
         return mesh;
       }},
      {"300 needles standing on one point",
       [] {
         GroundMesh mesh;
         for (int needle = 0; needle < 300; ++needle) {
           mesh.AddTriangle({3, 0, -7}, {3, 1, -7}, {3, float(needle % 7) + 2, -7});
         }
         mesh.AddTriangle({-10, 0, -10}, {10, 0, -10}, {0, 0, 10});
         return mesh;
       }},
      {"300 triangles larger than any node",
       [] {
         GroundMesh mesh;
         for (int layer = 0; layer < 300; ++layer) {
           const float offset = float(layer) * 0.01f;
           mesh.AddTriangle({-100 - offset, 0, -100}, {100, 0, -100 - offset}, {0, 1, 100 + offset});
         }
         return mesh;
       }},
  };
  for (const ClusterCase& test : cases) {
    const GroundMesh mesh = test.make();
    Tree().Build(mesh.positions, mesh.indices);
    EXPECT_TRUE(mErrors.Messages().empty()) << test.name << ": " << mErrors.AllMessages();
    EXPECT_LT(Core::NodeIndex::GetStore()->size(), 200u) << test.name;
    EXPECT_TRUE(Root().Validate()) << test.name;
    ExpectGroundAsBruteForce(mesh, RandomGroundPoints(mesh, 1.0f, 500), test.name);
    ExpectSegmentsAsBruteForce(mesh, RandomGroundPoints(mesh, 1.0f, 500), test.name);
    mErrors.Clear();
  }
}

TEST_F(QuadTreeTest, AFullNodeStoreEndsTheSplittingWithATreeThatAnswers)
{
  const GroundMesh mesh = ScatteredTriangles(300);
  Tree().Build(mesh.positions, mesh.indices);
  const std::vector<QuadTreeNode>& nodes = *Core::NodeIndex::GetStore();
  const QuadTreeNode* const firstNode = nodes.data();

  // Splitting to 1 cm would take some 10^8 nodes.
  EXPECT_FALSE(Root().SplitBySize(0.01f));
  ASSERT_EQ(mErrors.Messages().size(), 1u) << mErrors.AllMessages();
  EXPECT_EQ(mErrors.Messages()[0], "Attempting to add a QuadTree node when all nodes have been used already.");
  EXPECT_LE(nodes.size(), Core::kMaximumNodeCount);
  EXPECT_GT(nodes.size(), Core::kMaximumNodeCount - 4);
  EXPECT_EQ(nodes.data(), firstNode) << "no node moved";

  EXPECT_TRUE(Root().Validate());
  ExpectGroundAsBruteForce(mesh, RandomGroundPoints(mesh, 1.0f, 2000), "after the store ran out");

  // Filled to the last node, the store takes no more.
  while (nodes.size() < Core::kMaximumNodeCount) {
    ASSERT_TRUE(Core::CreateNode({0, 0, 0}, {1, 1, 1}).IsValid());
  }
  EXPECT_FALSE(Core::CreateNode({0, 0, 0}, {1, 1, 1}).IsValid());
  EXPECT_EQ(mErrors.Messages().size(), 2u);
  EXPECT_EQ(nodes.size(), Core::kMaximumNodeCount);
  EXPECT_EQ(nodes.data(), firstNode);
}

TEST_F(QuadTreeTest, RebuildsStartTheTriangleListsAfresh)
{
  const GroundMesh terrain = TestSupport::RollingTerrain(40, 40);
  Tree().Build(terrain.positions, terrain.indices);
  const std::size_t listCount = TriangleListIndex::GetStore()->size();
  const std::size_t nodeCount = NodeIndex::GetStore()->size();
  ASSERT_GT(nodeCount, 1u);
  for (int build = 0; build < 100; ++build) {
    Tree().Build(terrain.positions, terrain.indices);
  }
  EXPECT_EQ(TriangleListIndex::GetStore()->size(), listCount);
  EXPECT_EQ(NodeIndex::GetStore()->size(), nodeCount);
  EXPECT_TRUE((*TriangleListIndex::GetStore())[0].empty()) << "list 0 stays the empty dummy";
  EXPECT_TRUE(Root().Validate());
}

TEST_F(QuadTreeTest, OnlyTheTreeWhoseTrianglesAreRegisteredAnswers)
{
  const GroundMesh mesh = ScatteredTriangles(300);
  Tree().Build(mesh.positions, mesh.indices);
  float height = -1;
  ASSERT_TRUE(Tree().GetGroundHeight({7, 0, 7}, height));

  // A second tree registers its own, empty, triangles: the nodes' indices
  // no longer point at anything, the first tree stops answering, and
  // validating finds and clears the dangling indices.
  auto other = std::make_unique<QuadTree>();
  EXPECT_EQ(TriangleIndex::GetStore(), &other->GetTriangles());
  EXPECT_FALSE(Tree().GetGroundHeight({7, 0, 7}, height));
  EXPECT_FALSE(other->GetGroundHeight({7, 0, 7}, height));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Root().Validate());
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("invalid triangle: 299\n"), std::string::npos) << output;
  for (const TriangleIndex& triangle : Root().GetTriangles()) {
    EXPECT_EQ(triangle.GetIndex(), TriangleIndex::kInvalidIndex);
  }

  // Destroyed, it withdraws its triangles; a build registers the builder's.
  other.reset();
  EXPECT_EQ(TriangleIndex::GetStore(), nullptr);
  Tree().Build(mesh.positions, mesh.indices);
  EXPECT_EQ(TriangleIndex::GetStore(), &Tree().GetTriangles());
  {
    QuadTree unbuilt;
    Tree().Build(mesh.positions, mesh.indices);
  }
  EXPECT_EQ(TriangleIndex::GetStore(), &Tree().GetTriangles()) << "a tree not registered leaves the registration";
  EXPECT_TRUE(Tree().GetGroundHeight({7, 0, 7}, height));
}

TEST_F(QuadTreeTest, BadMeshesAreReportedAndLeaveAnEmptyTree)
{
  struct BadMeshCase
  {
    const char* name;
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    const char* report;
  };
  const BadMeshCase cases[] = {
      {"no positions", {}, {0, 1, 2}, "QuadTree: cannot build from a mesh without positions (3 indices)."},
      {"no positions and no faces", {}, {}, "QuadTree: cannot build from a mesh without positions (0 indices)."},
      {"an index beyond the positions",
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}},
       {0, 1, 2, 2, 1, 3},
       "QuadTree: face 1 has the index 3, beyond the 3 positions; the tree stays empty."},
  };
  const GroundMesh good = ScatteredTriangles(10);
  for (const BadMeshCase& test : cases) {
    Tree().Build(good.positions, good.indices);
    Tree().Build(test.positions, test.indices);
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.report}) << test.name;
    EXPECT_FALSE(Core::GetRootNode().IsValid()) << test.name;
    EXPECT_TRUE(Tree().GetTriangles().empty()) << test.name;
    float height = -1;
    Vector3 hit;
    EXPECT_FALSE(Tree().GetGroundHeight({2, 0, 2}, height)) << test.name;
    EXPECT_FALSE(Tree().IntersectSegment({2, 1, 2}, {2, -1, 2}, hit, nullptr)) << test.name;
    mErrors.Clear();
  }

  // Indices beyond the last whole face are reported and left out.
  GroundMesh ragged = ScatteredTriangles(10);
  ragged.indices.insert(ragged.indices.end(), {0, 1});
  Tree().Build(ragged.positions, ragged.indices);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"Expected to have 3 indices per face."});
  EXPECT_EQ(Tree().GetTriangles().size(), 10u);
  float height = -1;
  EXPECT_TRUE(Tree().GetGroundHeight({2, 0, 2}, height));
}

TEST_F(QuadTreeTest, ATreeNeverBuiltAnswersNothing)
{
  Core::ResetNodePool();
  float height = -1;
  Vector3 hit;
  EXPECT_FALSE(Core::GetRootNode().IsValid());
  EXPECT_FALSE(Tree().GetGroundHeight({0, 0, 0}, height));
  EXPECT_FALSE(Tree().IntersectSegment({0, 1, 0}, {0, -1, 0}, hit, nullptr));
  EXPECT_FALSE(Core::theQuadTree.GetGroundHeight({0, 0, 0}, height));
}

TEST_F(QuadTreeTest, StatisticsOfAOneLeafTreeShowOneCountEverywhere)
{
  const GroundMesh mesh = ScatteredTriangles(10);
  Tree().Build(mesh.positions, mesh.indices);
  testing::internal::CaptureStdout();
  Root().PrintStatistics();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "QuadTree statistics:\n"
            "\tTree depth: 1\n"
            "\tLeaf nodes: 1\n"
            "\tRootNode Triangle Count: 10\n"
            "\tNum nodes in tree: 1\n"
            "\ttotalTriangles: 10\n"
            "\taverageTriangles: 10.00\n"
            "\tminumum/maximum: 10 / 10\n\n");

  int total = 0;
  int minimum = 1000;
  int maximum = 0;
  int leafCount = 0;
  const GroundMesh more = ScatteredTriangles(300);
  Tree().Build(more.positions, more.indices);
  Root().GatherLeafStatistics(total, minimum, maximum, leafCount);
  EXPECT_EQ(leafCount, 4);
  EXPECT_GE(total, 300) << "a triangle in two leaves counts twice";
  EXPECT_LE(minimum, maximum);
  EXPECT_LE(maximum, 250);
}

TEST_F(QuadTreeTest, DebugDrawingOutlinesEveryLeafOnTheGround)
{
  const GroundMesh mesh = ScatteredTriangles(300);
  Tree().Build(mesh.positions, mesh.indices);
  Brasswick::Visualization visualization;
  Root().DebugDraw(visualization);
  const std::vector<Brasswick::MeshVertex>& lines = visualization.GetPersistentShapes().mLines;
  ASSERT_EQ(lines.size(), 4u * 4 * 2) << "four lines a leaf, two points a line";
  EXPECT_TRUE(visualization.GetTemporaryShapes().mLines.empty());
  // Child 0 spans x -9..49.5 and z -9..37; its outline starts at its
  // minimum corner and runs along z first.
  EXPECT_EQ(lines[0].position, Vector3(-9, 0, -9));
  EXPECT_EQ(lines[1].position, Vector3(-9, 0, 37));
  EXPECT_EQ(lines[3].position, Vector3(49.5f, 0, 37));
  EXPECT_EQ(lines[7].position, Vector3(-9, 0, -9));
  for (const Brasswick::MeshVertex& vertex : lines) {
    EXPECT_EQ(vertex.position.y, 0.0f);
    EXPECT_EQ(vertex.color, 0xFFFF00FFu) << "opaque magenta";
  }
}

}  // namespace

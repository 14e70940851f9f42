// How fast the triangle quad tree builds and answers ground heights, over
// the game's track (data/meshes/test_track.msh, 16,792 triangles) and a
// generated rolling terrain of 49,928 triangles. Builds count triangles per
// second; queries count ground heights per second at the same random points
// in the mesh's ground outline. The peer in the same run: the brute-force
// answer, every triangle tested in mesh order until the first hit. Goals:
// a build under 100 ms and queries at least 100 times faster than the peer.

#include "core/quad_tree.h"

#include "support/ground_meshes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using Core::Collision::LineSegment;
using Core::Collision::Triangle;
using Moonquill::Math::Vector3;
using TestSupport::GroundMesh;

// Argument 0: the track; 1: the generated terrain. Made once.
const GroundMesh& MeshOf(std::int64_t which)
{
  static const GroundMesh track = TestSupport::LoadGroundMesh(DUNEHOWLER_SOURCE_DIR "/data/meshes/test_track.msh");
  static const GroundMesh terrain = TestSupport::RollingTerrain(158, 158);
  return which == 0 ? track : terrain;
}

// The points of one run, within the mesh's ground outline.
std::vector<Vector3> QueryPoints(const GroundMesh& mesh)
{
  return TestSupport::RandomGroundPoints(mesh, 0.0f, 4096);
}

bool SkipWithoutMesh(benchmark::State& state, const GroundMesh& mesh)
{
  if (mesh.indices.empty()) {
    state.SkipWithError("the mesh did not load");
    return true;
  }
  return false;
}

void BM_BuildQuadTree(benchmark::State& state)
{
  const GroundMesh& mesh = MeshOf(state.range(0));
  if (SkipWithoutMesh(state, mesh)) {
    return;
  }
  Core::QuadTree tree;
  for (auto _ : state) {
    tree.Build(mesh.positions, mesh.indices);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(mesh.indices.size() / 3));
  state.counters["nodes"] = double(Core::NodeIndex::GetStore()->size());
  state.counters["depth"] = double(Core::GetRootNode()->GetDepth());
}
BENCHMARK(BM_BuildQuadTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GroundHeightQuadTree(benchmark::State& state)
{
  const GroundMesh& mesh = MeshOf(state.range(0));
  if (SkipWithoutMesh(state, mesh)) {
    return;
  }
  Core::QuadTree tree;
  tree.Build(mesh.positions, mesh.indices);
  const std::vector<Vector3> points = QueryPoints(mesh);
  std::size_t next = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    float height = 0.0f;
    hits += tree.GetGroundHeight(points[next], height) ? 1 : 0;
    benchmark::DoNotOptimize(height);
    next = (next + 1) % points.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_GroundHeightQuadTree)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The peer: the same vertical ray against every triangle in mesh order.
void BM_GroundHeightBruteForce(benchmark::State& state)
{
  const GroundMesh& mesh = MeshOf(state.range(0));
  if (SkipWithoutMesh(state, mesh)) {
    return;
  }
  std::vector<Triangle> triangles;
  for (std::size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
    triangles.emplace_back(mesh.positions[mesh.indices[index]], mesh.positions[mesh.indices[index + 1]],
                           mesh.positions[mesh.indices[index + 2]]);
  }
  const std::vector<Vector3> points = QueryPoints(mesh);
  std::size_t next = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    const Vector3& point = points[next];
    const LineSegment ray(Vector3(point.x, 10000.0f, point.z), Vector3(point.x, -10000.0f, point.z));
    Vector3 hit;
    const auto found = std::find_if(triangles.begin(), triangles.end(), [&](const Triangle& triangle) {
      return Core::Collision::IntersectSegmentTriangle(ray, triangle, hit);
    });
    hits += found != triangles.end() ? 1 : 0;
    benchmark::DoNotOptimize(hit);
    next = (next + 1) % points.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_GroundHeightBruteForce)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

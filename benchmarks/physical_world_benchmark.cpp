// The physical world on the game's own track (data/meshes/test_track.msh,
// read from the source folder): one step at full throttle, in microseconds,
// and one creation (the track file read, its tree built, the car made) with
// the destruction that goes with it, in milliseconds. Goals: a step well
// under 100 µs, a creation under 100 ms, since "Reset World" rebuilds
// inside one frame.
//
// Peers in the same run: a bare step of the library with the same track and
// one box resting on it (what a step costs before the car's vehicle and
// its two extra updates), and the track's collision tree built alone from
// triangles already in memory (what a creation costs before the file
// read). The ratios are printed at the end.

#include "peer_ratio.h"

#include "bullet_physical_world.h"
#include "physical_rocket_car_interface.h"
#include "terrain.h"
#include "triangle_mesh_shape.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game reads its data relative to the working folder.
struct InSourceFolder
{
  InSourceFolder() { std::filesystem::current_path(DUNEHOWLER_SOURCE_DIR); }
};
const InSourceFolder sInSourceFolder;

struct TrackTriangles
{
  TrackTriangles()
  {
    const Terrain terrain;
    terrain.GetCollisionTriangles(positions, indices);
  }

  std::vector<Moonquill::Math::Vector3> positions;
  std::vector<Brasswick::VertexIndex> indices;
};

void WorldStep(benchmark::State& state)
{
  const Terrain terrain;
  thePhysicalWorld->Create(terrain);
  PhysicalRocketCarInterface& car = thePhysicalWorld->GetRocketCar(0);
  for (int step = 0; step < 200; ++step) {
    thePhysicalWorld->Simulate();
  }
  car.SetEngineForce(1000);
  int steps = 0;
  for (auto _ : state) {
    thePhysicalWorld->Simulate();
    // Back to the start before the car leaves the track.
    if (++steps == 1000) {
      state.PauseTiming();
      thePhysicalWorld->Destroy();
      thePhysicalWorld->Create(terrain);
      car.SetEngineForce(1000);
      steps = 0;
      state.ResumeTiming();
    }
  }
  thePhysicalWorld->Destroy();
}

void BareLibraryStep(benchmark::State& state)
{
  TrackTriangles track;
  std::unique_ptr<TriangleMeshShape> trackShape =
      TriangleMeshShape::Create(std::move(track.positions), std::move(track.indices));
  btDbvtBroadphase broadphase;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  btRigidBody trackBody(0.0f, nullptr, trackShape.get());
  world.addRigidBody(&trackBody);
  btBoxShape boxShape(btVector3(0.7f, 0.3f, 1.0f));
  btVector3 inertia(0, 0, 0);
  boxShape.calculateLocalInertia(900.0f, inertia);
  btRigidBody box(900.0f, nullptr, &boxShape, inertia);
  box.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
  box.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&box);
  for (auto _ : state) {
    world.stepSimulation(0.01f, 2, 0.01f);
  }
  world.removeRigidBody(&box);
  world.removeRigidBody(&trackBody);
}

void WorldCreate(benchmark::State& state)
{
  const Terrain terrain;
  for (auto _ : state) {
    thePhysicalWorld->Create(terrain);
    thePhysicalWorld->Destroy();
  }
}

void TrackTreeAlone(benchmark::State& state)
{
  const TrackTriangles track;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TriangleMeshShape::Create(track.positions, track.indices));
  }
  state.counters["triangles"] = double(track.indices.size() / 3);
}

BENCHMARK(WorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLibraryStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldCreate)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackTreeAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  // The steps compare processor time: the machines these run on are shared.
  return DuneHowlerBenchmarks::RunWithPeerRatios(argc, argv,
                                                 {{"WorldStep", "BareLibraryStep"}, {"WorldCreate", "TrackTreeAlone"}});
}

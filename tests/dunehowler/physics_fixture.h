#ifndef TESTS_DUNEHOWLER_PHYSICS_FIXTURE_H
#define TESTS_DUNEHOWLER_PHYSICS_FIXTURE_H

// A temporary working folder with a small track of its own in
// data/meshes/test_track.msh, the terrain read from it, and the physical
// world destroyed and the tuning put back after each case. Reports are
// recorded, not shown.
//
// The track, in world metres (the file holds half of each): a level area
// x -40..40, z -60..40 at y = 0, and east of it a 30-degree slope rising
// towards +X from x = 40 to x = 60.

#include "bullet_conversions.h"
#include "bullet_physical_world.h"
#include "car_physical_parameters.h"
#include "physical_rocket_car_interface.h"
#include "terrain.h"

#include "bwk/implementation/mesh_creation.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace TestSupport {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// Writes the positions and triangles as a binary mesh file; edit, when
// given, changes the mesh before it is written (to break it on purpose).
inline void WriteMeshFile(const std::string& path, const std::vector<Vector3>& positions,
                          const std::vector<Brasswick::VertexIndex>& indices,
                          void (*edit)(bwkImplementation::MeshImplementation&) = nullptr)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::unique_ptr<bwkImplementation::MeshImplementation, void (*)(bwkImplementation::MeshImplementation*)> mesh(
      bwkImplementation::CreateMeshFromData(&positions, nullptr, nullptr, nullptr, &indices),
      bwkImplementation::DestroyMesh);
  ASSERT_NE(mesh, nullptr);
  if (edit != nullptr) {
    edit(*mesh);
  }
  ASSERT_TRUE(mesh->SaveBinaryMesh(path));
}

// The level area and the slope, in file units (half a world metre).
inline void WriteTestTrack(void (*edit)(bwkImplementation::MeshImplementation&) = nullptr)
{
  const float rise = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
  const std::vector<Vector3> positions = {
      {-20, 0, -30}, {20, 0, -30}, {20, 0, 20}, {-20, 0, 20},
      {20, 0, -30}, {30, rise, -30}, {30, rise, 20}, {20, 0, 20},
  };
  // Clockwise seen from above.
  const std::vector<Brasswick::VertexIndex> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  WriteMeshFile(theTrackMeshFile, positions, indices, edit);
}

class PhysicsFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteTestTrack();
    mTerrain.emplace();
  }

  void TearDown() override
  {
    if (!mLeaveWorldCreated) {
      thePhysicalWorld->Destroy();
    }
    mTerrain.reset();
    theGravity = 9.81f;
    theCarPhysicalParameters = CarPhysicalParameters();
  }

  static BulletPhysicalWorld& World() { return static_cast<BulletPhysicalWorld&>(*thePhysicalWorld); }

  static BulletPhysicalRocketCar& Car()
  {
    return static_cast<BulletPhysicalRocketCar&>(thePhysicalWorld->GetRocketCar(0));
  }

  static void Step(int count)
  {
    for (int step = 0; step < count; ++step) {
      thePhysicalWorld->Simulate();
    }
  }

  // Creates the world and lets the car drop from (0, 5, 0) and come to
  // rest on the level area.
  void CreateAndSettle()
  {
    thePhysicalWorld->Create(*mTerrain);
    Step(300);
  }

  TemporaryDirectory mFolder;
  RecordingErrorHandler mErrors;
  std::optional<Terrain> mTerrain;
  bool mLeaveWorldCreated = false;
};

}  // namespace TestSupport

#endif

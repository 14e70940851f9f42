#ifndef TESTS_DUNEHOWLER_ROCKET_CAR_FIXTURE_H
#define TESTS_DUNEHOWLER_ROCKET_CAR_FIXTURE_H

// The rocket car entity on the real physical world, as the gameplay scene
// runs it: a renderer on a hidden window (the car makes a texture), a
// temporary working folder with the game's meshes and a track, the world
// created on it, an entity manager holding the car entity, and a scripted
// driver whose controls the test sets. Each step is the game's fixed step:
// the driver, the world, then the entities. The log goes to log.txt in the
// folder. Everything global the car touches is put back after each case.
//
// The test's own track, in world metres (the file holds half of each): a
// level area x -40..40, z -60..40 at y = 0; east of it a 30-degree slope
// rising towards +X from x = 40 to x = 60 and a crest onto a level plateau
// from x = 60 to x = 100; along its west edge a wall 10 m high at x = -40.

#include "physics_fixture.h"

#include "game_helpers.h"
#include "rocket_car_controller_interface.h"
#include "rocket_car_entity.h"
#include "rocket_car_tuning.h"

#include "game_kit/game_entity_manager.h"

#include "moonquill/core/log.h"
#include "moonquill/graphics/pass_2d_fixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace TestSupport {

// A driver whose controls the test sets directly.
class ScriptedController : public RocketCarControllerInterface
{
public:
  using RocketCarControllerInterface::SetBrake;
  using RocketCarControllerInterface::SetDriftPressed;
  using RocketCarControllerInterface::SetFirePressed;
  using RocketCarControllerInterface::SetResetPressed;
  using RocketCarControllerInterface::SetSteering;
  using RocketCarControllerInterface::SetThrottle;

private:
  void OnUpdateControls() override {}
};

// The level area, the slope with its crest and plateau, and the wall, in
// file units; triangles clockwise seen from above (the wall's from the
// east).
inline void WriteCarTrack()
{
  const float rise = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
  const std::vector<Vector3> positions = {
      {-20, 0, -30}, {20, 0, -30}, {20, 0, 20}, {-20, 0, 20},
      {20, 0, -30}, {30, rise, -30}, {30, rise, 20}, {20, 0, 20},
      {30, rise, -30}, {50, rise, -30}, {50, rise, 20}, {30, rise, 20},
      {-20, 0, 20}, {-20, 5, 20}, {-20, 5, -30}, {-20, 0, -30},
  };
  const std::vector<Brasswick::VertexIndex> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7,
                                                       8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15};
  WriteMeshFile(theTrackMeshFile, positions, indices);
}

// The meshes the car, its missiles and explosions draw, linked from the
// game's data folder into the working folder.
inline void LinkGameMeshes()
{
  std::filesystem::create_directories("data/meshes");
  for (const char* name : {"rocket.msh", "test_tire.msh", "color_tile.msh", "missile.msh", "sphere.msh"}) {
    std::filesystem::create_symlink(std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / "data/meshes" / name,
                                    std::filesystem::path("data/meshes") / name);
  }
}

class RocketCarFixture : public Pass2DFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    Pass2DFixture<GLContextFixture>::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    Moonquill::Core::OpenLog("log.txt", false);
    LinkGameMeshes();
    WriteTrack();
    mTerrain.emplace();
    thePhysicalWorld->Create(*mTerrain);
    mCar = std::make_unique<RocketCarEntity>(0, mController);
    mManager.AddEntity(*mCar);
  }

  void TearDown() override
  {
    mManager.ClearEntities();
    mCar.reset();
    thePhysicalWorld->Destroy();
    mTerrain.reset();
    theRocketCarTuning = RocketCarTuning();
    theCarPhysicalParameters = CarPhysicalParameters();
    SetDebugDrawing(false);
    Moonquill::Core::CloseLog();
    Pass2DFixture<GLContextFixture>::TearDown();
  }

  // The test's own track unless a case writes another.
  virtual void WriteTrack() { WriteCarTrack(); }

  static PhysicalRocketCarInterface& Car() { return thePhysicalWorld->GetRocketCar(0); }

  // The game's fixed steps.
  void Step(int count)
  {
    for (int step = 0; step < count; ++step) {
      mController.UpdateControls();
      thePhysicalWorld->Simulate();
      mManager.Simulate();
    }
  }

  // The car dropped from its start and come to rest on the level area.
  void Settle() { Step(300); }

  // Puts the car at pose with the given velocity and no spin.
  static void Pose(const Matrix4& pose, const Vector3& velocity = Vector3::Zero())
  {
    Car().SetTransform(pose);
    Car().SetLinearVelocity(velocity);
    Car().SetAngularVelocity(Vector3::Zero());
  }

  static std::string LogText()
  {
    Moonquill::Core::SaveLog();
    return ReadFile("log.txt");
  }

  // How often text appears in the log.
  static int LogCount(const std::string& text)
  {
    const std::string log = LogText();
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
      ++count;
    }
    return count;
  }

  std::size_t EntityCount(const std::string& type) const { return mManager.GetEntitiesByType(type).size(); }

  TemporaryDirectory mFolder;
  RecordingErrorHandler mErrors;
  std::optional<Terrain> mTerrain;
  GameKit::Game::EntityManager mManager;
  ScriptedController mController;
  std::unique_ptr<RocketCarEntity> mCar;
};

}  // namespace TestSupport

#endif

// The example entity: its turn per step and the graphic that follows it.

#include "game_kit/template_entity.h"
#include "game_kit/game_entity_manager.h"

#include "bwk/graphic_registry.h"
#include "bwk/mesh_test_files.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include "moonquill/math/mq_angle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using GameKit::Game::EntityManager;
using GameKit::Game::TemplateEntity;
using Moonquill::Math::Degrees;
using Moonquill::Math::Matrix4;

::testing::AssertionResult IsNear(const Matrix4& actual, const Matrix4& expected)
{
  // Every one of the 16 elements must lie within 1e-4 of the expected matrix. A hundred
  // accumulated rotation steps leave float rounding, so an exact match would fail. The first
  // element outside the tolerance is reported with its index and both values.
  for (std::size_t index = 0; index < 16; ++index) {
    if (std::fabs(actual[index] - expected[index]) > 1e-4f) {
      return ::testing::AssertionFailure() << "element " << index << " is " << actual[index] << ", expected "
                                           << expected[index];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(TemplateEntity, TurnsHalfARoundInAHundredStepsAndItsGraphicFollowsOnUpdate)
{
  TestSupport::TemporaryDirectory folder;
  TestSupport::RecordingErrorHandler errors;
  ::mkdir("data", 0755);
  ::mkdir("data/meshes", 0755);
  // The mesh file has to exist under the relative path data/meshes/cube.msh, because the end of
  // the test expects a valid mesh handle and no recorded errors.
  TestSupport::WriteFile("data/meshes/cube.msh", MeshTestFiles::QuadText());

  EntityManager manager;
  auto* cube = new TemplateEntity();
  cube->SetTransform(Matrix4::Translation(3, 0, 0));
  manager.AddEntity(cube);
  EXPECT_EQ(manager.GetEntitiesByType("TemplateEntity").size(), 1u);

  // The expected matrix below is half a turn after a hundred steps, so an equal turn per step
  // works out to 180 / 100 = 1.8 degrees.
  for (int step = 0; step < 100; ++step) {
    manager.Simulate();
  }
  // The expected matrix is RotationY(180°) times the starting translation to x = 3. Simulation
  // therefore changes only the rotation and keeps the translation.
  const Matrix4 expected = Matrix4::RotationY(Degrees(180.0f)) * Matrix4::Translation(3, 0, 0);
  EXPECT_TRUE(IsNear(cube->GetTransform(), expected));

  // The graphic registry is shared by the whole process, and the cube's graphic must be the only
  // one in it.
  const auto& graphics = Brasswick::TheGraphicRegistry().GetGraphics();
  ASSERT_EQ(graphics.size(), 1u);
  // Simulate has turned the entity, but its graphic still holds the default identity matrix. Only
  // Update copies the entity's transform across to the graphic.
  EXPECT_TRUE(IsNear(graphics.front()->GetTransform(), Matrix4())) << "the graphic waits for the update";
  manager.Update(0.016f);
  EXPECT_TRUE(IsNear(graphics.front()->GetTransform(), expected));
  EXPECT_NE(graphics.front()->GetMesh(), Brasswick::InvalidMeshHandle());
  EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
}

}  // namespace

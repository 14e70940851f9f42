// Missiles and explosions in the car's entity manager on the real physical
// world: firing while the button is held, a missile's flight, its end at a
// wall or in open air, and an explosion's growth and end.

#include "rocket_car_fixture.h"

#include "explosion_entity.h"
#include "missile_entity.h"

namespace {

using namespace TestSupport;

using Missiles = RocketCarFixture;

TEST_F(Missiles, HoldingFireLaunchesOneOnTheFirstStepAndThenEveryTwentyFiveSteps)
{
  Settle();
  mController.SetFirePressed(true);
  Step(1);
  ASSERT_EQ(EntityCount("MissileEntity"), 1u);
  const auto* missile = static_cast<const MissileEntity*>(mManager.GetEntitiesByType("MissileEntity").front());
  const Matrix4 launch = missile->GetTransform();
  // Launched 2 m ahead and 0.1 m up, it has flown its first step already.
  const Vector3 ahead = Car().GetTransform().GetPosition() + Vector3(0, 0.1f, -2.1f);
  EXPECT_NEAR((launch.GetPosition() - ahead).Magnitude(), 0, 0.01f);
  EXPECT_NEAR(launch.GetBasis(2).z, 1, 1e-3f) << "its z row points backwards";
  EXPECT_NEAR(missile->GetVelocity().z, -10, 0.05f) << "10 m/s faster than the standing car";

  Step(24);
  EXPECT_EQ(EntityCount("MissileEntity"), 1u);
  Step(1);
  EXPECT_EQ(EntityCount("MissileEntity"), 2u);
  Step(25);
  EXPECT_EQ(EntityCount("MissileEntity"), 3u);

  // Released and pressed again within the cooldown: nothing.
  mController.SetFirePressed(false);
  Step(5);
  mController.SetFirePressed(true);
  Step(19);
  EXPECT_EQ(EntityCount("MissileEntity"), 3u);
  Step(1);
  EXPECT_EQ(EntityCount("MissileEntity"), 4u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(Missiles, AMissileAtACloseWallExplodesOnItsFirstStep)
{
  const std::size_t before = mManager.GetAllEntities().size();
  // Flying west, 5 cm in front of the wall at x = -40.
  const Matrix4 launch = CreateTransformFromForward(Vector3(1, 0, 0), Vector3(-39.87f, 3, 0));
  mManager.AddEntity(new MissileEntity(launch, Vector3::Zero()));
  Step(1);
  EXPECT_EQ(EntityCount("MissileEntity"), 0u);
  ASSERT_EQ(EntityCount("ExplosionEntity"), 1u);
  EXPECT_NEAR(mManager.GetEntitiesByType("ExplosionEntity").front()->GetTransform().GetPosition().x, -39.97f, 1e-4f);
  EXPECT_EQ(mManager.GetAllEntities().size(), before + 1);
}

// The sweep knows no friend: a missile flying back into the car that fired
// it (as one fired while reversing fast can) explodes on its chassis.
TEST_F(Missiles, AMissileFlyingIntoTheCarExplodesOnItsChassis)
{
  Settle();
  const Vector3 car = Car().GetTransform().GetPosition();
  // 3 m ahead of the car, flying back at it at 10 m/s.
  const Matrix4 launch = CreateTransformFromForward(Vector3(0, 0, -1), car + Vector3(0, 0.1f, -3));
  mManager.AddEntity(new MissileEntity(launch, Vector3::Zero()));
  Step(30);
  ASSERT_EQ(EntityCount("MissileEntity"), 0u);
  ASSERT_EQ(EntityCount("ExplosionEntity"), 1u);
  EXPECT_GT(mManager.GetEntitiesByType("ExplosionEntity").front()->GetTransform().GetPosition().z, car.z - 3)
      << "it ended at the car's nose";
  EXPECT_LT(mManager.GetEntitiesByType("ExplosionEntity").front()->GetTransform().GetPosition().z, car.z);
}

TEST_F(Missiles, AMissileInOpenAirExplodesAfterFiveSecondsWhereItIs)
{
  const Matrix4 launch = CreateTransformFromForward(Vector3(0, 0, 1), Vector3(0, 30, 30));
  mManager.AddEntity(new MissileEntity(launch, Vector3(0, 0, -2)));
  Step(499);
  ASSERT_EQ(EntityCount("MissileEntity"), 1u);
  EXPECT_NEAR(mManager.GetEntitiesByType("MissileEntity").front()->GetTransform().GetPosition().z, 30 - 12 * 4.99f,
              1e-2f);
  Step(1);
  EXPECT_EQ(EntityCount("MissileEntity"), 0u);
  ASSERT_EQ(EntityCount("ExplosionEntity"), 1u);
  EXPECT_NEAR(mManager.GetEntitiesByType("ExplosionEntity").front()->GetTransform().GetPosition().z, -30, 1e-2f);
}

TEST_F(Missiles, AnExplosionGrowsFastThenSlowlyAndIsGoneAfterOneSecond)
{
  const std::size_t before = mManager.GetAllEntities().size();
  mManager.AddEntity(new ExplosionEntity(Vector3(1, 2, 3), Vector3(0, 0, -1)));
  Step(1);
  ASSERT_EQ(EntityCount("ExplosionEntity"), 1u);
  const Matrix4 first = mManager.GetEntitiesByType("ExplosionEntity").front()->GetTransform();
  EXPECT_NEAR(first[0], (1 - 0.99f * 0.99f * 0.99f) * 5.678f, 1e-5f);
  EXPECT_NEAR(first[0], 0.169f, 5e-4f);
  EXPECT_EQ(first, Matrix4(first[0], 0, 0, 0, 0, first[0], 0, 0, 0, 0, first[0], 0, 1, 2, 3, 1));
  Step(49);
  EXPECT_NEAR(mManager.GetEntitiesByType("ExplosionEntity").front()->GetTransform()[5], (1 - 0.125f) * 5.678f, 1e-4f)
      << "seven eighths of the full size at half time";
  Step(49);
  EXPECT_EQ(EntityCount("ExplosionEntity"), 1u);
  Step(1);
  EXPECT_EQ(EntityCount("ExplosionEntity"), 0u);
  EXPECT_EQ(mManager.GetAllEntities().size(), before);
}

}  // namespace

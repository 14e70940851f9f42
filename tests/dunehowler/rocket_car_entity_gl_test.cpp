// The rocket car entity on the real physical world: what it is built with,
// the pose it copies each step, its read-outs, and the reset that puts a
// car on its wheels wherever it lies.

#include "rocket_car_fixture.h"

#include "game_shaders.h"

#include <cmath>

namespace {

using namespace TestSupport;
using Moonquill::Math::Degrees;

// Each axis is checked on its own against the tolerance, so this bounds every component rather
// than the distance between the vectors; the label names the failing check.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what)
{
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// All sixteen elements must lie within 1e-4, and each failure reports the element's index, so one
// bad matrix can report up to sixteen failures.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, const std::string& what)
{
  for (std::size_t index = 0; index < 16; ++index) {
    EXPECT_NEAR(actual[index], expected[index], 1e-4f) << what << ", element " << index;
  }
}

using RocketCar = RocketCarFixture;

// Checked before any step, so this is the state the car is built in: a body and four tyre meshes,
// the basic object shader, and an empty store out of 1000.
TEST_F(RocketCar, IsBuiltWithItsGraphicsAndAtRest)
{
  EXPECT_TRUE(mCar->IsEntityOfType("RocketCarEntity"));
  EXPECT_NE(mCar->GetBodyGraphic().GetMesh(), Brasswick::InvalidMeshHandle());
  EXPECT_EQ(mCar->GetBodyGraphic().GetShader(), theBasicObjectShader);
  for (std::size_t wheel = 0; wheel < 4; ++wheel) {
    EXPECT_NE(mCar->GetTireGraphic(wheel).GetMesh(), Brasswick::InvalidMeshHandle()) << "tyre " << wheel;
  }
  EXPECT_EQ(mCar->GetBoost(), 0);
  EXPECT_EQ(mCar->GetMaximumBoost(), 1000);
  EXPECT_FLOAT_EQ(mCar->GetBoostPercentage(), 0.0f);
  EXPECT_FALSE(mCar->IsDrifting());
  EXPECT_FALSE(mCar->IsReversing());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The entity and body poses are the physical transform with the centre-of-mass offset applied
// first in car space. The tyres copy the physics' tyre transforms directly.
TEST_F(RocketCar, ItsGraphicsFollowTheCarEveryStep)
{
  Step(30);
  const Matrix4 expected = Matrix4::Translation(Car().GetCenterOfMassOffset()) * Car().GetTransform();
  ExpectMatrixNear(mCar->GetTransform(), expected, "entity");
  ExpectMatrixNear(mCar->GetBodyGraphic().GetTransform(), expected, "body");
  for (std::size_t wheel = 0; wheel < 4; ++wheel) {
    ExpectMatrixNear(mCar->GetTireGraphic(wheel).GetTransform(), Car().GetTireTransform(static_cast<int>(wheel)),
                     "tyre " + std::to_string(wheel));
  }
}

// The tuning values are changed after the car settles. One step later, wheels 0 and 1 carry the
// front friction and wheels 2 and 3 the rear. The resistance's x becomes the linear damping and
// its y the angular damping.
TEST_F(RocketCar, TuningChangesActOnTheNextStep)
{
  Settle();
  theRocketCarTuning.frontTireFriction = 5;
  theRocketCarTuning.rearTireFriction = 1;
  theRocketCarTuning.resistance = Moonquill::Math::Vector2(0.5f, 0.6f);
  Step(1);
  const auto& car = static_cast<const BulletPhysicalRocketCar&>(Car());
  for (int wheel = 0; wheel < 4; ++wheel) {
    EXPECT_EQ(car.GetVehicle()->getWheelInfo(wheel).m_frictionSlip, wheel < 2 ? 5 : 1) << "wheel " << wheel;
  }
  EXPECT_FLOAT_EQ(car.GetChassisBody()->getLinearDamping(), 0.5f);
  EXPECT_FLOAT_EQ(car.GetChassisBody()->getAngularDamping(), 0.6f);
}

// No step runs between posing and reading, so the speed comes straight from the posed velocity.
// For (3, -10, -4), only x and z count: 5 m/s times 2.2369363 gives about 11.18 mph.
TEST_F(RocketCar, ItsSpeedIgnoresTheVerticalVelocity)
{
  Pose(Matrix4::Translation(0, 30, 0), Vector3(0, -10, 0));
  EXPECT_FLOAT_EQ(mCar->GetSpeedMPH(), 0.0f) << "falling straight down";
  Pose(Matrix4::Translation(0, 30, 0), Vector3(3, -10, -4));
  EXPECT_NEAR(mCar->GetSpeedMPH(), 5.0f * 2.2369363f, 1e-4f);
}

// The heading of a pose: where the car's back points on the ground.
Vector3 Heading(const Matrix4& pose)
{
  // Because y is dropped and the result renormalised, a car pitched or rolled over a heading still
  // yields that heading.
  return Vector3(pose.GetBasis(2).x, 0, pose.GetBasis(2).z).GetNormalized();
}

// Every case turns the same 35-degree heading and starts at (5, 20, -10) with some velocity. The
// reset must undo the lie but keep that heading.
TEST_F(RocketCar, AResetStandsTheCarUprightTwoMetresHigherWithItsHeadingKept)
{
  struct ResetCase
  {
    const char* name;
    Matrix4 lie;  // applied in car space before the heading
  };
  const ResetCase cases[] = {
      {"on its nose", Matrix4::RotationX(Degrees(90))},
      {"on its tail", Matrix4::RotationX(Degrees(-90))},
      {"on its roof", Matrix4::RotationZ(Degrees(180))},
      {"pitched 30 degrees", Matrix4::RotationX(Degrees(30))},
      {"rolled 70 degrees", Matrix4::RotationZ(Degrees(70))},
  };
  for (const ResetCase& test : cases) {
    const Matrix4 heading = Matrix4::RotationY(Degrees(35));
    Matrix4 pose = test.lie * heading;
    pose.SetPosition(5, 20, -10);
    Pose(pose, Vector3(3, -2, 1));
    mController.SetResetPressed(true);
    // This is a step split by hand, so the position can be read after the world moves but before
    // the entity acts on the reset. The raise of 2 m is measured from that reading.
    mController.UpdateControls();
    thePhysicalWorld->Simulate();
    const Vector3 before = Car().GetTransform().GetPosition();
    mManager.Simulate();
    mController.SetResetPressed(false);

    const Matrix4 after = Car().GetTransform();
    // Pairing each row with the next (0-1, 1-2, 2-0) covers all three pairs, so together with the
    // unit lengths the basis is checked as orthonormal.
    for (std::size_t row = 0; row < 3; ++row) {
      EXPECT_NEAR(after.GetBasis(row).Magnitude(), 1.0f, 1e-5f) << test.name << ": row " << row;
      EXPECT_NEAR(after.GetBasis(row) * after.GetBasis((row + 1) % 3), 0.0f, 1e-5f) << test.name << ": row " << row;
    }
    EXPECT_GT(after.GetBasis(1).y, std::cos(Degrees(1.0f).AsRadians())) << test.name << ": upright";
    ExpectVectorNear(Heading(after), heading.GetBasis(2), 1e-4f, std::string(test.name) + ": heading");
    ExpectVectorNear(after.GetPosition(), before + Vector3(0, 2, 0), 1e-4f, std::string(test.name) + ": position");
    EXPECT_EQ(Car().GetLinearVelocity(), Vector3::Zero()) << test.name;
    EXPECT_EQ(Car().GetAngularVelocity(), Vector3::Zero()) << test.name;
    EXPECT_FALSE(mCar->IsReversing()) << test.name;
    Step(25);  // past the reset's cooldown
  }
}

// The first reset lands in the first step. The next 24 steps, 240 ms in all, include a new press
// and only fall. The 25th step, 250 ms after the reset, raises the car again.
TEST_F(RocketCar, AResetWithinItsCooldownIsIgnored)
{
  Settle();
  mController.SetResetPressed(true);
  Step(1);
  const float raised = Car().GetTransform().GetPosition().y;
  // Still held, then pressed again, within 250 ms: the car only falls.
  Step(10);
  mController.SetResetPressed(false);
  Step(5);
  mController.SetResetPressed(true);
  Step(9);
  EXPECT_LT(Car().GetTransform().GetPosition().y, raised);
  Step(1);
  EXPECT_GT(Car().GetTransform().GetPosition().y, raised) << "250 ms later it resets again";
}

TEST_F(RocketCar, AResetAfterReversingDrivesForwardsAgain)
{
  Settle();
  mController.SetBrake(1);
  // Twenty-five steps of brake is enough to be reversing. The reset in the next step clears that
  // state in that same step.
  Step(25);
  ASSERT_TRUE(mCar->IsReversing());
  mController.SetBrake(0);
  mController.SetResetPressed(true);
  Step(1);
  EXPECT_FALSE(mCar->IsReversing());
}

}  // namespace

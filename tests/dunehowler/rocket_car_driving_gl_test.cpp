// How the rocket car drives, on the real physical world: grip driving and
// its top speed, switching to reverse, drifting and the boost it earns,
// spending boost, landings, and control in the air. Where an exact angle
// matters the car is posed through its own transform and velocity.

#include "rocket_car_fixture.h"

#include "moonquill/graphics/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace {

using namespace TestSupport;
using Moonquill::Math::Degrees;

// The engine force the physics library holds for the first wheel.
float WheelEngineForce()
{
  return static_cast<const BulletPhysicalRocketCar&>(thePhysicalWorld->GetRocketCar(0))
      .GetVehicle()
      ->getWheelInfo(0)
      .m_engineForce;
}

Vector3 ChassisForce()
{
  return ToFrameworkVector(static_cast<const BulletPhysicalRocketCar&>(thePhysicalWorld->GetRocketCar(0))
                               .GetChassisBody()
                               ->getTotalForce());
}

class RocketCarDriving : public RocketCarFixture
{
protected:
  // Settled on the level area, then moved to (x, z) as it stands.
  void StartAt(float x, float z)
  {
    Settle();
    Matrix4 pose = Car().GetTransform();
    pose.SetPosition(x, pose.GetPosition().y, z);
    Pose(pose);
  }

  // The car's up along the slope's normal, 1.5 m above the slope's middle,
  // its nose down the fall line (or up it).
  static Matrix4 OverTheSlope(bool facingDownhill)
  {
    const float slope = Degrees(30.0f).AsRadians();
    const Vector3 normal(-std::sin(slope), std::cos(slope), 0);
    const Vector3 downhill(-std::cos(slope), -std::sin(slope), 0);
    const Vector3 surface(50, 10 * std::tan(slope), 0);
    // The z row points backwards.
    return CreateTransformFromForward(facingDownhill ? -downhill : downhill, surface + normal * 1.5f);
  }
};

TEST_F(RocketCarDriving, GripDrivingLevelsOffAtTheTopSpeedWithTheEngineOffAboveIt)
{
  StartAt(0, 35);
  mController.SetThrottle(1);
  float fastest = 0;
  for (int step = 0; step < 400; ++step) {
    Step(1);
    const float speed = mCar->GetSpeedMPH();
    fastest = std::max(fastest, speed);
    if (speed > 45.0f) {
      ASSERT_EQ(WheelEngineForce(), 0.0f) << "step " << step << " at " << speed << " mph";
    }
  }
  EXPECT_GT(mCar->GetSpeedMPH(), 43.5f);
  EXPECT_LT(fastest, 46.0f);
  EXPECT_LT(Car().GetLinearVelocity().z, 0.0f) << "forwards";
  EXPECT_FALSE(mCar->IsDrifting());
}

TEST_F(RocketCarDriving, TwoHundredMillisecondsOfBrakeAtAStandstillSwitchToReverse)
{
  StartAt(0, 0);
  mController.SetBrake(1);
  Step(19);
  EXPECT_FALSE(mCar->IsReversing());
  Step(1);
  EXPECT_TRUE(mCar->IsReversing());
  Step(1);
  EXPECT_FLOAT_EQ(WheelEngineForce(), -916.0f) << "-500 per unit of pedal";
  float fastest = 0;
  for (int step = 0; step < 400; ++step) {
    Step(1);
    fastest = std::max(fastest, mCar->GetSpeedMPH());
  }
  EXPECT_GT(Car().GetLinearVelocity().z, 0.0f) << "backwards";
  EXPECT_GT(mCar->GetSpeedMPH(), 18.5f);
  EXPECT_LT(fastest, 21.0f) << "0.444 of the top speed: 19.98 mph";

  // The throttle is the brake now; held at a standstill it switches back.
  mController.SetBrake(0);
  mController.SetThrottle(1);
  Step(300);
  EXPECT_FALSE(mCar->IsReversing());
}

// Without engine force (the car's physics panel allows it) the car stands
// still whichever way it means to drive.
TEST_F(RocketCarDriving, BothPedalsHeldSwitchDirectionAtMostOnceInTwoHundredMilliseconds)
{
  theCarPhysicalParameters.engineForce = 0;
  StartAt(0, 0);
  mController.SetThrottle(1);
  mController.SetBrake(1);
  int switches = 0;
  int lastSwitch = -20;
  bool reversing = mCar->IsReversing();
  for (int step = 0; step < 300; ++step) {
    Step(1);
    if (mCar->IsReversing() != reversing) {
      reversing = mCar->IsReversing();
      ++switches;
      ASSERT_GE(step - lastSwitch, 20) << "switch at step " << step;
      lastSwitch = step;
    }
  }
  EXPECT_GE(switches, 10);
  EXPECT_LT(mCar->GetSpeedMPH(), 0.1f) << "still standing";
}

TEST_F(RocketCarDriving, TheDriftButtonWinsAtAStandstillAndEarnsNothing)
{
  StartAt(0, 0);
  mController.SetDriftPressed(true);
  mController.SetThrottle(1);
  mController.SetBrake(1);
  Step(50);
  EXPECT_TRUE(mCar->IsDrifting());
  EXPECT_EQ(mCar->GetBoost(), 0);
  mController.SetDriftPressed(false);
  Step(1);
  EXPECT_FALSE(mCar->IsDrifting()) << "released at a standstill with the brake held";
}

TEST_F(RocketCarDriving, DriftingEarnsBoostOnlyStrictlyBetweenThirtyAndFiftyDegrees)
{
  StartAt(0, 0);
  const Matrix4 standing = Car().GetTransform();
  mController.SetDriftPressed(true);
  mController.SetThrottle(1);
  const float speed = 11.0f;  // about 25 mph
  for (const auto& [degrees, earns] : {std::pair{20.0f, false}, {29.0f, false}, {31.0f, true}, {40.0f, true},
                                       {-40.0f, true}, {49.0f, true}, {51.0f, false}, {70.0f, false}}) {
    const float angle = Degrees(degrees).AsRadians();
    const Vector3 velocity = Vector3(std::sin(angle), 0, -std::cos(angle)) * speed;
    // A first step in the drift takes the grip off the tyres.
    Pose(standing, velocity);
    Step(1);
    const int before = mCar->GetBoost();
    Pose(standing, velocity);
    Step(1);
    EXPECT_TRUE(mCar->IsDrifting()) << degrees;
    EXPECT_EQ(mCar->GetBoost() - before, earns ? 10 : 0) << degrees << " degrees";
  }
}

TEST_F(RocketCarDriving, TheBoostStoreFillsToAThousandAndNoMore)
{
  StartAt(0, 0);
  const Matrix4 standing = Car().GetTransform();
  mController.SetDriftPressed(true);
  mController.SetThrottle(1);
  const float angle = Degrees(40.0f).AsRadians();
  for (int step = 0; step < 120; ++step) {
    Pose(standing, Vector3(std::sin(angle), 0, -std::cos(angle)) * 11.0f);
    Step(1);
    ASSERT_LE(mCar->GetBoost(), 1000);
  }
  EXPECT_EQ(mCar->GetBoost(), 1000);
  EXPECT_FLOAT_EQ(mCar->GetBoostPercentage(), 1.0f);

  // The drift gauge, in screen pixels: a circle of 25 lines, the upright
  // line and the drift angle's line, around (centre x + 50, height - 70).
  const std::vector<Brasswick::MeshVertex>& lines = mCar->GetVisualization().GetTemporaryShapes().mLines;
  ASSERT_EQ(lines.size(), 2u * 27u);
  const Vector3 center(Moonquill::Graphics::ScreenCenter().x + 50, Moonquill::Graphics::ScreenHeight() - 70.0f, 0);
  const Vector3 angleEnd = center + Vector3(std::sin(angle), -std::cos(angle), 0) * 50.0f;
  EXPECT_LT((lines.back().position - angleEnd).Magnitude(), 1.0f) << "within a degree";
  EXPECT_EQ(lines.back().color, 0xFFD529B1u) << "0xFFB129D5 with red in the low byte";

  mController.SetDriftPressed(false);
  mController.SetBrake(1);
  Step(1);
  EXPECT_FALSE(mCar->IsDrifting()) << "the brake ends the drift";
  EXPECT_TRUE(mCar->GetVisualization().GetTemporaryShapes().mLines.empty()) << "no gauge without a drift";
  EXPECT_EQ(mCar->GetBoost(), 0) << "the brake empties the store";
}

TEST_F(RocketCarDriving, AGreatLandingDownTheSlopeStoresBoostThatPushesUntilTheThrottleIsReleased)
{
  mController.SetThrottle(1);
  Pose(OverTheSlope(true));
  int steps = 0;
  while (LogCount("GREAT LANDING\n") == 0 && steps < 100) {
    Step(1);
    ++steps;
  }
  ASSERT_EQ(LogCount("GREAT LANDING\n"), 1) << "after " << steps << " steps";
  EXPECT_EQ(mCar->GetBoost(), 500);

  Step(1);
  EXPECT_EQ(mCar->GetBoost(), 495);
  const Vector3 forward = Car().GetTransform().TransformNormal(Vector3(0, 0, -1));
  EXPECT_NEAR(ChassisForce() * forward, 18000.0f, 1.0f) << "the boost's push along the car";
  Step(20);
  EXPECT_EQ(mCar->GetBoost(), 395);

  mController.SetThrottle(0);
  Step(1);
  EXPECT_EQ(mCar->GetBoost(), 0) << "one step without throttle empties the store";
  Step(100);
  EXPECT_EQ(LogCount("GREAT LANDING\n"), 1);
  EXPECT_EQ(LogCount("FLAT LANDING\n"), 0);
}

TEST_F(RocketCarDriving, LandingFacingUpTheSlopeIsNeitherGreatNorFlat)
{
  mController.SetThrottle(1);
  Pose(OverTheSlope(false));
  Step(100);
  EXPECT_TRUE(Car().IsInContact());
  EXPECT_EQ(LogCount("GREAT LANDING\n"), 0);
  EXPECT_EQ(LogCount("FLAT LANDING\n"), 0);
  EXPECT_EQ(mCar->GetBoost(), 0);
}

TEST_F(RocketCarDriving, ALandingOnTheLevelIsFlatOnceAndDrivingOnLogsNothingMore)
{
  Pose(Matrix4::Translation(0, 3, 20));
  Step(100);
  EXPECT_EQ(LogCount("FLAT LANDING\n"), 1);
  mController.SetThrottle(1);
  mController.SetSteering(0.3f);
  Step(200);
  EXPECT_EQ(LogCount("FLAT LANDING\n"), 1);
  EXPECT_EQ(LogCount("GREAT LANDING\n"), 0);
  EXPECT_EQ(mCar->GetBoost(), 0);
}

TEST_F(RocketCarDriving, InTheAirThrottlePitchesTheNoseDownAndSteeringRightRollsRight)
{
  Pose(Matrix4::Translation(0, 60, 0));
  mController.SetThrottle(1);
  Step(10);
  EXPECT_LT(Car().GetTransform().TransformNormal(Vector3(0, 0, -1)).y, -0.01f) << "nose down";
  // World gravity for ten steps, and the extra air gravity of 14.595 x 900 N
  // on 900 kg for nine: a force acts in the world's step after it is applied.
  EXPECT_NEAR(Car().GetLinearVelocity().y, -(9.81f * 10 + 14.595f * 9) * 0.01f, 0.01f);

  Pose(Matrix4::Translation(0, 60, 0));
  mController.SetThrottle(0);
  mController.SetSteering(1);
  Step(10);
  const float rightSide = Car().GetTransform().GetBasis(0).y;
  EXPECT_LT(rightSide, -0.01f) << "the right side dips";
  EXPECT_LT(std::fabs(Car().GetTransform().TransformNormal(Vector3(0, 0, -1)).y), std::fabs(rightSide) / 5)
      << "hardly any pitch";
}

// FNV-1a over the bytes of each value added: equal only for equal bits.
class BitHash
{
public:
  template<typename T>
  void Add(const T& value)
  {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char byte : bytes) {
      mHash = (mHash ^ byte) * 1099511628211ull;
    }
  }

  std::uint64_t Value() const { return mHash; }

private:
  std::uint64_t mHash = 14695981039346656037ull;
};

// Ten seconds of driving with every control, the same to the bit in every
// build: the pose, the boost and the number of entities are pinned.
TEST_F(RocketCarDriving, AScriptedDriveEndsInThePinnedState)
{
  for (int step = 0; step < 1000; ++step) {
    mController.SetThrottle(step >= 150 && step < 700 ? 1.0f : step >= 850 ? 0.8f : 0.0f);
    mController.SetBrake(step >= 700 && step < 850 ? 1.0f : 0.0f);
    mController.SetSteering(step < 400 ? 0.3f : step < 550 ? 1.0f : step < 650 ? -0.5f : 0.0f);
    mController.SetDriftPressed(step >= 400 && step < 550);
    mController.SetFirePressed((step >= 200 && step < 260) || step >= 930);
    mController.SetResetPressed(step == 650);
    Step(1);
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  BitHash hash;
  hash.Add(Car().GetTransform());
  hash.Add(mCar->GetBoost());
  hash.Add(mManager.GetAllEntities().size());
  EXPECT_EQ(hash.Value(), 0xcd77e2bf15bd42b7ull);
}


// The generated track: a straight run-up, a crest and a steep slope.
class RocketCarOnTheGameTrack : public RocketCarFixture
{
protected:
  // How far the flat area at the end lies below the start.
  static constexpr float kFlatBelowTheStart = -45.7f;

  void WriteTrack() override
  {
    std::filesystem::create_symlink(std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / theTrackMeshFile,
                                    theTrackMeshFile);
  }
};

TEST_F(RocketCarOnTheGameTrack, ThrottleHeldFromTheStartLandsGreatAfterTheCrest)
{
  mController.SetThrottle(1);
  int steps = 0;
  while (LogCount("GREAT LANDING\n") == 0 && steps < 1500) {
    Step(10);
    steps += 10;
  }
  EXPECT_EQ(LogCount("GREAT LANDING\n"), 1) << "after " << steps << " steps";
  EXPECT_LT(Car().GetTransform().GetPosition().z, -70.0f) << "beyond the run-up";
}

// Behind the start lies level ground farther than five seconds of reverse
// take the car: nothing to climb, so it lands nowhere and earns nothing.
TEST_F(RocketCarOnTheGameTrack, ReverseForFiveSecondsFromTheStartLandsNowhereAndEarnsNoBoost)
{
  Settle();
  const float restingHeight = Car().GetTransform().GetPosition().y;
  const int landings = LogCount("LANDING\n");
  mController.SetBrake(1);
  Step(500);
  const Matrix4 pose = Car().GetTransform();
  EXPECT_EQ(LogCount("LANDING\n"), landings) << LogText();
  EXPECT_EQ(mCar->GetBoost(), 0);
  EXPECT_GT(pose.GetPosition().z, 25.0f) << "reversed past where the wall behind the start stood";
  EXPECT_NEAR(pose.GetPosition().y, restingHeight, 0.05f) << "still on the level";
}

// A drive into the walls of the generated track, then three seconds of no
// input. From the start, or posed on the flat area at 20 m/s with its
// centre 8 m from a side wall, heading into it at an angle.
struct WallDrive
{
  const char* name;
  bool posedOnTheFlat;
  // Degrees from along the wall towards it; + the right wall, - the left.
  float headingIntoTheWall;
  float steering;
  float steerFromSeconds;
  float steerUntilSeconds;
  float throttleUntilSeconds;
};

void PrintTo(const WallDrive& drive, std::ostream* out)
{
  *out << drive.name;
}

class RocketCarIntoTheWalls : public RocketCarOnTheGameTrack, public ::testing::WithParamInterface<WallDrive>
{
protected:
  // The flat area's middle along the track, and its side walls.
  static constexpr float kFlatCentreZ = -242.0f;
  static constexpr float kFlatSideWallX = 60.0f;

  // Along the flat area towards the far wall, turned towards a side wall.
  static void PoseOnTheFlat(float restingHeight, float headingIntoTheWall)
  {
    const float heading = Degrees(std::fabs(headingIntoTheWall)).AsRadians();
    const float side = headingIntoTheWall < 0.0f ? -1.0f : 1.0f;
    const Vector3 forward(side * std::sin(heading), 0.0f, -std::cos(heading));
    const Vector3 position(side * (kFlatSideWallX - 8.0f), restingHeight + kFlatBelowTheStart, kFlatCentreZ + 40.0f);
    // The z row points backwards.
    Pose(CreateTransformFromForward(-forward, position), forward * 20.0f);
  }

  // The car's centre above the track's floor straight below it (the walls
  // stand straight up, so a ray down meets only floor); 1e9 where no floor
  // lies below.
  static float HeightAboveTheFloor()
  {
    const Vector3 position = Car().GetTransform().GetPosition();
    const btVector3 from = ToBulletVector(position);
    const btVector3 to = from - btVector3(0, 100, 0);
    struct TrackOnly : btCollisionWorld::ClosestRayResultCallback
    {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject == track; }
      const void* track = nullptr;
    } floor(from, to);
    const BulletPhysicalWorld& world = static_cast<const BulletPhysicalWorld&>(*thePhysicalWorld);
    floor.track = world.GetTrackBody();
    const_cast<btDiscreteDynamicsWorld*>(world.GetDynamicsWorld())->rayTest(from, to, floor);
    return floor.hasHit() ? position.y - floor.m_hitPointWorld.y() : 1e9f;
  }
};

// The car stops against a wall on its wheels: it never climbs a wall's
// face, and three seconds after the last input it stands upright on the
// floor inside the walls instead of on its side, its tail or its roof.
TEST_P(RocketCarIntoTheWalls, EndUprightOnTheFloorWithoutClimbingThem)
{
  const WallDrive& drive = GetParam();
  Settle();
  if (drive.posedOnTheFlat) {
    PoseOnTheFlat(Car().GetTransform().GetPosition().y, drive.headingIntoTheWall);
  }
  const int drivingSteps = static_cast<int>(std::lround(drive.throttleUntilSeconds * 100.0f));
  float highest = 0.0f;
  for (int step = 0; step < drivingSteps + 300; ++step) {
    const float seconds = static_cast<float>(step) / 100.0f;
    const bool steering = seconds >= drive.steerFromSeconds && seconds < drive.steerUntilSeconds;
    mController.SetThrottle(step < drivingSteps ? 1.0f : 0.0f);
    mController.SetSteering(steering ? drive.steering : 0.0f);
    Step(1);
    highest = std::max(highest, HeightAboveTheFloor());
  }
  const float up = Car().GetTransform().GetBasis(1).y;
  const float height = HeightAboveTheFloor();
  EXPECT_LT(highest, 2.5f) << "climbed a wall";
  EXPECT_GT(up, std::cos(Degrees(45.0f).AsRadians())) << "on its side, tail or roof";
  EXPECT_LT(height, 1.0f) << "not on the floor inside the walls";
  EXPECT_TRUE(Car().IsInContact()) << "not on its wheels";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RocketCarIntoTheWalls,
    ::testing::Values(WallDrive{"HeldIntoTheFarWallForFortySeconds", false, 0.0f, 0.0f, 0.0f, 0.0f, 40.0f},
                      WallDrive{"SteeredHardRightIntoTheRunUpsWall", false, 0.0f, 1.0f, 2.0f, 3.2f, 7.0f},
                      WallDrive{"SteeredHardLeftIntoTheRunUpsWall", false, 0.0f, -1.0f, 2.0f, 3.2f, 7.0f},
                      WallDrive{"GlancingTheRightWall", true, 20.0f, 0.0f, 0.0f, 0.0f, 5.0f},
                      WallDrive{"GlancingTheLeftWall", true, -20.0f, 0.0f, 0.0f, 0.0f, 5.0f},
                      WallDrive{"IntoTheRightWallAt45Degrees", true, 45.0f, 0.0f, 0.0f, 0.0f, 5.0f},
                      WallDrive{"IntoTheLeftWallAt45Degrees", true, -45.0f, 0.0f, 0.0f, 0.0f, 5.0f},
                      WallDrive{"NearlyHeadOnIntoTheRightWall", true, 75.0f, 0.0f, 0.0f, 0.0f, 5.0f},
                      WallDrive{"NearlyHeadOnIntoTheLeftWall", true, -75.0f, 0.0f, 0.0f, 0.0f, 5.0f}),
    [](const ::testing::TestParamInfo<WallDrive>& info) { return std::string(info.param.name); });

}  // namespace

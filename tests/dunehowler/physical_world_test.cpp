// The physical world and the car on the physics library, on a small track
// each case writes itself: building, stepping, resetting and taking apart
// the world; how the car stands, drives, steers and turns; sweeps; and
// tracks the world cannot use.

#include "bullet_visualizer.h"
#include "physics_fixture.h"

#include "support/fresh_process.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using namespace TestSupport;
using Moonquill::Math::Degrees;

// One metre per second is about 2.237 mph, so the tuned 43 mph is about 19.2 m/s.
constexpr float kMetresPerSecondToMph = 2.23694f;

// FNV-1a over the bits of the sixteen floats: equal only for equal poses.
std::uint64_t HashPose(const Matrix4& pose)
{
  // These are the 64-bit FNV-1a offset basis and, below, its prime; each byte is XORed in first
  // and then multiplied.
  std::uint64_t hash = 14695981039346656037ull;
  unsigned char bytes[sizeof(Matrix4)];
  // Copying the bytes out reads the floats' bit patterns without aliasing them, so +0 and -0 hash
  // differently, as any two distinct bit patterns may.
  std::memcpy(bytes, &pose, sizeof(bytes));
  for (const unsigned char byte : bytes) {
    hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}

// Each component is checked on its own against the same tolerance, and what names the failing
// check in its message.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what)
{
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

using PhysicalWorld = PhysicsFixture;

TEST_F(PhysicalWorld, TheCarSettlesLevelOnFourWheels)
{
  CreateAndSettle();
  const BulletPhysicalRocketCar& car = Car();
  EXPECT_TRUE(car.IsInContact());
  for (int wheel = 0; wheel < 4; ++wheel) {
    EXPECT_TRUE(car.GetVehicle()->getWheelInfo(wheel).m_raycastInfo.m_isInContact) << "wheel " << wheel;
  }
  const Matrix4 pose = car.GetTransform();
  // Basis 1 is the car's up axis; a y above 0.999 allows a tilt of at most about 2.6 degrees,
  // since acos(0.999) is about 2.56 degrees.
  EXPECT_GT(pose.GetBasis(1).y, 0.999f) << "the car's up";
  EXPECT_GT(pose.GetPosition().y, 0.0f);
  EXPECT_LT(pose.GetPosition().y, 1.5f);
  // The car is created at (0, 5, 0), so only its height may change while it falls; sideways drift
  // must stay under 5 cm.
  ExpectVectorNear(Vector3(pose.GetPosition().x, 0, pose.GetPosition().z), Vector3(0, 0, 0), 0.05f, "dropped straight");
  EXPECT_LT(car.GetLinearVelocity().Magnitude(), 0.05f);
  ExpectVectorNear(car.GetWheelContactNormal(), Vector3(0, 1, 0), 1e-4f, "the ground's normal");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The car's suspension and tyres are updated three times a step; the
// tuning counts on that, and the speed after a second shows a lost update
// (about 17 mph with one update instead of 43).
TEST_F(PhysicalWorld, FullThrottleForASecondReachesTheTunedSpeedForwards)
{
  CreateAndSettle();
  BulletPhysicalRocketCar& car = Car();
  car.SetEngineForce(1000);
  for (int wheel = 0; wheel < 4; ++wheel) {
    // Each wheel gets 1.832 times the throttle: 1000 becomes 1832.
    EXPECT_FLOAT_EQ(car.GetVehicle()->getWheelInfo(wheel).m_engineForce, 1832.0f) << "wheel " << wheel;
  }
  // A step is 0.01 s (one step of 9.81 gravity adds 0.0981 m/s in the gravity case), so 100 steps
  // are the second.
  Step(100);
  const Vector3 velocity = car.GetLinearVelocity();
  EXPECT_LT(velocity.z, 0.0f) << "forwards is -Z";
  const float mph = velocity.Magnitude() * kMetresPerSecondToMph;
  // The 38 to 48 window holds the tuned 43 mph and is far from the 17 mph of one update per step.
  EXPECT_GT(mph, 38.0f);
  EXPECT_LT(mph, 48.0f);
}

TEST_F(PhysicalWorld, ANegativeThrottleDrivesBackwardsWithItsShareOfTheEngine)
{
  CreateAndSettle();
  BulletPhysicalRocketCar& car = Car();
  car.SetEngineForce(-500);
  for (int wheel = 0; wheel < 4; ++wheel) {
    // The same 1.832 share applies to reverse: -500 becomes -916.
    EXPECT_FLOAT_EQ(car.GetVehicle()->getWheelInfo(wheel).m_engineForce, -916.0f) << "wheel " << wheel;
  }
  Step(100);
  EXPECT_GT(car.GetLinearVelocity().z, 1.0f) << "backwards is +Z";
}

TEST_F(PhysicalWorld, APositiveSteeringAngleTurnsTheCarToItsRight)
{
  CreateAndSettle();
  BulletPhysicalRocketCar& car = Car();
  car.SetSteering(Degrees(20));
  // Wheels 0 and 1 are the front ones and store the angle negated; wheel 2, a rear wheel, does not
  // steer.
  EXPECT_FLOAT_EQ(car.GetVehicle()->getWheelInfo(0).m_steering, -Degrees(20).AsRadians());
  EXPECT_FLOAT_EQ(car.GetVehicle()->getWheelInfo(1).m_steering, -Degrees(20).AsRadians());
  EXPECT_FLOAT_EQ(car.GetVehicle()->getWheelInfo(2).m_steering, 0.0f);
  car.SetEngineForce(500);
  Step(100);
  EXPECT_GT(car.GetLinearVelocity().x, 0.5f) << "heading towards +X, the car's right";
  EXPECT_LT(car.GetAngularVelocity().y, 0.0f) << "clockwise seen from above";
}

TEST_F(PhysicalWorld, AtRestTheAxlesPointRightAndTheFrontOne183MetresAhead)
{
  CreateAndSettle();
  const Axle front = Car().GetFrontAxle();
  const Axle rear = Car().GetRearAxle();
  ExpectVectorNear(front.direction, Vector3(1, 0, 0), 1e-3f, "front axle");
  ExpectVectorNear(rear.direction, Vector3(1, 0, 0), 1e-3f, "rear axle");
  ExpectVectorNear(front.center - rear.center, Vector3(0, 0, -1.83f), 0.01f, "rear to front");
}

TEST_F(PhysicalWorld, InTheAirTheContactNormalIsTheCarsUp)
{
  // The car is not settled here; it is placed 20 m up so that no wheel ray reaches the track.
  thePhysicalWorld->Create(*mTerrain);
  // Rolled 30 degrees about the car's length, high above the track.
  Matrix4 pose = Matrix4::RotationZ(Degrees(30));
  pose.SetPosition(0, 20, 0);
  Car().SetTransform(pose);
  // One step updates the wheel rays so that the contact state reflects the new pose.
  Step(1);
  EXPECT_FALSE(Car().IsInContact());
  // With no wheel touching, the normal is exactly the car's current up; the looser check against
  // the set pose allows for one step of motion.
  ExpectVectorNear(Car().GetWheelContactNormal(), Car().GetTransform().GetBasis(1), 1e-5f, "the car's up");
  ExpectVectorNear(Car().GetWheelContactNormal(), pose.GetBasis(1), 1e-3f, "the pose's up");
}

TEST_F(PhysicalWorld, ATorqueNetsTwiceItsXAndMinusTwiceItsYAndZInCarSpace)
{
  thePhysicalWorld->Create(*mTerrain);
  const Matrix4 pose = Matrix4::RotationY(Degrees(90)) * Matrix4::RotationX(Degrees(20));
  Car().SetTransform(pose);
  Car().ApplyTorque(Vector3(100, 200, 300));
  // X is doubled and Y and Z are negated and doubled: (100, 200, 300) becomes (200, -400, -600),
  // then it is turned into world space by the pose.
  const Vector3 carSpace(200, -400, -600);
  const Vector3 expected = pose.TransformNormal(carSpace);
  ExpectVectorNear(ToFrameworkVector(Car().GetChassisBody()->getTotalTorque()), expected, 1e-2f, "torque");
  // The torque must not add any linear force to the chassis.
  ExpectVectorNear(ToFrameworkVector(Car().GetChassisBody()->getTotalForce()), Vector3(0, 0, 0), 1e-3f, "force");
}

// A scripted drive gives the same pose to the bit, in every build and
// after any number of resets.
TEST_F(PhysicalWorld, AScriptedDriveEndsInThePinnedPoseAfterEveryReset)
{
  // Each run builds the world anew from the same track, so any state left over from an earlier run
  // would change the hash.
  for (int run = 0; run < 3; ++run) {
    thePhysicalWorld->Create(*mTerrain);
    PhysicalRocketCarInterface& car = thePhysicalWorld->GetRocketCar(0);
    // 150 steps (1.5 s) let the car drop and land before the script drives it.
    Step(150);
    car.SetEngineForce(1000);
    car.SetSteering(Degrees(10));
    Step(100);
    car.SetEngineForce(0);
    car.SetBrake(50);
    Step(50);
    car.SetBrake(0);
    car.SetSteering(Degrees(0));
    EXPECT_GT(car.GetTransform().GetPosition().Magnitude(), 10.0f) << "run " << run << ": the car drove";
    // The pinned hash changes with any change to the tuning, the step length or the order of
    // updates.
    EXPECT_EQ(HashPose(car.GetTransform()), 0xf6e48665fe4ad68cull) << "run " << run;
    thePhysicalWorld->Destroy();
  }
}

TEST_F(PhysicalWorld, ACarReferenceReachesTheRebuiltCarAfterAReset)
{
  thePhysicalWorld->Create(*mTerrain);
  PhysicalRocketCarInterface& car = thePhysicalWorld->GetRocketCar(0);
  Step(50);
  thePhysicalWorld->Destroy();
  EXPECT_FALSE(World().IsCreated());
  thePhysicalWorld->Create(*mTerrain);
  // The interface object outlives Destroy, and the next Create rebuilds the car behind the same
  // reference.
  EXPECT_EQ(&car, &thePhysicalWorld->GetRocketCar(0));
  // Exact equality holds because no step has run since Create.
  EXPECT_EQ(car.GetTransform().GetPosition(), Vector3(0, 5, 0)) << "built anew at the start";
  Step(300);
  EXPECT_TRUE(car.IsInContact()) << "the rebuilt car stands on the rebuilt track";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(PhysicalWorld, AWorldThatIsNotCreatedStepsNothingAndHandsOutNoCar)
{
  thePhysicalWorld->Create(*mTerrain);
  Step(20);
  thePhysicalWorld->Destroy();
  const Matrix4 pose = Car().GetTransform();
  Step(10);
  // A second Destroy on a destroyed world must do nothing.
  thePhysicalWorld->Destroy();
  EXPECT_EQ(Car().GetTransform(), pose) << "the car keeps its last pose";
  // A sweep on a world that has not been created reports no hit.
  EXPECT_FALSE(thePhysicalWorld->SphereSweep(SphereSweepRequest{{0, 10, 0}, {0, -10, 0}, 1}).hit);
  EXPECT_FALSE(World().IsCreated());

  // Car() above already reported once per call; clearing the errors leaves only the report from
  // the next call to count.
  mErrors.Clear();
  thePhysicalWorld->GetRocketCar(0);
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "Error: The physical world has not been created.");
}

TEST_F(PhysicalWorld, GravityChangesActFromTheNextStepWithoutARebuild)
{
  theGravity = 0;
  thePhysicalWorld->Create(*mTerrain);
  Step(50);
  // With gravity at zero, nothing moves, so exact equality holds after 50 steps.
  EXPECT_EQ(Car().GetTransform().GetPosition(), Vector3(0, 5, 0)) << "floating";
  EXPECT_EQ(Car().GetLinearVelocity(), Vector3(0, 0, 0));
  theGravity = 9.81f;
  Step(1);
  // A single step of 0.01 s under 9.81 gives 9.81 × 0.01 = 0.0981 m/s downwards.
  EXPECT_NEAR(Car().GetLinearVelocity().y, -0.0981f, 1e-4f);
}

TEST_F(PhysicalWorld, ASweptSphereHitsTheTrackAndTheCarButNotOpenAir)
{
  CreateAndSettle();
  const Vector3 car = Car().GetTransform().GetPosition();
  struct SweepCase
  {
    const char* name;
    SphereSweepRequest request;
    bool hit;
  };
  // Each request is {start, end, radius}. The slope rises 20 × tan 30° ≈ 11.5 m over x 40..60, so
  // it stands about 5.8 m high at x = 50 and tops out below the y = 20 of the sweep above
  // everything.
  const SweepCase cases[] = {
      {"down through the level area", {{20, 10, -40}, {20, -5, -40}, 0.5f}, true},
      {"across the slope", {{50, 20, 0}, {50, 0, 0}, 0.5f}, true},
      {"sideways through the chassis", {car + Vector3(-10, 0.3f, 0), car + Vector3(10, 0.3f, 0), 0.2f}, true},
      {"above everything", {{-30, 20, -50}, {30, 20, 30}, 1.0f}, false},
      {"beside the car, above the ground", {car + Vector3(5, 2, -10), car + Vector3(5, 2, 10), 0.5f}, false},
  };
  for (const SweepCase& test : cases) {
    EXPECT_EQ(thePhysicalWorld->SphereSweep(test.request).hit, test.hit) << test.name;
  }
}

TEST_F(PhysicalWorld, CreatingACreatedWorldIsReportedAndChangesNothing)
{
  thePhysicalWorld->Create(*mTerrain);
  // Pointers are kept so that the checks after the second Create can confirm that the same objects
  // survive.
  const btDiscreteDynamicsWorld* dynamicsWorld = World().GetDynamicsWorld();
  const btRigidBody* body = Car().GetChassisBody();
  Step(10);
  const Matrix4 pose = Car().GetTransform();
  thePhysicalWorld->Create(*mTerrain);
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "Error: World already created, destroy it first!");
  EXPECT_EQ(World().GetDynamicsWorld(), dynamicsWorld);
  EXPECT_EQ(Car().GetChassisBody(), body);
  EXPECT_EQ(Car().GetTransform(), pose);
  Step(300);
  EXPECT_TRUE(Car().IsInContact()) << "the world still works";
}

TEST_F(PhysicalWorld, TheTrackIsAStaticBodyWithItsOwnFriction)
{
  thePhysicalWorld->Create(*mTerrain);
  const btRigidBody* track = World().GetTrackBody();
  ASSERT_NE(track, nullptr);
  // An inverse mass of zero is how the library marks a body that never moves.
  EXPECT_EQ(track->getInvMass(), 0.0f);
  EXPECT_TRUE(track->isStaticObject());
  EXPECT_EQ(ToFrameworkVector(track->getLocalInertia()), Vector3(0, 0, 0));
  // The track and the chassis each keep their own friction: 0.2 and 0.8.
  EXPECT_FLOAT_EQ(track->getFriction(), 0.2f);
  EXPECT_FLOAT_EQ(Car().GetChassisBody()->getFriction(), 0.8f);
  EXPECT_EQ(const_cast<btDiscreteDynamicsWorld*>(World().GetDynamicsWorld())->getDebugDrawer(), &theBulletVisualizer);
  EXPECT_EQ(theBulletVisualizer.getDebugMode(), btIDebugDraw::DBG_DrawWireframe);
}

TEST_F(PhysicalWorld, AMovedCentreOfMassMovesEveryShapeAndWheelAtTheNextCreation)
{
  thePhysicalWorld->Create(*mTerrain);
  const btCollisionShape* shape = Car().GetChassisBody()->getCollisionShape();
  ASSERT_TRUE(shape->isCompound());
  std::vector<btVector3> children;
  // The chassis is a compound of four child shapes, and every child's origin is recorded.
  for (int child = 0; child < 4; ++child) {
    children.push_back(static_cast<const btCompoundShape*>(shape)->getChildTransform(child).getOrigin());
  }
  std::vector<btVector3> wheels;
  for (int wheel = 0; wheel < 4; ++wheel) {
    wheels.push_back(Car().GetVehicle()->getWheelInfo(wheel).m_chassisConnectionPointCS);
  }
  // The default centre-of-mass offset is (0, 0, 0.358).
  EXPECT_EQ(Car().GetCenterOfMassOffset(), Vector3(0, 0, 0.358f));

  theCarPhysicalParameters.centerMass = Vector3(0.1f, -0.2f, 0.5f);
  EXPECT_EQ(Car().GetCenterOfMassOffset(), Vector3(0, 0, 0.358f)) << "not before the next creation";
  thePhysicalWorld->Destroy();
  thePhysicalWorld->Create(*mTerrain);
  // Each shape and wheel shifts by the new offset minus the old one: (0.1, -0.2, 0.5 - 0.358 =
  // 0.142).
  const btVector3 moved(0.1f, -0.2f, 0.5f - 0.358f);
  shape = Car().GetChassisBody()->getCollisionShape();
  for (int child = 0; child < 4; ++child) {
    const btVector3 now = static_cast<const btCompoundShape*>(shape)->getChildTransform(child).getOrigin();
    ExpectVectorNear(ToFrameworkVector(now - children[child]), ToFrameworkVector(moved), 1e-5f,
                     "shape " + std::to_string(child));
  }
  for (int wheel = 0; wheel < 4; ++wheel) {
    const btVector3 now = Car().GetVehicle()->getWheelInfo(wheel).m_chassisConnectionPointCS;
    ExpectVectorNear(ToFrameworkVector(now - wheels[wheel]), ToFrameworkVector(moved), 1e-5f,
                     "wheel " + std::to_string(wheel));
  }
  EXPECT_EQ(Car().GetCenterOfMassOffset(), Vector3(0.1f, -0.2f, 0.5f));
}

TEST_F(PhysicalWorld, AHundredResetsLeaveAWorkingWorld)
{
  // After 100 create, step and destroy cycles, the world must still settle the car with no
  // reports.
  for (int reset = 0; reset < 100; ++reset) {
    thePhysicalWorld->Create(*mTerrain);
    Step(5);
    thePhysicalWorld->Destroy();
  }
  CreateAndSettle();
  EXPECT_TRUE(Car().IsInContact());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The program ends with the world created: the world takes itself apart in
// the order the library needs (a sanitizer build also checks that nothing
// leaks).
TEST_F(PhysicalWorld, TheProgramEndsCleanlyWithACreatedWorld)
{
  if (RanInAFreshProcess()) {
    return;
  }
  CreateAndSettle();
  // TearDown then skips Destroy, so the world is taken apart only when the program exits.
  mLeaveWorldCreated = true;
}

// Tracks the world cannot use are reported naming the file; the world is
// built without a track body, and the car falls instead of crashing.
TEST_F(PhysicalWorld, AnUnusableTrackIsReportedAndLeavesAWorldWithoutATrack)
{
  struct TrackCase
  {
    const char* name;
    void (*write)();
  };
  const TrackCase cases[] = {
      {"missing", [] { std::filesystem::remove(theTrackMeshFile); }},
      {"not a mesh", [] { WriteFile(theTrackMeshFile, "a shopping list, not a mesh\n"); }},
      {"truncated",
       [] {
         WriteTestTrack();
         std::filesystem::resize_file(theTrackMeshFile, std::filesystem::file_size(theTrackMeshFile) / 2);
       }},
      {"without triangles",
       [] { WriteTestTrack([](bwkImplementation::MeshImplementation& mesh) { mesh.mIndices.clear(); }); }},
      {"an infinite vertex",
       [] {
         WriteTestTrack([](bwkImplementation::MeshImplementation& mesh) {
           mesh.mVertices[1].position.x = std::numeric_limits<float>::infinity();
         });
       }},
      {"a vertex beyond the float range at twice its size",
       [] {
         // 3e38 fits in a float, but the world metres are twice the file units, and 6e38 does not
         // fit.
         WriteTestTrack([](bwkImplementation::MeshImplementation& mesh) { mesh.mVertices[1].position.x = 3e38f; });
       }},
  };
  for (const TrackCase& test : cases) {
    // The file is rewritten before each Create; the errors are cleared so that Contains sees only
    // this creation's reports.
    test.write();
    mErrors.Clear();
    thePhysicalWorld->Create(*mTerrain);
    EXPECT_TRUE(World().IsCreated()) << test.name;
    EXPECT_EQ(World().GetTrackBody(), nullptr) << test.name;
    EXPECT_TRUE(mErrors.Contains(theTrackMeshFile)) << test.name << ": " << mErrors.AllMessages();
    // Falling from 5 m for 1.5 s reaches 5 − ½ × 9.81 × 1.5² ≈ −6 m, well below zero.
    Step(150);
    EXPECT_LT(Car().GetTransform().GetPosition().y, 0.0f) << test.name << ": nothing to stand on";
    thePhysicalWorld->Destroy();
  }
}

// Where a report throws (as while files are reloaded), a track that cannot
// be read leaves no half-built world behind: the next creation starts clean.
TEST_F(PhysicalWorld, AThrownTrackReportLeavesNoWorldBehind)
{
  std::filesystem::remove(theTrackMeshFile);
  {
    // The braces end the throwing scope before the later checks, so their reports are recorded and
    // not thrown.
    const Moonquill::Core::Error::ThrowOnErrorScope throwing(true);
    EXPECT_THROW(thePhysicalWorld->Create(*mTerrain), Moonquill::Core::Error::ErroredException);
  }
  EXPECT_FALSE(World().IsCreated());
  // The track is written again so that the next creation can succeed.
  WriteTestTrack();
  CreateAndSettle();
  EXPECT_TRUE(Car().IsInContact());
}

}  // namespace

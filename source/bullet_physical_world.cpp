/*
 * Builds, steps and takes apart the one physical world. Create and Destroy bracket everything
 * else, and each other entry point either checks IsCreated, which is true while the dynamics world
 * pointer is set, or reports first. The car is created inside the dynamics world after the track
 * body and removed from it before the world is reset. SphereSweep asks only whether a sphere
 * moving in a straight line would touch anything.
 */
#include "bullet_physical_world.h"

#include "bullet_conversions.h"
#include "bullet_visualizer.h"
#include "physics_panels.h"
#include "terrain.h"
#include "triangle_mesh_shape.h"

#include "moonquill/core/error.h"

#include <vector>

namespace {

// Each Simulate passes 0.01 s with a fixed step of 0.01 s, so the library normally advances
// exactly one internal step per call.
constexpr btScalar kStepSeconds = 0.01f;
constexpr int kMaximumSubsteps = 2;

// Marks a sweep that touched anything. It keeps the closest hit fraction at
// 1, so the sweep is never shortened and every candidate is reported.
class CollisionCallback : public btCollisionWorld::ConvexResultCallback
{
public:
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override
  {
    hit = true;
    return 1.0f;
  }

  // Read by SphereSweep once the test returns; it stays false when no candidate was reported.
  bool hit = false;
};

// Constructed before main and destroyed after it; its destructor runs Destroy, so a world still
// created at exit is taken apart in the same order.
BulletPhysicalWorld theBulletPhysicalWorld;

}  // namespace

float theGravity = 9.81f;
PhysicalWorldInterface* thePhysicalWorld = &theBulletPhysicalWorld;

BulletPhysicalWorld::BulletPhysicalWorld() = default;

BulletPhysicalWorld::~BulletPhysicalWorld()
{
  Destroy();
}

void BulletPhysicalWorld::Create(const Terrain& terrain)
{
  // The report may return instead of throwing, so the guard below still keeps a second creation
  // from overwriting live objects.
  mq_error_if(IsCreated(), "Error: World already created, destroy it first!");
  if (IsCreated()) {
    return;
  }
  // The track is read before anything is built: a report that throws (as
  // under throw-on-error) then leaves no half-built world behind.
  std::vector<Moonquill::Math::Vector3> positions;
  std::vector<Brasswick::VertexIndex> indices;
  const bool trackRead = terrain.GetCollisionTriangles(positions, indices);

  // Order matters: the dispatcher takes the configuration, and the dynamics world keeps raw
  // pointers to all four, which is why Destroy resets it before them.
  mBroadphase = std::make_unique<btDbvtBroadphase>();
  mCollisionConfiguration = std::make_unique<btDefaultCollisionConfiguration>(btDefaultCollisionConstructionInfo());
  mDispatcher = std::make_unique<btCollisionDispatcher>(mCollisionConfiguration.get());
  mSolver = std::make_unique<btSequentialImpulseConstraintSolver>();
  mDynamicsWorld = std::make_unique<btDiscreteDynamicsWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(),
                                                             mCollisionConfiguration.get());
  // The vectors are moved, not copied; after this, positions and indices are empty either way.
  if (trackRead) {
    CreateTrackBody(std::move(positions), std::move(indices));
  }
  for (BulletPhysicalRocketCar& car : mRocketCars) {
    car.Create(*mDynamicsWorld);
  }
  theBulletVisualizer.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
  mDynamicsWorld->setDebugDrawer(&theBulletVisualizer);
}

void BulletPhysicalWorld::CreateTrackBody(std::vector<Moonquill::Math::Vector3>&& positions,
                                          std::vector<Brasswick::VertexIndex>&& indices)
{
  // A null shape leaves the world with no track body and mTrackMotionState unset.
  mTrackShape = TriangleMeshShape::Create(std::move(positions), std::move(indices));
  if (mTrackShape == nullptr) {
    return;
  }
  btTransform identity;
  identity.setIdentity();
  mTrackMotionState = std::make_unique<btDefaultMotionState>(identity);
  // Mass 0 with zero inertia makes the body static: the solver never moves it, it only pushes
  // against it.
  mTrackBody = std::make_unique<btRigidBody>(0.0f, mTrackMotionState.get(), mTrackShape.get(), btVector3(0, 0, 0));
  mTrackBody->setFriction(0.2f);
  mDynamicsWorld->addRigidBody(mTrackBody.get());
}

void BulletPhysicalWorld::Destroy()
{
  if (!IsCreated()) {
    return;
  }
  for (BulletPhysicalRocketCar& car : mRocketCars) {
    car.RemoveFrom(*mDynamicsWorld);
  }
  // Only a track that was read and held whole triangles was added.
  if (mTrackBody != nullptr) {
    mDynamicsWorld->removeRigidBody(mTrackBody.get());
  }
  mDynamicsWorld.reset();
  mSolver.reset();
  mDispatcher.reset();
  mCollisionConfiguration.reset();
  mBroadphase.reset();
  // The body goes before the motion state and shape it points at.
  mTrackBody.reset();
  mTrackMotionState.reset();
  mTrackShape.reset();
}

void BulletPhysicalWorld::Simulate()
{
  if (!IsCreated()) {
    return;
  }
  for (BulletPhysicalRocketCar& car : mRocketCars) {
    car.Simulate(*mDynamicsWorld);
  }
  mDynamicsWorld->setGravity(btVector3(0, -theGravity, 0));
  mDynamicsWorld->stepSimulation(kStepSeconds, kMaximumSubsteps, kStepSeconds);
}

void BulletPhysicalWorld::DebugRender(bool hidden)
{
  if (!hidden && IsCreated()) {
    mDynamicsWorld->debugDrawWorld();
  }
  for (BulletPhysicalRocketCar& car : mRocketCars) {
    car.DebugRender(hidden);
  }
  ShowWorldPhysicalParametersPanel();
  ShowCarPhysicalParametersPanel();
}

PhysicalRocketCarInterface& BulletPhysicalWorld::GetRocketCar(const std::size_t& index)
{
  mq_error_if(!IsCreated(), "Error: The physical world has not been created.");
  // mRocketCars holds one car, so 0 is the only valid index; std::array's operator[] does not
  // check it.
  return mRocketCars[index];
}

const PhysicalRocketCarInterface& BulletPhysicalWorld::GetRocketCar(const std::size_t& index) const
{
  mq_error_if(!IsCreated(), "Error: The physical world has not been created.");
  return mRocketCars[index];
}

SphereSweepResult BulletPhysicalWorld::SphereSweep(const SphereSweepRequest& request)
{
  if (!IsCreated()) {
    return SphereSweepResult();
  }
  // Identity rotations: a sphere's sweep depends only on the two origins.
  btTransform from;
  from.setIdentity();
  from.setOrigin(ToBulletVector(request.from));
  btTransform to;
  to.setIdentity();
  to.setOrigin(ToBulletVector(request.to));
  CollisionCallback callback;
  btSphereShape sphere(request.radius);
  // The last argument, 0, lets the sweep allow no extra penetration before counting a hit.
  mDynamicsWorld->convexSweepTest(&sphere, from, to, callback, 0.0f);
  SphereSweepResult result;
  result.hit = callback.hit;
  return result;
}

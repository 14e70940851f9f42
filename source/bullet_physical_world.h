#ifndef DUNEHOWLER_BULLET_PHYSICAL_WORLD_H
#define DUNEHOWLER_BULLET_PHYSICAL_WORLD_H

// The physical world on the physics library: a discrete dynamics world with
// an AABB-tree broadphase, the default collision configuration, its
// dispatcher and a sequential impulse solver; a static body of the
// terrain's triangles; and the one car, held by value so that references to
// it outlive any number of resets. The game reaches the one object through
// thePhysicalWorld. Main thread only.
//
// The world owns everything it builds and takes it apart in the order the
// library needs: the car's vehicle and body and the track body leave the
// dynamics world, the dynamics world goes (its destructor still walks the
// broadphase and dispatcher), then the solver, dispatcher, configuration,
// broadphase, and last the track's shape and arrays.

#include "bullet_physical_rocket_car.h"
#include "physical_world_interface.h"

#include "bwk/mesh_vertex.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

class TriangleMeshShape;

// Gravity's magnitude in m/s² (9.81 at start); every step applies it, so a
// change acts from the next step on.
extern float theGravity;

class BulletPhysicalWorld : public PhysicalWorldInterface
{
public:
  // Not created; the car exists without its physics objects.
  BulletPhysicalWorld();
  ~BulletPhysicalWorld() override;

  BulletPhysicalWorld(const BulletPhysicalWorld&) = delete;
  BulletPhysicalWorld& operator=(const BulletPhysicalWorld&) = delete;

  // Reads the terrain's triangles first, then builds the world, the track body
  // (friction 0.2) and the car, and installs theBulletVisualizer as the
  // debug drawer in wireframe mode. On a created world: "Error: World
  // already created, destroy it first!" and nothing changes. A track the
  // terrain cannot export (reported by the terrain) leaves a world without
  // a track body.
  void Create(const Terrain& terrain) override;
  void Destroy() override;

  // The cars' part, gravity (0, -theGravity, 0), then one library step of
  // 0.01 s.
  void Simulate() override;

  // Nothing is drawn while the world is not created; the panels show all
  // the same.
  void DebugRender(bool hidden) override;

  // "Error: The physical world has not been created." while not created.
  PhysicalRocketCarInterface& GetRocketCar(const std::size_t& index) override;
  const PhysicalRocketCarInterface& GetRocketCar(const std::size_t& index) const override;

  // No hit while the world is not created.
  SphereSweepResult SphereSweep(const SphereSweepRequest& request) override;

  bool IsCreated() const { return mDynamicsWorld != nullptr; }

  // For tests and tools: the library's world and the track body (null
  // when not created, or created without a track).
  const btDiscreteDynamicsWorld* GetDynamicsWorld() const { return mDynamicsWorld.get(); }
  const btRigidBody* GetTrackBody() const { return mTrackBody.get(); }

private:
  // The static body of the track's world-space triangles; none when they
  // hold no whole triangle.
  void CreateTrackBody(std::vector<Moonquill::Math::Vector3>&& positions,
                       std::vector<Brasswick::VertexIndex>&& indices);

  std::unique_ptr<btDiscreteDynamicsWorld> mDynamicsWorld;
  std::unique_ptr<btBroadphaseInterface> mBroadphase;
  std::unique_ptr<btCollisionConfiguration> mCollisionConfiguration;
  std::unique_ptr<btCollisionDispatcher> mDispatcher;
  std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
  std::array<BulletPhysicalRocketCar, 1> mRocketCars;

  std::unique_ptr<TriangleMeshShape> mTrackShape;
  std::unique_ptr<btDefaultMotionState> mTrackMotionState;
  std::unique_ptr<btRigidBody> mTrackBody;
};

#endif

#ifndef DUNEHOWLER_BULLET_PHYSICAL_ROCKET_CAR_H
#define DUNEHOWLER_BULLET_PHYSICAL_ROCKET_CAR_H

// The player's car as a raycast vehicle of the physics library: one
// dynamic body, a compound of three capsules and a sphere, on four
// ray-cast wheels with suspension, shaped by theCarPhysicalParameters. A
// wheel stands only on ground: a face within 45 degrees of level that its
// ray meets within 45 degrees of head-on; its ray passes through walls and
// through floor met edge-on. The physical world holds it by value (so it is
// never copied or moved), builds it at every creation and runs its part of
// every step. Main thread only.
//
// The car owns everything it builds. Its body and vehicle stay after the
// world is destroyed (they belong to no world then, and answer with the
// last pose) and are replaced at the next creation; whatever they use (the
// shapes, the motion state, the ray caster) lives exactly as long as they
// do.

#include "physical_rocket_car_interface.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>

class BulletPhysicalRocketCar : public PhysicalRocketCarInterface
{
public:
  // No body and no vehicle yet, zero offset, not in contact.
  BulletPhysicalRocketCar();
  ~BulletPhysicalRocketCar() override;

  BulletPhysicalRocketCar(const BulletPhysicalRocketCar&) = delete;
  BulletPhysicalRocketCar& operator=(const BulletPhysicalRocketCar&) = delete;

  // Releases what an earlier creation built, then builds the car at
  // (0, 5, 0), level, and adds its body and vehicle to the world.
  void Create(btDiscreteDynamicsWorld& dynamicsWorld);

  // Takes the vehicle and the body out of the world, which is about to be
  // deleted; they keep their state.
  void RemoveFrom(btDiscreteDynamicsWorld& dynamicsWorld);

  // The car's part of a world step, before the world's own: the vehicle
  // updated twice (the world's step updates it a third time; the car's
  // tuning relies on three updates a step), then the contact flag.
  void Simulate(btDiscreteDynamicsWorld& dynamicsWorld);

  Moonquill::Math::Matrix4 GetTransform() const override;
  void SetTransform(const Moonquill::Math::Matrix4& transform) override;
  Moonquill::Math::Matrix4 GetTireTransform(const int& wheelIndex) const override;
  Moonquill::Math::Vector3 GetAngularVelocity() const override;
  void SetAngularVelocity(const Moonquill::Math::Vector3& velocity) override;
  Moonquill::Math::Vector3 GetLinearVelocity() const override;
  // Reported without a body.
  void SetLinearVelocity(const Moonquill::Math::Vector3& velocity) override;
  Moonquill::Math::Vector3 GetCenterOfMassOffset() const override { return mCenterMass; }
  void ApplyForce(const Moonquill::Math::Vector3& force, const Moonquill::Math::Vector3& relativePosition) override;
  void ApplyCentralForce(const Moonquill::Math::Vector3& force) override;
  void ApplyTorque(const Moonquill::Math::Vector3& torque) override;
  // Nothing without a vehicle.
  void SetSteering(const Moonquill::Math::AngleType<float>& angle) override;
  void SetEngineForce(float value) override;
  void SetBrake(float value) override;
  void SetTireFriction(float front, float rear) override;
  void SetDamping(float linear, float angular) override;
  Axle GetFrontAxle() const override;
  Axle GetRearAxle() const override;
  bool IsInContact() const override { return mIsInContact; }
  Moonquill::Math::Vector3 GetWheelContactNormal() const override;

  // For tests and tools: the library's own objects; null before the first
  // creation.
  const btRigidBody* GetChassisBody() const { return mChassisBody.get(); }
  const btRaycastVehicle* GetVehicle() const { return mVehicle.get(); }

private:
  // Vehicle first, then the body, then what they use.
  void Release();
  void BuildChassis(btDiscreteDynamicsWorld& dynamicsWorld);
  void BuildVehicle(btDiscreteDynamicsWorld& dynamicsWorld);
  Axle GetAxle(int firstWheel, int secondWheel) const;

  // What the body and the vehicle use; declared before them so that they
  // also go first when the car ends.
  std::array<std::unique_ptr<btCollisionShape>, 4> mChildShapes;
  std::unique_ptr<btCompoundShape> mChassisShape;
  std::unique_ptr<btDefaultMotionState> mMotionState;
  std::unique_ptr<btVehicleRaycaster> mRaycaster;

  std::unique_ptr<btRigidBody> mChassisBody;
  std::unique_ptr<btRaycastVehicle> mVehicle;
  Moonquill::Math::Vector3 mCenterMass;
  bool mIsInContact;
};

#endif

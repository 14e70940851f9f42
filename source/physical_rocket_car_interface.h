#ifndef DUNEHOWLER_PHYSICAL_ROCKET_CAR_INTERFACE_H
#define DUNEHOWLER_PHYSICAL_ROCKET_CAR_INTERFACE_H

// The game's view of the player's car in the physical world: its pose and
// velocities, the forces the driving model applies, and what the wheels
// feel. The physical world owns the one car and hands out references that
// stay valid for the whole program, across world resets. Main thread only.
//
// Units: metres, kilograms, seconds, newtons. Car space: +X is the car's
// right, +Y its up, -Z its forward (a car transform's z row points
// backwards).

#include "moonquill/math/mq_angle.h"
#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

// One axle of the car, by value.
struct Axle
{
  // World position midway between the axle's two wheels.
  Moonquill::Math::Vector3 center;
  // Unit vector from the axle's left wheel to its right one.
  Moonquill::Math::Vector3 direction;
};

class PhysicalRocketCarInterface
{
public:
  virtual ~PhysicalRocketCarInterface();

  // The chassis's world transform (its centre of mass).
  virtual Moonquill::Math::Matrix4 GetTransform() const = 0;
  // Moves the chassis; its velocities stay as they are.
  virtual void SetTransform(const Moonquill::Math::Matrix4& transform) = 0;
  // The world transform of wheel 0 (front right), 1 (front left), 2 (rear
  // right) or 3 (rear left); no other index is valid.
  virtual Moonquill::Math::Matrix4 GetTireTransform(const int& wheelIndex) const = 0;

  // World space: radians per second, metres per second.
  virtual Moonquill::Math::Vector3 GetAngularVelocity() const = 0;
  virtual void SetAngularVelocity(const Moonquill::Math::Vector3& velocity) = 0;
  virtual Moonquill::Math::Vector3 GetLinearVelocity() const = 0;
  virtual void SetLinearVelocity(const Moonquill::Math::Vector3& velocity) = 0;

  // The offset every shape and wheel was built with at the last creation.
  virtual Moonquill::Math::Vector3 GetCenterOfMassOffset() const = 0;

  // Force and position relative to the centre of mass, both in car space.
  virtual void ApplyForce(const Moonquill::Math::Vector3& force, const Moonquill::Math::Vector3& relativePosition) = 0;
  virtual void ApplyCentralForce(const Moonquill::Math::Vector3& force) = 0;
  // Three force couples about the car's axes; the net torque in car space
  // is (2 x, -2 y, -2 z).
  virtual void ApplyTorque(const Moonquill::Math::Vector3& torque) = 0;

  // A positive angle turns the front wheels towards the car's right.
  virtual void SetSteering(const Moonquill::Math::AngleType<float>& angle) = 0;
  // 1000 is the full engine force on each of the four wheels; negative
  // values drive backwards.
  virtual void SetEngineForce(float value) = 0;
  virtual void SetBrake(float value) = 0;
  virtual void SetTireFriction(float front, float rear) = 0;
  virtual void SetDamping(float linear, float angular) = 0;

  virtual Axle GetFrontAxle() const = 0;
  virtual Axle GetRearAxle() const = 0;

  // Whether any wheel touched the ground in the car's last step.
  virtual bool IsInContact() const = 0;
  // The unit sum of the four wheels' ground normals; a wheel in the air
  // counts as the car's up.
  virtual Moonquill::Math::Vector3 GetWheelContactNormal() const = 0;

  // Draws nothing unless a car overrides it.
  virtual void DebugRender(bool hidden);
};

#endif

#include "bullet_physical_rocket_car.h"

#include "bullet_conversions.h"
#include "car_physical_parameters.h"

#include "moonquill/core/error.h"

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

namespace {

constexpr btScalar kStepSeconds = 0.01f;
constexpr int kWheelCount = 4;
// cos 45 degrees: ground faces at most this far from straight up and from
// straight against the wheel's ray, clear of the track's 32-degree slope
// and of the car landing on it.
constexpr btScalar kGroundCosine = 0.70710678f;

// The closest hit along a wheel's ray that the wheel can stand on. A wall
// taken for ground holds the wheel against its face and drives the car up
// it; floor met edge-on by the ray of a car lying on its side drives the
// car along on its side; and the rear wheels of a car whose nose a crash
// threw more than about 35 degrees up a wall push it on up onto its tail.
class GroundRayCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override
  {
    // The library turns the normal towards the ray's start.
    btVector3 normal = rayResult.m_hitNormalLocal;
    if (!normalInWorldSpace) {
      normal = rayResult.m_collisionObject->getWorldTransform().getBasis() * normal;
    }
    normal.normalize();
    const btVector3 along = (m_rayToWorld - m_rayFromWorld).normalized();
    if (normal.y() < kGroundCosine || -normal.dot(along) < kGroundCosine) {
      // The ray goes on through it; returning the closest fraction so far
      // keeps that bound unchanged.
      return m_closestHitFraction;
    }
    return ClosestRayResultCallback::addSingleResult(rayResult, normalInWorldSpace);
  }
};

// The library's default wheel ray caster, seeing only ground.
class GroundRaycaster : public btVehicleRaycaster
{
public:
  explicit GroundRaycaster(btDynamicsWorld& dynamicsWorld) : mDynamicsWorld(dynamicsWorld) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
  {
    GroundRayCallback callback(from, to);
    mDynamicsWorld.rayTest(from, to, callback);
    const btRigidBody* body = callback.hasHit() ? btRigidBody::upcast(callback.m_collisionObject) : nullptr;
    if (body == nullptr || !body->hasContactResponse()) {
      return nullptr;
    }
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }

private:
  btDynamicsWorld& mDynamicsWorld;
};

// A child of the chassis at position + the centre-of-mass offset; a capsule
// (upright by default) is laid along the car's length.
btTransform ChildTransform(const Vector3& position, const Vector3& centerMass, bool alongLength)
{
  btTransform transform;
  transform.setIdentity();
  if (alongLength) {
    transform.setRotation(btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI));
  }
  transform.setOrigin(ToBulletVector(position + centerMass));
  return transform;
}

// The wheel's ray hit the ground in the vehicle's last update.
bool WheelTouches(const btWheelInfo& wheel)
{
  return wheel.m_raycastInfo.m_isInContact;
}

}  // namespace

BulletPhysicalRocketCar::BulletPhysicalRocketCar() : mIsInContact(false) {}

BulletPhysicalRocketCar::~BulletPhysicalRocketCar()
{
  Release();
}

void BulletPhysicalRocketCar::Release()
{
  mVehicle.reset();
  mChassisBody.reset();
  mRaycaster.reset();
  mMotionState.reset();
  mChassisShape.reset();
  for (std::unique_ptr<btCollisionShape>& shape : mChildShapes) {
    shape.reset();
  }
}

void BulletPhysicalRocketCar::Create(btDiscreteDynamicsWorld& dynamicsWorld)
{
  Release();
  mIsInContact = false;
  mCenterMass = theCarPhysicalParameters.centerMass;
  BuildChassis(dynamicsWorld);
  BuildVehicle(dynamicsWorld);
}

void BulletPhysicalRocketCar::BuildChassis(btDiscreteDynamicsWorld& dynamicsWorld)
{
  const CarPhysicalParameters& parameters = theCarPhysicalParameters;
  const Vector3 leftCapsulePosition(-parameters.capsulePosition.x, parameters.capsulePosition.y,
                                    parameters.capsulePosition.z);
  mChildShapes[0] = std::make_unique<btCapsuleShape>(parameters.capsuleSize.x, parameters.capsuleSize.y);
  mChildShapes[1] = std::make_unique<btCapsuleShape>(parameters.capsuleSize.x, parameters.capsuleSize.y);
  mChildShapes[2] = std::make_unique<btCapsuleShape>(parameters.midCapsuleSize.x, parameters.midCapsuleSize.y);
  mChildShapes[3] = std::make_unique<btSphereShape>(parameters.sphereRadius);
  const btTransform childTransforms[] = {
      ChildTransform(parameters.capsulePosition, mCenterMass, true),
      ChildTransform(leftCapsulePosition, mCenterMass, true),
      ChildTransform(parameters.midCapsulePosition, mCenterMass, true),
      ChildTransform(parameters.spherePosition, mCenterMass, false),
  };
  mChassisShape = std::make_unique<btCompoundShape>(false, kWheelCount);
  for (std::size_t child = 0; child < mChildShapes.size(); ++child) {
    mChassisShape->addChildShape(childTransforms[child], mChildShapes[child].get());
  }

  // The tuning was made with a box's inertia, not the compound's.
  btVector3 inertia(0, 0, 0);
  btBoxShape(ToBulletVector(parameters.inertiaHalfExtents)).calculateLocalInertia(parameters.mass, inertia);

  btTransform start;
  start.setIdentity();
  start.setOrigin(btVector3(0, 5, 0));
  mMotionState = std::make_unique<btDefaultMotionState>(start);
  mChassisBody = std::make_unique<btRigidBody>(parameters.mass, mMotionState.get(), mChassisShape.get(), inertia);
  mChassisBody->setFriction(0.8f);
  dynamicsWorld.addRigidBody(mChassisBody.get());
}

void BulletPhysicalRocketCar::BuildVehicle(btDiscreteDynamicsWorld& dynamicsWorld)
{
  const CarPhysicalParameters& parameters = theCarPhysicalParameters;
  mRaycaster = std::make_unique<GroundRaycaster>(dynamicsWorld);
  mVehicle = std::make_unique<btRaycastVehicle>(parameters.frontTuning, mChassisBody.get(), mRaycaster.get());
  dynamicsWorld.addVehicle(mVehicle.get());
  mChassisBody->setActivationState(DISABLE_DEACTIVATION);
  mVehicle->setCoordinateSystem(0, 1, 2);

  struct WheelPlace
  {
    Vector3 connection;
    bool front;
  };
  const WheelPlace wheels[kWheelCount] = {
      {{0.680602f, 0.28f, -1.03f}, true},
      {{-0.680602f, 0.28f, -1.03f}, true},
      {{0.680602f, 0.28f, 0.8f}, false},
      {{-0.680602f, 0.28f, 0.8f}, false},
  };
  const btVector3 down(0, -1, 0);
  const btVector3 axle(1, 0, 0);
  for (const WheelPlace& wheel : wheels) {
    mVehicle->addWheel(ToBulletVector(wheel.connection + mCenterMass), down, axle,
                       wheel.front ? parameters.frontSuspensionLength : parameters.rearSuspensionLength,
                       wheel.front ? parameters.frontTireRadius : parameters.rearTireRadius,
                       wheel.front ? parameters.frontTuning : parameters.rearTuning, wheel.front);
  }
}

void BulletPhysicalRocketCar::RemoveFrom(btDiscreteDynamicsWorld& dynamicsWorld)
{
  if (mVehicle != nullptr) {
    dynamicsWorld.removeVehicle(mVehicle.get());
  }
  if (mChassisBody != nullptr) {
    dynamicsWorld.removeRigidBody(mChassisBody.get());
  }
}

void BulletPhysicalRocketCar::Simulate(btDiscreteDynamicsWorld& dynamicsWorld)
{
  mVehicle->updateAction(&dynamicsWorld, kStepSeconds);
  mVehicle->updateVehicle(kStepSeconds);
  mIsInContact = false;
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    mIsInContact = mIsInContact || WheelTouches(mVehicle->getWheelInfo(wheel));
  }
}

Matrix4 BulletPhysicalRocketCar::GetTransform() const
{
  return ToFrameworkMatrix(mVehicle->getChassisWorldTransform());
}

void BulletPhysicalRocketCar::SetTransform(const Matrix4& transform)
{
  mChassisBody->setWorldTransform(ToBulletTransform(transform));
}

Matrix4 BulletPhysicalRocketCar::GetTireTransform(const int& wheelIndex) const
{
  return ToFrameworkMatrix(mVehicle->getWheelTransformWS(wheelIndex));
}

Vector3 BulletPhysicalRocketCar::GetAngularVelocity() const
{
  return ToFrameworkVector(mChassisBody->getAngularVelocity());
}

void BulletPhysicalRocketCar::SetAngularVelocity(const Vector3& velocity)
{
  mChassisBody->setAngularVelocity(ToBulletVector(velocity));
}

Vector3 BulletPhysicalRocketCar::GetLinearVelocity() const
{
  return ToFrameworkVector(mChassisBody->getLinearVelocity());
}

void BulletPhysicalRocketCar::SetLinearVelocity(const Vector3& velocity)
{
  mq_error_if(mChassisBody == nullptr, "Expected a valid bullet body.");
  if (mChassisBody != nullptr) {
    mChassisBody->setLinearVelocity(ToBulletVector(velocity));
  }
}

void BulletPhysicalRocketCar::ApplyForce(const Vector3& force, const Vector3& relativePosition)
{
  const btMatrix3x3& carToWorld = mChassisBody->getCenterOfMassTransform().getBasis();
  mChassisBody->applyForce(carToWorld * ToBulletVector(force), carToWorld * ToBulletVector(relativePosition));
}

void BulletPhysicalRocketCar::ApplyCentralForce(const Vector3& force)
{
  mChassisBody->applyCentralForce(mChassisBody->getCenterOfMassTransform().getBasis() * ToBulletVector(force));
}

void BulletPhysicalRocketCar::ApplyTorque(const Vector3& torque)
{
  // Force couples through ApplyForce, so the torque is turned from car
  // space like every other force; each couple has arms of 1 m on both
  // sides, which doubles it (the car's tuning counts on that).
  ApplyForce(Vector3(0, -torque.x, 0), Vector3(0, 0, 1));
  ApplyForce(Vector3(0, torque.x, 0), Vector3(0, 0, -1));
  ApplyForce(Vector3(-torque.y, 0, 0), Vector3(0, 0, 1));
  ApplyForce(Vector3(torque.y, 0, 0), Vector3(0, 0, -1));
  ApplyForce(Vector3(0, -torque.z, 0), Vector3(1, 0, 0));
  ApplyForce(Vector3(0, torque.z, 0), Vector3(-1, 0, 0));
}

void BulletPhysicalRocketCar::SetSteering(const Moonquill::Math::AngleType<float>& angle)
{
  if (mVehicle == nullptr) {
    return;
  }
  // The library turns a wheel by a positive value about +Y, which for a car
  // driving towards -Z is to its left.
  for (int wheel = 0; wheel < 2; ++wheel) {
    mVehicle->setSteeringValue(-angle.AsRadians(), wheel);
  }
}

void BulletPhysicalRocketCar::SetEngineForce(float value)
{
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    mVehicle->applyEngineForce(value / 1000.0f * theCarPhysicalParameters.engineForce, wheel);
  }
}

void BulletPhysicalRocketCar::SetBrake(float value)
{
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    mVehicle->setBrake(value, wheel);
  }
}

void BulletPhysicalRocketCar::SetTireFriction(float front, float rear)
{
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    mVehicle->getWheelInfo(wheel).m_frictionSlip = wheel < 2 ? front : rear;
  }
}

void BulletPhysicalRocketCar::SetDamping(float linear, float angular)
{
  mChassisBody->setDamping(linear, angular);
}

Axle BulletPhysicalRocketCar::GetAxle(int firstWheel, int secondWheel) const
{
  const Vector3 first = ToFrameworkVector(mVehicle->getWheelInfo(firstWheel).m_worldTransform.getOrigin());
  const Vector3 second = ToFrameworkVector(mVehicle->getWheelInfo(secondWheel).m_worldTransform.getOrigin());
  return Axle{second + (first - second) / 2.0f, (first - second).GetNormalized()};
}

Axle BulletPhysicalRocketCar::GetFrontAxle() const
{
  return GetAxle(0, 1);
}

Axle BulletPhysicalRocketCar::GetRearAxle() const
{
  return GetAxle(2, 3);
}

Vector3 BulletPhysicalRocketCar::GetWheelContactNormal() const
{
  Vector3 sum;
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    sum += ToFrameworkVector(mVehicle->getWheelInfo(wheel).m_raycastInfo.m_contactNormalWS);
  }
  return sum.GetNormalized();
}

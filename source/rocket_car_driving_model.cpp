// How the rocket car drives: the driving model's part of the car entity's
// step. Grip driving with an engine, brakes and speed-dependent steering;
// drifting, where the tyres lose all grip and the car hovers on forces of
// its own; and air control. Boost is earned by drifting at a good angle and
// by landing down a steep slope, and spent as a forward push while the
// throttle is held. All numbers come from theRocketCarTuning unless they
// are written here.

#include "rocket_car_entity.h"

#include "game_helpers.h"
#include "physical_rocket_car_interface.h"
#include "rocket_car_tuning.h"

#include "moonquill/core/log.h"
#include "moonquill/graphics/screen.h"

#include <cmath>

using Moonquill::Game::GameTimer;
using Moonquill::Math::AngleType;
using Moonquill::Math::Degrees;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

namespace {

const GameTimer kMaximumBoostStore(1000);
const GameTimer kLandingBoost(500);
const GameTimer kBoostSpentPerStep(5);
constexpr float kBoostForce = 18000.0f;
// Reverse runs at this share of the top speed, and its engine at half the
// forward one (-500 per unit of pedal).
constexpr float kReverseTopSpeedShare = 0.444f;
constexpr float kForwardEngine = 1000.0f;
constexpr float kReverseEngine = -500.0f;
constexpr float kBrakePerPedal = 15.0f;
// Counter-steering in a drift turns the car this much harder.
constexpr float kCounterYawFactor = 12.5f;
// The air gravity is a force of this many newtons per unit, whatever the
// car's mass.
constexpr float kAirGravityScale = 900.0f;
constexpr float kGreatLandingHeading = 20.0f;
constexpr std::uint32_t kDriftGaugeColor = 0xFFB129D5;

Vector3 Flat(Vector3 vector)
{
  vector.y = 0.0f;
  return vector;
}

// The angle on the ground between where the car points and where it goes.
AngleType<float> DriftAngle(const PhysicalRocketCarInterface& car)
{
  const Vector3 forward = -Flat(car.GetTransform().GetBasis(2)).GetNormalized();
  const Vector3 travel = Flat(car.GetLinearVelocity()).GetNormalized();
  return Moonquill::Math::Vector3AngleBetween(&forward, &travel);
}

}  // namespace

void RocketCarEntity::Drive(PhysicalRocketCarInterface& car)
{
  const RocketCarTuning& tuning = theRocketCarTuning;
  const AngleType<float> driftAngle = DriftAngle(car);
  if (driftAngle.AsDegrees() < tuning.minimumDriftAngle || GetSpeedMPH() < tuning.minimumDriftSpeed ||
      mController.GetBrake() > 0.05f) {
    mIsDrifting = false;
  }
  if (mController.IsDriftPressed()) {
    mIsDrifting = true;
  }

  if (!car.IsInContact()) {
    Fly(car);
    return;
  }
  if (mIsDrifting) {
    Drift(car, driftAngle);
  }
  else {
    DriveOnGrip(car);
  }
  if (!mAirTimer.IsZero()) {
    Land(car);
  }
  mAirTimer = GameTimer::Zero();
  // The store survives only while the throttle is held and the brake is
  // not (the pedals as pressed, whatever the direction).
  if (mController.GetThrottle() < 0.1f || mController.GetBrake() > 0.1f) {
    mBoost = GameTimer::Zero();
  }
}

void RocketCarEntity::Drift(PhysicalRocketCarInterface& car, const AngleType<float>& driftAngle)
{
  const RocketCarTuning& tuning = theRocketCarTuning;
  const float steering = mController.GetSteering();
  const float accelerator = mIsReversing ? mController.GetBrake() : mController.GetThrottle();
  const float topSpeed = tuning.maximumTopSpeed * (mIsReversing ? kReverseTopSpeedShare : 1.0f);

  if (driftAngle.AsDegrees() > tuning.boostAngleMinimum && driftAngle.AsDegrees() < tuning.boostAngleMaximum) {
    mBoost.IncrementStep(kMaximumBoostStore);
  }

  const Matrix4 transform = car.GetTransform();
  Vector3 right = transform.GetBasis(0);
  Vector3 travel = car.GetLinearVelocity();
  if (tuning.flattenDriftVectors) {
    right = Flat(right);
    travel = Flat(travel);
  }
  right = right.GetNormalized();
  const float speed = travel.Magnitude();
  travel = travel.GetNormalized();
  const float forwardForce = GetSpeedMPH() > topSpeed ? 0.0f : accelerator * tuning.hoverForwardForce;

  car.SetDamping(tuning.hoverResistance.x, tuning.hoverResistance.y);
  car.SetTireFriction(0.0f, 0.0f);
  // The share of the travel that goes to the car's right.
  const float side = right * travel;
  car.SetSteering(Degrees(steering * tuning.steerAngle.y));
  car.ApplyCentralForce(Vector3(0.0f, 0.0f, -forwardForce));
  if (speed > 0.1f) {
    // Always against the slide, with at least the minimum force.
    const float against = std::signbit(side) ? 1.0f : -1.0f;
    car.ApplyCentralForce(Vector3(-tuning.hoverSideForce * side + tuning.hoverSideForceMinimum * against, 0.0f, 0.0f));
  }
  const bool yawsAsSteered = std::signbit(car.GetAngularVelocity().y) == std::signbit(steering);
  const float yawFactor = yawsAsSteered ? kCounterYawFactor : 1.0f;
  car.ApplyTorque(Vector3(0.0f, steering * tuning.hoverYawForce * yawFactor, 0.0f));
  DrawDriftGauge(driftAngle);
}

void RocketCarEntity::DrawDriftGauge(const AngleType<float>& driftAngle)
{
  const Vector3 center(Moonquill::Graphics::ScreenCenter().x + 50.0f,
                       static_cast<float>(Moonquill::Graphics::ScreenHeight()) - 70.0f, 0.0f);
  const float angle = driftAngle.AsRadians();
  mVisualization.TemporaryCircle(center, 50.0f, kDriftGaugeColor, false);
  mVisualization.TemporaryLine(center, center + Vector3(0.0f, -50.0f, 0.0f), kDriftGaugeColor);
  mVisualization.TemporaryLine(center, center + Vector3(std::sin(angle), -std::cos(angle), 0.0f) * 50.0f,
                               kDriftGaugeColor);
}

void RocketCarEntity::DriveOnGrip(PhysicalRocketCarInterface& car)
{
  const RocketCarTuning& tuning = theRocketCarTuning;
  const float accelerator = mIsReversing ? mController.GetBrake() : mController.GetThrottle();
  const float decelerator = mIsReversing ? mController.GetThrottle() : mController.GetBrake();
  const float topSpeed = tuning.maximumTopSpeed * (mIsReversing ? kReverseTopSpeedShare : 1.0f);
  const float speed = GetSpeedMPH();

  const float engine = speed > topSpeed ? 0.0f : accelerator * (mIsReversing ? kReverseEngine : kForwardEngine);
  SwitchDirection(decelerator);
  const float lockRatio = RatioInRange(speed, tuning.steerSpeed.x, tuning.steerSpeed.y);
  const AngleType<float> lock = SmoothInterpolateAngle(lockRatio, Degrees(tuning.steerAngle.x), Degrees(tuning.steerAngle.y));
  car.SetSteering(lock * mController.GetSteering());
  car.SetEngineForce(engine);
  car.SetBrake(decelerator * kBrakePerPedal);

  if (!mBoost.IsZero()) {
    mBoost -= kBoostSpentPerStep;
    car.ApplyCentralForce(Vector3(0.0f, 0.0f, -kBoostForce));
  }
}

void RocketCarEntity::SwitchDirection(float decelerator)
{
  if (decelerator <= 0.5f || GetSpeedMPH() >= 0.1f) {
    mReverseTimer = theReverseDelay;
    return;
  }
  // A switch starts the delay again: the timer keeps reporting done once it
  // is at zero, and with both pedals held the car would otherwise change
  // direction every step.
  if (mReverseTimer.DecrementStep()) {
    mIsReversing = !mIsReversing;
    mReverseTimer = theReverseDelay;
  }
}

void RocketCarEntity::Land(const PhysicalRocketCarInterface& car)
{
  const Vector3 normal = car.GetWheelContactNormal();
  const Vector3 up = GetWorldUp();
  if (std::cos(Degrees(theRocketCarTuning.landingAngle).AsRadians()) <= normal * up) {
    Moonquill::Core::Log("FLAT LANDING\n");
    return;
  }
  const Vector3 forward = car.GetTransform().TransformNormal(Vector3(0.0f, 0.0f, -1.0f));
  const Vector3 downhill = -((normal ^ up) ^ normal).GetNormalized();
  if (downhill * forward > std::cos(Degrees(kGreatLandingHeading).AsRadians())) {
    Moonquill::Core::Log("GREAT LANDING\n");
    mBoost = kLandingBoost;
  }
}

void RocketCarEntity::Fly(PhysicalRocketCarInterface& car)
{
  const RocketCarTuning& tuning = theRocketCarTuning;
  mAirTimer.IncrementStep(GameTimer::Infinity());
  const float pitch = mController.GetThrottle() - mController.GetBrake();
  car.SetDamping(tuning.airResistance.x, tuning.airResistance.y);
  // No yaw in the air: airYawTorque is kept in the tuning but never used.
  car.ApplyTorque(Vector3(-tuning.airPitchTorque * pitch, 0.0f, mController.GetSteering() * tuning.airRollTorque));
  const Vector3 downInCarSpace = car.GetTransform().ComputeInverse().TransformNormal(Vector3(0.0f, -1.0f, 0.0f));
  car.ApplyCentralForce(downInCarSpace * (tuning.airGravity * kAirGravityScale));
}

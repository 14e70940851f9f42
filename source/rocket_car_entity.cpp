/*
 * Drives one physical car per fixed step. OnSimulate applies the tuned tyre grip and damping,
 * clears the drift-gauge drawing, and fires a missile when allowed. It then runs the driving
 * model, copies the car's pose to the graphics, and resets the car when allowed. The missile and
 * reset cooldowns are millisecond GameTimers that count down every step and restart only when
 * their action happens. The physical car is fetched by index from thePhysicalWorld on every use
 * rather than kept. The colour texture is made in the constructor and given back in the
 * destructor.
 */
#include "rocket_car_entity.h"

#include "game_helpers.h"
#include "game_shaders.h"
#include "missile_entity.h"
#include "physical_rocket_car_interface.h"
#include "physical_world_interface.h"
#include "rocket_car_tuning.h"
#include "speed_units.h"

#include "game_kit/game_entity_manager.h"

#include "moonquill/core/error.h"

#include <algorithm>

using Moonquill::Game::GameTimer;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// mReverseTimer starts from this value and returns to it on every reset.
const GameTimer theReverseDelay(200);

namespace {

// GetBoost clamps mBoost's milliseconds to this, so 1000 ms or more of stored boost reads as a
// full bar.
constexpr std::uint16_t kMaximumBoost = 1000;
// While fire reads pressed, missiles leave once every 250 ms of steps.
const GameTimer kMissileCooldown(250);
const GameTimer kResetCooldown(250);

// The car's paint, left to right on its 4 x 1 texture.
constexpr std::uint32_t kColorTexturePixels[] = {0xFFBA8F64, 0xFF947250, 0xFF6B523A, 0xFF708DE0};

// The direction a car reset keeps: the z row (the car's back) laid flat.
// A car standing on its nose or tail has almost no flat z row left; its x
// row (its right) still knows the heading then, and right x up is the back.
Vector3 FlatBackward(const Matrix4& carTransform)
{
  Vector3 backward = carTransform.GetBasis(2);
  backward.y = 0.0f;
  // For example, a car pointing straight down has a z row near (0, ±1, 0), which flattens to
  // almost nothing.
  if (backward.Magnitude() < 1e-3f) {
    backward = carTransform.GetBasis(0) ^ GetWorldUp();
  }
  // Normalised so the reset's orientation gets a unit direction whichever branch produced it.
  return backward.GetNormalized();
}

}  // namespace

// Every timer but mReverseTimer starts at zero, so a missile or a reset is possible on the very
// first step.
RocketCarEntity::RocketCarEntity(const std::size_t& carIndex, RocketCarControllerInterface& controller) :
  Entity("RocketCarEntity"),
  mCarIndex(carIndex),
  mController(controller),
  mColorTexture(Brasswick::InvalidTextureHandle()),
  mResetTimer(0),
  mReverseTimer(theReverseDelay),
  mIsReversing(false),
  mIsDrifting(false),
  mAirTimer(0),
  mBoost(0),
  mMissileTimer(0)
{
  mBodyGraphic.SetMesh("data/meshes/rocket.msh");
  mBodyGraphic.SetShader(theBasicObjectShader);
  for (Brasswick::Graphic& tire : mTireGraphics) {
    tire.SetMesh("data/meshes/test_tire.msh");
    tire.SetShader(theBasicObjectShader);
  }
  // The four paint pixels become a 4 x 1 texture; the handle is kept so the destructor can free
  // it.
  mColorTexture = Moonquill::Graphics::theTextureManager.CreateTextureFromPixels(kColorTexturePixels, 4, 1);
  mColorTileGraphic.SetMesh("data/meshes/color_tile.msh");
  mColorTileGraphic.SetShader(theTrackObjectShader);
  mColorTileGraphic.SetTexture(mColorTexture);
  mColorTileGraphic.SetVisible(false);
}

RocketCarEntity::~RocketCarEntity()
{
  // Only a handle that differs from the invalid one is given back to the texture manager.
  if (mColorTexture != Brasswick::InvalidTextureHandle()) {
    Moonquill::Graphics::theTextureManager.DestroyTexture(mColorTexture);
  }
}

PhysicalRocketCarInterface& RocketCarEntity::Car() const
{
  // The index is not checked here; it must name a car that exists in the physical world.
  return thePhysicalWorld->GetRocketCar(mCarIndex);
}

void RocketCarEntity::OnSimulate()
{
  Entity::OnSimulate();
  PhysicalRocketCarInterface& car = Car();
  // Applied every step so that panel edits act on the next step; resistance.x is the linear
  // damping and resistance.y the angular.
  car.SetTireFriction(theRocketCarTuning.frontTireFriction, theRocketCarTuning.rearTireFriction);
  car.SetDamping(theRocketCarTuning.resistance.x, theRocketCarTuning.resistance.y);
  // Cleared before Drive, which redraws the drift gauge into it.
  mVisualization.Clear(false);

  // Decremented before the test, so the step that brings the cooldown to zero can already fire.
  mMissileTimer.DecrementStep();
  if (mController.IsFirePressed() && mMissileTimer.IsZero()) {
    FireMissile(car);
  }
  Drive(car);
  // Copied after driving, but before a reset, so a reset's new pose reaches the graphics one step
  // later.
  CopyPose(car);

  mResetTimer.DecrementStep();
  if (mController.IsResetPressed() && mResetTimer.IsZero()) {
    ResetCar(car);
  }
}

void RocketCarEntity::FireMissile(const PhysicalRocketCarInterface& car)
{
  GameKit::Game::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) {
    return;
  }
  // Along the car's length, 2 m ahead of it and 0.1 m up, so the missile's
  // first sweep starts clear of the chassis; the z row points backwards, as
  // the car's does.
  const Vector3 backward = -(car.GetFrontAxle().center - car.GetRearAxle().center).GetNormalized();
  const Vector3 position = car.GetTransform().GetPosition() + Vector3(0.0f, 0.1f, 0.0f) - backward * 2.0f;
  // The missile starts with the car's linear velocity, so its speed adds to the car's.
  manager->AddEntity(new MissileEntity(CreateTransformFromForward(backward, position), car.GetLinearVelocity()));
  mMissileTimer = kMissileCooldown;
}

void RocketCarEntity::CopyPose(const PhysicalRocketCarInterface& car)
{
  // The entity's transform is the car's transform combined with a translation by its
  // centre-of-mass offset; the body graphic follows it.
  SetTransform(Matrix4::Translation(car.GetCenterOfMassOffset()) * car.GetTransform());
  mBodyGraphic.SetTransform(GetTransform());
  for (std::size_t wheel = 0; wheel < mTireGraphics.size(); ++wheel) {
    // Each tyre graphic takes the physics' own transform for that wheel index.
    mTireGraphics[wheel].SetTransform(car.GetTireTransform(static_cast<int>(wheel)));
  }
}

void RocketCarEntity::ResetCar(PhysicalRocketCarInterface& car)
{
  const Matrix4 transform = car.GetTransform();
  // Lifted 2 m above where the car stands.
  const Vector3 position = transform.GetPosition() + Vector3(0.0f, 2.0f, 0.0f);
  // For example, a back row of (0.6, -0.8, 0) flattens to (0.6, 0, 0) and normalises to (1, 0, 0),
  // so the heading survives a roll or flip.
  car.SetTransform(CreateTransformFromForward(FlatBackward(transform), position));
  car.SetAngularVelocity(Vector3::Zero());
  car.SetLinearVelocity(Vector3::Zero());
  // Clears the reverse state, so the car drives forwards after every reset.
  mReverseTimer = theReverseDelay;
  mIsReversing = false;
  mResetTimer = kResetCooldown;
}

void RocketCarEntity::OnUpdate(float deltaTime)
{
  ShowRocketCarTuningPanel();
  Entity::OnUpdate(deltaTime);
}

void RocketCarEntity::OnRender() const
{
  Entity::OnRender();
  if (IsDebugDrawing()) {
    Brasswick::Visualization::DrawAxes(1.5f, false);
  }
}

float RocketCarEntity::GetSpeedMPH() const
{
  return HorizontalSpeedMPH(Car().GetLinearVelocity());
}

std::uint16_t RocketCarEntity::GetMaximumBoost() const
{
  return kMaximumBoost;
}

std::uint16_t RocketCarEntity::GetBoost() const
{
  // The minimum is taken in 32 bits before the narrowing cast, so a large timer value cannot wrap;
  // for example, 1500 ms reads as 1000.
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(mBoost.GetMilliseconds(), GetMaximumBoost()));
}

float RocketCarEntity::GetBoostPercentage() const
{
  // Reported, then guarded, so a zero maximum yields 0 instead of a division by zero.
  mq_error_if(GetMaximumBoost() == 0, "Expected a non-zero value.");
  if (GetMaximumBoost() == 0) {
    return 0.0f;
  }
  return static_cast<float>(GetBoost()) / static_cast<float>(GetMaximumBoost());
}

/*
 * Turns entities. A shared helper adds speed times one step's seconds to the orientation;
 * RotateBehavior uses it for ever and RotateForBehavior until its timer runs out. RotateToBehavior
 * moves by a fixed step towards its target and snaps to it once within one step.
 * RotateTweenBehavior lets the tweening base compute the angle and copies it into the orientation.
 */
#include "moonquill/express/behaviors/rotate_behaviors.h"

#include "moonquill/express/behaviors/countdown.h"
#include "moonquill/game/entity.h"

#include <cmath>

namespace MoonquillExpress::Behaviors {

using Moonquill::Game::GameTimer;

namespace {

void Turn(Moonquill::Game::Entity& entity, float rotationSpeed)
{
  // Example: 90 degrees per second at 1/60 s per step turns 1.5 degrees each step.
  entity.SetOrientation(entity.GetOrientation() + rotationSpeed * GameTimer::GetSecondsPerStep());
}

}  // namespace

RotateBehavior::RotateBehavior(Moonquill::Game::Entity& entity, float rotationSpeed) :
  EntityBehaviorInterface(entity),
  mRotationSpeed(rotationSpeed)
{
}

RotateBehavior::~RotateBehavior() = default;

void RotateBehavior::OnSimulate()
{
  Turn(GetEntity(), mRotationSpeed);
}

RotateForBehavior::RotateForBehavior(Moonquill::Game::Entity& entity, float rotationSpeed, const GameTimer& time) :
  EntityBehaviorInterface(entity),
  mRotationSpeed(rotationSpeed),
  mTimeLeft(time)
{
}

RotateForBehavior::~RotateForBehavior() = default;

void RotateForBehavior::OnSimulate()
{
  // The turn comes before the timer test, so the step in which the time runs out still turns.
  Turn(GetEntity(), mRotationSpeed);
  if (RunsOut(mTimeLeft)) {
    GetEntity().PopBehavior();
  }
}

RotateToBehavior::RotateToBehavior(Moonquill::Game::Entity& entity, float targetRotation, float rotationSpeed) :
  EntityBehaviorInterface(entity),
  mTargetRotation(targetRotation),
  mRotationSpeed(rotationSpeed)
{
}

RotateToBehavior::~RotateToBehavior() = default;

void RotateToBehavior::OnSimulate()
{
  Moonquill::Game::Entity& entity = GetEntity();
  // fabs makes a negative speed act like its magnitude; the direction comes only from the sign of
  // the difference.
  const float step = std::fabs(mRotationSpeed * GameTimer::GetSecondsPerStep());
  const float difference = mTargetRotation - entity.GetOrientation();
  // Example: orientation 350, target 10, step 2. The difference is -340, so the entity goes to
  // 348, because angles are not wrapped.
  if (std::fabs(difference) > step) {
    entity.SetOrientation(entity.GetOrientation() + (difference < 0.0f ? -step : step));
    return;
  }
  // Within one step of the target, snap onto it so the turn ends exactly there without
  // overshooting.
  entity.SetOrientation(mTargetRotation);
  entity.PopBehavior();
}

RotateTweenBehavior::RotateTweenBehavior(Moonquill::Game::Entity& entity, float finalRotation, const GameTimer& time,
                                         const Moonquill::Math::InterpolationMode& mode) :
  TweeningBehavior<float>(entity, entity.GetOrientation(), finalRotation, time, mode)
{
}

RotateTweenBehavior::~RotateTweenBehavior() = default;

void RotateTweenBehavior::OnResume()
{
  // The tween restarts from the orientation of this moment, since a behaviour above may have
  // turned the entity.
  SetStartValue(GetEntity().GetOrientation());
}

void RotateTweenBehavior::OnSimulate()
{
  // The base advances the tween first, so GetCurrentValue gives this step's value.
  TweeningBehavior<float>::OnSimulate();
  GetEntity().SetOrientation(GetCurrentValue());
}

}  // namespace MoonquillExpress::Behaviors

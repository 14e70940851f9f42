/*
 * Moves entities in four ways. TranslateBehavior and TranslateForBehavior use the shared Move
 * helper, for ever or for a time. TranslateToBehavior goes in a straight line towards a target
 * through StepTowards. TranslateTweenBehavior follows a tween computed by the tweening base. The
 * to and tween behaviours also set the position in OnRemove, so leaving the stack early still
 * places the entity.
 */
#include "moonquill/express/behaviors/translate_behaviors.h"

#include "moonquill/core/error.h"
#include "moonquill/express/behaviors/countdown.h"
#include "moonquill/express/behaviors/step_towards.h"
#include "moonquill/game/entity.h"

namespace MoonquillExpress::Behaviors {

using Moonquill::Game::GameTimer;
using Moonquill::Math::InterpolationMode;
using Moonquill::Math::Vector2;

namespace {

void Move(Moonquill::Game::Entity& entity, const Vector2& velocity)
{
  // Example: velocity (120, 0) at 1/60 s per step moves the entity 2 pixels right each step.
  entity.SetPosition(entity.GetPosition() + velocity * GameTimer::GetSecondsPerStep());
}

}  // namespace

TranslateBehavior::TranslateBehavior(Moonquill::Game::Entity& entity, const Vector2& velocity) :
  EntityBehaviorInterface(entity),
  mVelocity(velocity)
{
}

TranslateBehavior::~TranslateBehavior() = default;

void TranslateBehavior::OnSimulate()
{
  Move(GetEntity(), mVelocity);
}

TranslateForBehavior::TranslateForBehavior(Moonquill::Game::Entity& entity, const Vector2& velocity,
                                           const GameTimer& time) :
  EntityBehaviorInterface(entity),
  mVelocity(velocity),
  mTimeLeft(time)
{
}

TranslateForBehavior::~TranslateForBehavior() = default;

void TranslateForBehavior::OnSimulate()
{
  Move(GetEntity(), mVelocity);
  // The move comes before the timer test, so the step in which the time runs out still moves.
  if (RunsOut(mTimeLeft)) {
    GetEntity().PopBehavior();
  }
}

TranslateToBehavior::TranslateToBehavior(Moonquill::Game::Entity& entity, const Vector2& targetPosition,
                                         float movementSpeed) :
  EntityBehaviorInterface(entity),
  mTargetPosition(targetPosition),
  mMovementSpeed(movementSpeed)
{
  // The speed is checked once, here, rather than on every step.
  mq_error_if(movementSpeed < 0.1f, "mqExternalError: Invalid movement speed for TranslateToBehavior. Must be > 0.1");
}

TranslateToBehavior::~TranslateToBehavior() = default;

void TranslateToBehavior::OnRemove()
{
  // Also runs after a normal arrival, where the position already equals the target; on an early
  // removal it jumps the entity straight there.
  GetEntity().SetPosition(mTargetPosition);
}

void TranslateToBehavior::OnSimulate()
{
  Vector2 position = GetEntity().GetPosition();
  // StepTowards puts the position exactly on the target once it is within one step, so the entity
  // never overshoots.
  const bool arrived = StepTowards(position, mTargetPosition, mMovementSpeed * GameTimer::GetSecondsPerStep());
  GetEntity().SetPosition(position);
  if (arrived) {
    GetEntity().PopBehavior();
  }
}

TranslateTweenBehavior::TranslateTweenBehavior(Moonquill::Game::Entity& entity, const Vector2& finalPosition,
                                               const GameTimer& time, const InterpolationMode& mode) :
  TweeningBehavior<Vector2>(entity, entity.GetPosition(), finalPosition, time, mode)
{
}

TranslateTweenBehavior::~TranslateTweenBehavior() = default;

void TranslateTweenBehavior::OnRemove()
{
  // The base's OnRemove runs first, and its current value is written afterwards.
  TweeningBehavior<Vector2>::OnRemove();
  GetEntity().SetPosition(GetCurrentValue());
}

void TranslateTweenBehavior::OnResume()
{
  // The tween restarts from the position of this moment, since another behaviour may have moved
  // the entity while this one waited.
  SetStartValue(GetEntity().GetPosition());
}

void TranslateTweenBehavior::OnSimulate()
{
  // The base advances the tween first, so the position written is this step's value.
  TweeningBehavior<Vector2>::OnSimulate();
  GetEntity().SetPosition(GetCurrentValue());
}

}  // namespace MoonquillExpress::Behaviors

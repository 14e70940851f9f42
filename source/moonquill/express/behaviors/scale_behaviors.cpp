/*
 * Scales entities. ScaleToBehavior reads the scale, moves it one step of speed times step seconds
 * towards the target with StepTowards, writes it back and pops on arrival. ScaleTweenBehavior lets
 * the tweening base compute the scale each step and writes that. Both write through ApplyScale,
 * which splits the vector into the entity's two axes.
 */
#include "moonquill/express/behaviors/scale_behaviors.h"

#include "moonquill/core/error.h"
#include "moonquill/express/behaviors/step_towards.h"
#include "moonquill/game/entity.h"

namespace MoonquillExpress::Behaviors {

using Moonquill::Game::GameTimer;
using Moonquill::Math::InterpolationMode;
using Moonquill::Math::Vector2;

namespace {

void ApplyScale(Moonquill::Game::Entity& entity, const Vector2& scale)
{
  entity.SetScale(scale.x, scale.y);
}

}  // namespace

ScaleToBehavior::ScaleToBehavior(Moonquill::Game::Entity& entity, const Vector2& targetScale, float scaleSpeed) :
  EntityBehaviorInterface(entity),
  mTargetScale(targetScale),
  mScaleSpeed(scaleSpeed)
{
  // The speed is checked once, at construction, rather than on every step.
  mq_error_if(scaleSpeed < 0.001f, "mqExternalError: Invalid value for parameter scaleSpeed, expected >= 0.001");
}

ScaleToBehavior::ScaleToBehavior(Moonquill::Game::Entity& entity, float targetScale, float scaleSpeed) :
  ScaleToBehavior(entity, Vector2(targetScale, targetScale), scaleSpeed)
{
}

ScaleToBehavior::~ScaleToBehavior() = default;

void ScaleToBehavior::OnSimulate()
{
  Vector2 scale = GetEntity().GetScale();
  // Example: scale (1,1), target (2,2), speed 0.6 at 0.5 s per step gives a step of 0.3. The
  // distance is about 1.41, so the scale moves 0.3 along the diagonal to about (1.21,1.21).
  const bool arrived = StepTowards(scale, mTargetScale, mScaleSpeed * GameTimer::GetSecondsPerStep());
  // The scale is written on the arriving step too, so the entity sits exactly on the target before
  // the pop.
  ApplyScale(GetEntity(), scale);
  if (arrived) {
    GetEntity().PopBehavior();
  }
}

ScaleTweenBehavior::ScaleTweenBehavior(Moonquill::Game::Entity& entity, const Vector2& finalScale,
                                       const GameTimer& time, const InterpolationMode& mode) :
  TweeningBehavior<Vector2>(entity, entity.GetScale(), finalScale, time, mode)
{
}

ScaleTweenBehavior::ScaleTweenBehavior(Moonquill::Game::Entity& entity, float finalScale, const GameTimer& time,
                                       const InterpolationMode& mode) :
  ScaleTweenBehavior(entity, Vector2(finalScale, finalScale), time, mode)
{
}

ScaleTweenBehavior::~ScaleTweenBehavior() = default;

void ScaleTweenBehavior::OnResume()
{
  // The tween restarts from the current scale, since another behaviour may have changed it while
  // this one waited.
  SetStartValue(GetEntity().GetScale());
}

void ScaleTweenBehavior::OnSimulate()
{
  // The base advances the tween first, so the scale written is this step's value.
  TweeningBehavior<Vector2>::OnSimulate();
  ApplyScale(GetEntity(), GetCurrentValue());
}

}  // namespace MoonquillExpress::Behaviors

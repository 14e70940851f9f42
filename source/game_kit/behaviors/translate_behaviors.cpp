/*
 * Defines behaviours that move an entity's translation once per fixed step. All of them write
 * through PlaceEntity, which copies the transform and replaces only its position, so rotation and
 * scale survive. The tween variant uses TweeningBehavior for the timing and the eased value and
 * then places the entity.
 */
#include "game_kit/behaviors/translate_behaviors.h"

#include "moonquill/core/error.h"

namespace GameKit::Behaviors {

namespace {

// The entity's transform with only its translation replaced.
void PlaceEntity(Entity& entity, const Vector3& position)
{
  Moonquill::Math::Matrix4 transform = entity.GetTransform();
  transform.SetPosition(position);
  entity.SetTransform(transform);
}

void MoveEntity(Entity& entity, const Vector3& velocity)
{
  // One step's displacement is velocity times the seconds per step. For example, velocity (0, 0,
  // 6) with a step of 1/60 s moves 0.1 units.
  PlaceEntity(entity, entity.GetTransform().GetPosition() + velocity * GameTimer::GetSecondsPerStep());
}

}  // namespace

TranslateBehavior::TranslateBehavior(Entity& entity, const Vector3& velocity) :
  EntityBehaviorInterface(entity),
  mVelocity(velocity)
{
}

void TranslateBehavior::OnSimulate()
{
  MoveEntity(mEntity, mVelocity);
}

TranslateForBehavior::TranslateForBehavior(Entity& entity, const Vector3& velocity, const GameTimer& duration) :
  EntityBehaviorInterface(entity),
  mVelocity(velocity),
  mRemaining(duration)
{
}

void TranslateForBehavior::OnSimulate()
{
  // The move comes before the time check, so the last step still moves and a zero duration moves
  // exactly one step.
  MoveEntity(mEntity, mVelocity);
  if (mRemaining.IsZero() || mRemaining.DecrementStep()) {
    mEntity.PopBehavior(this);
  }
}

TranslateToBehavior::TranslateToBehavior(Entity& entity, const Vector3& target, float speed) :
  EntityBehaviorInterface(entity),
  mTarget(target),
  mSpeed(speed)
{
  mq_error_if(speed < 0.1f, "mqExternalError: Invalid movement speed for TranslateToBehavior. Must be > 0.1");
}

void TranslateToBehavior::OnSimulate()
{
  // For example, speed 3 with a step of 1/60 s gives 0.05 units per step.
  const float step = mSpeed * GameTimer::GetSecondsPerStep();
  const Vector3 position = mEntity.GetTransform().GetPosition();
  Vector3 direction = mTarget - position;
  // After Normalize, direction is a unit vector and distance is the length to the target.
  const float distance = direction.Normalize();
  // Only a remaining distance larger than one step moves part way. Equal or shorter distances,
  // including already being there, snap to the target, so it never overshoots.
  if (distance > step) {
    PlaceEntity(mEntity, position + direction * step);
    return;
  }
  PlaceEntity(mEntity, mTarget);
  mEntity.PopBehavior(this);
}

TranslateTweenBehavior::TranslateTweenBehavior(Entity& entity, const Vector3& target, const GameTimer& duration,
    const InterpolationMode& mode) :
  TweeningBehavior(entity, entity.GetTransform().GetPosition(), target, duration, mode)
{
}

void TranslateTweenBehavior::OnResume()
{
  // Only the start moves; the remaining time is untouched, so the tween finishes over what is left
  // of its duration.
  SetStartValue(mEntity.GetTransform().GetPosition());
}

void TranslateTweenBehavior::OnSimulate()
{
  // The base step counts down first, so on the step that runs out, GetCurrentValue returns the
  // exact target. The pop has been requested, but this object lives until the entity deletes
  // popped behaviours.
  TweeningBehavior::OnSimulate();
  PlaceEntity(mEntity, GetCurrentValue());
}

}  // namespace GameKit::Behaviors

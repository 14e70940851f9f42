#ifndef GAME_KIT_BEHAVIORS_TRANSLATE_BEHAVIORS_H
#define GAME_KIT_BEHAVIORS_TRANSLATE_BEHAVIORS_H

// Behaviours that move a 3D entity once per fixed step: at a velocity for
// ever or for a time, towards a point at a speed, or along an eased tween
// to a point. They change only the translation of the entity's transform;
// rotation and scale stay as they are. Velocities and speeds are in units
// per second of simulated time. Main thread only.

#include "game_kit/behaviors/tweening_behavior.h"

namespace GameKit::Behaviors {

// Moves by velocity for ever; something else must pop it.
class TranslateBehavior : public EntityBehaviorInterface
{
public:
  TranslateBehavior(Entity& entity, const Vector3& velocity);

  void OnSimulate() override;

private:
  Vector3 mVelocity;
};

// Moves by velocity for duration, the last step included, then pops.
class TranslateForBehavior : public EntityBehaviorInterface
{
public:
  TranslateForBehavior(Entity& entity, const Vector3& velocity, const GameTimer& duration);

  void OnSimulate() override;

private:
  Vector3 mVelocity;
  GameTimer mRemaining;
};

// Moves towards target at speed and pops on the step that lands exactly on
// it. A speed below 0.1 is reported (and kept).
class TranslateToBehavior : public EntityBehaviorInterface
{
public:
  TranslateToBehavior(Entity& entity, const Vector3& target, float speed);

  void OnSimulate() override;

private:
  Vector3 mTarget;
  float mSpeed;
};

// Eases from the entity's position when built (or when it becomes the top
// again) to target over duration, and pops on the step that places it
// exactly on the target.
class TranslateTweenBehavior : public TweeningBehavior
{
public:
  TranslateTweenBehavior(Entity& entity, const Vector3& target, const GameTimer& duration,
      const InterpolationMode& mode);

  // Eases on from where the entity now is over the time that is left.
  void OnResume() override;
  void OnSimulate() override;
};

}  // namespace GameKit::Behaviors

#endif

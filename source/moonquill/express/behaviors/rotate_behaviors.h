#ifndef MOONQUILL_EXPRESS_BEHAVIORS_ROTATE_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_ROTATE_BEHAVIORS_H

// Turning an entity at a speed in degrees per second of simulated time
// (for ever, for a time, or to a target orientation) or along an eased
// tween.

#include "moonquill/express/behaviors/tweening_behavior.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"

namespace MoonquillExpress::Behaviors {

// Turns the entity for ever; something else must pop it.
class RotateBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  RotateBehavior(Moonquill::Game::Entity& entity, float rotationSpeed);
  ~RotateBehavior() override;

  void OnSimulate() override;

private:
  float mRotationSpeed;
};

// Turns the entity for time, the last step included, then pops itself.
class RotateForBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  RotateForBehavior(Moonquill::Game::Entity& entity, float rotationSpeed, const Moonquill::Game::GameTimer& time);
  ~RotateForBehavior() override;

  void OnSimulate() override;

private:
  float mRotationSpeed;
  Moonquill::Game::GameTimer mTimeLeft;
};

// Turns the entity towards targetRotation at |rotationSpeed|, ends on it
// exactly and pops itself. Angles are not wrapped: the entity turns the
// numerically shorter way on the real line (350 to 10 degrees goes down
// through 340 degrees), so a script states the turn it means.
class RotateToBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  RotateToBehavior(Moonquill::Game::Entity& entity, float targetRotation, float rotationSpeed);
  ~RotateToBehavior() override;

  void OnSimulate() override;

private:
  float mTargetRotation;
  float mRotationSpeed;
};

// Eases the entity's orientation from where it is to finalRotation over
// time. Removed early, it leaves the entity where it is.
class RotateTweenBehavior : public TweeningBehavior<float>
{
public:
  RotateTweenBehavior(Moonquill::Game::Entity& entity, float finalRotation, const Moonquill::Game::GameTimer& time,
                      const Moonquill::Math::InterpolationMode& mode);
  ~RotateTweenBehavior() override;

  void OnResume() override;
  void OnSimulate() override;
};

}  // namespace MoonquillExpress::Behaviors

#endif

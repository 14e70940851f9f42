#ifndef MOONQUILL_EXPRESS_BEHAVIORS_TRANSLATE_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_TRANSLATE_BEHAVIORS_H

// Moving an entity at a velocity in pixels per second of simulated time
// (for ever or for a time), to a target at a speed, or along an eased tween.

#include "moonquill/express/behaviors/tweening_behavior.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_vector.h"

namespace MoonquillExpress::Behaviors {

// Moves the entity for ever; something else must pop it.
class TranslateBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  TranslateBehavior(Moonquill::Game::Entity& entity, const Moonquill::Math::Vector2& velocity);
  ~TranslateBehavior() override;

  void OnSimulate() override;

private:
  Moonquill::Math::Vector2 mVelocity;
};

// Moves the entity for time, the last step included, then pops itself.
class TranslateForBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  TranslateForBehavior(Moonquill::Game::Entity& entity, const Moonquill::Math::Vector2& velocity,
                       const Moonquill::Game::GameTimer& time);
  ~TranslateForBehavior() override;

  void OnSimulate() override;

private:
  Moonquill::Math::Vector2 mVelocity;
  Moonquill::Game::GameTimer mTimeLeft;
};

// Moves the entity in a straight line towards targetPosition at
// movementSpeed, ends on it exactly and pops itself. However it leaves the
// stack, the entity ends at targetPosition. A speed below 0.1 is reported
// at construction.
class TranslateToBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  TranslateToBehavior(Moonquill::Game::Entity& entity, const Moonquill::Math::Vector2& targetPosition,
                      float movementSpeed);
  ~TranslateToBehavior() override;

  void OnRemove() override;
  void OnSimulate() override;

private:
  Moonquill::Math::Vector2 mTargetPosition;
  float mMovementSpeed;
};

// Eases the position from where the entity is to finalPosition over time.
// However it leaves the stack, the entity ends at finalPosition.
class TranslateTweenBehavior : public TweeningBehavior<Moonquill::Math::Vector2>
{
public:
  TranslateTweenBehavior(Moonquill::Game::Entity& entity, const Moonquill::Math::Vector2& finalPosition,
                         const Moonquill::Game::GameTimer& time, const Moonquill::Math::InterpolationMode& mode);
  ~TranslateTweenBehavior() override;

  void OnRemove() override;
  void OnResume() override;
  void OnSimulate() override;
};

}  // namespace MoonquillExpress::Behaviors

#endif

#ifndef MOONQUILL_EXPRESS_BEHAVIORS_SCALE_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_SCALE_BEHAVIORS_H

// Scaling an entity to a target at a speed, or along an eased tween. Scales
// go through the graphic's SetScale, which reports negative ones.

#include "moonquill/express/behaviors/tweening_behavior.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_vector.h"

namespace MoonquillExpress::Behaviors {

// Moves the scale in a straight line towards targetScale at scaleSpeed per
// second, ends on it exactly and pops itself. A speed below 0.001 is
// reported at construction.
class ScaleToBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  ScaleToBehavior(Moonquill::Game::Entity& entity, const Moonquill::Math::Vector2& targetScale, float scaleSpeed);

  // The same target on both axes.
  ScaleToBehavior(Moonquill::Game::Entity& entity, float targetScale, float scaleSpeed);
  ~ScaleToBehavior() override;

  void OnSimulate() override;

private:
  Moonquill::Math::Vector2 mTargetScale;
  float mScaleSpeed;
};

// Eases the scale from what it is to finalScale over time. Removed early, it
// leaves the entity where it is.
class ScaleTweenBehavior : public TweeningBehavior<Moonquill::Math::Vector2>
{
public:
  ScaleTweenBehavior(Moonquill::Game::Entity& entity, const Moonquill::Math::Vector2& finalScale,
                     const Moonquill::Game::GameTimer& time, const Moonquill::Math::InterpolationMode& mode);

  // The same final scale on both axes.
  ScaleTweenBehavior(Moonquill::Game::Entity& entity, float finalScale, const Moonquill::Game::GameTimer& time,
                     const Moonquill::Math::InterpolationMode& mode);
  ~ScaleTweenBehavior() override;

  void OnResume() override;
  void OnSimulate() override;
};

}  // namespace MoonquillExpress::Behaviors

#endif

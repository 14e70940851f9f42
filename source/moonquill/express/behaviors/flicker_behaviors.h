#ifndef MOONQUILL_EXPRESS_BEHAVIORS_FLICKER_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_FLICKER_BEHAVIORS_H

// Blinks an entity, for example while it cannot be hurt after a hit.

#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"

namespace MoonquillExpress::Behaviors {

// Toggles the entity's visibility every flickerInterval (an interval of 0
// toggles on every step) and pops itself once duration has passed. However
// it leaves the stack, the entity ends with visibility visibleAfter.
class FlickerForBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  FlickerForBehavior(Moonquill::Game::Entity& entity, const Moonquill::Game::GameTimer& flickerInterval,
                     const Moonquill::Game::GameTimer& duration, bool visibleAfter);
  ~FlickerForBehavior() override;

  void OnRemove() override;
  void OnSimulate() override;

private:
  Moonquill::Game::GameTimer mFlickerInterval;
  Moonquill::Game::GameTimer mDurationLeft;
  Moonquill::Game::GameTimer mFlickerTimer;
  bool mVisibleAfter;
};

}  // namespace MoonquillExpress::Behaviors

#endif

#ifndef MOONQUILL_EXPRESS_BEHAVIORS_DELAY_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_DELAY_BEHAVIORS_H

// The two behaviours that script an entity's time on the stack: a wait that
// holds the behaviours below it back, and the end of the entity itself.

#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"

namespace MoonquillExpress::Behaviors {

// Waits for time, counted in whole simulation steps (a time that is not a
// whole number of steps takes one step more), then pops itself. A time of
// 0 pops on the first step.
class DelayBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  DelayBehavior(Moonquill::Game::Entity& entity, const Moonquill::Game::GameTimer& time);
  ~DelayBehavior() override;

  void OnSimulate() override;

private:
  Moonquill::Game::GameTimer mTimeLeft;
};

// Asks the manager that holds the entity to remove it; the manager defers
// that to the end of its walk, and the behaviour stays on the stack, since
// it goes away with its entity. An entity that no manager holds cannot be
// removed: that is reported, and the behaviour pops itself so the report
// comes once.
class KillBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  explicit KillBehavior(Moonquill::Game::Entity& entity);
  ~KillBehavior() override;

  void OnSimulate() override;
};

}  // namespace MoonquillExpress::Behaviors

#endif

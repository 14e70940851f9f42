/*
 * Toggles visibility each time an interval timer runs out, then resets that timer, while a second
 * timer counts the whole duration. OnRemove sets the final visibility.
 */
#include "moonquill/express/behaviors/flicker_behaviors.h"

#include "moonquill/express/behaviors/countdown.h"
#include "moonquill/game/entity.h"

namespace MoonquillExpress::Behaviors {

using Moonquill::Game::GameTimer;

FlickerForBehavior::FlickerForBehavior(Moonquill::Game::Entity& entity, const GameTimer& flickerInterval,
                                       const GameTimer& duration, bool visibleAfter) :
  EntityBehaviorInterface(entity),
  mFlickerInterval(flickerInterval),
  mDurationLeft(duration),
  mFlickerTimer(flickerInterval),
  mVisibleAfter(visibleAfter)
{
}

FlickerForBehavior::~FlickerForBehavior() = default;

void FlickerForBehavior::OnRemove()
{
  // Runs whichever way the behaviour leaves the stack, so a flicker that is cut short still ends
  // on mVisibleAfter.
  GetEntity().SetVisible(mVisibleAfter);
}

void FlickerForBehavior::OnSimulate()
{
  Moonquill::Game::Entity& entity = GetEntity();
  // RunsOut is also true for an interval of 0, so the entity then toggles on every step.
  if (RunsOut(mFlickerTimer)) {
    entity.SetVisible(!entity.IsVisible());
    // The reset comes from the stored interval, so every blink lasts the same time.
    mFlickerTimer = mFlickerInterval;
  }
  if (RunsOut(mDurationLeft)) {
    entity.PopBehavior();
  }
}

}  // namespace MoonquillExpress::Behaviors

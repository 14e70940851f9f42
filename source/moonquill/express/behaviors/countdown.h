#ifndef MOONQUILL_EXPRESS_BEHAVIORS_COUNTDOWN_H
#define MOONQUILL_EXPRESS_BEHAVIORS_COUNTDOWN_H

// The end test of the behaviours that act in the step their time runs out.

#include "moonquill/game/game_timer.h"

namespace MoonquillExpress::Behaviors {

// True when countdown was already out or runs out with this step; otherwise
// one step is taken off it.
inline bool RunsOut(Moonquill::Game::GameTimer& countdown)
{
  return countdown.IsZero() || countdown.DecrementStep();
}

}  // namespace MoonquillExpress::Behaviors

#endif

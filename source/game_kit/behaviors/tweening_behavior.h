#ifndef GAME_KIT_BEHAVIORS_TWEENING_BEHAVIOR_H
#define GAME_KIT_BEHAVIORS_TWEENING_BEHAVIOR_H

// The base of the eased behaviours: a Vector3 that runs from a start value
// to an end value along an easing curve over a time counted in fixed steps.
// It only counts down and pops at the end; a subclass writes the current
// value into its entity after each step. Main thread only.

#include "game_kit/game_entity.h"

#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_interpolation.h"
#include "moonquill/math/mq_vector.h"

namespace GameKit::Behaviors {

using GameKit::Game::Entity;
using GameKit::Game::EntityBehaviorInterface;
using Moonquill::Game::GameTimer;
using Moonquill::Math::InterpolationMode;
using Moonquill::Math::Vector3;

class TweeningBehavior : public EntityBehaviorInterface
{
public:
  TweeningBehavior(Entity& entity, const Vector3& start, const Vector3& end, const GameTimer& duration,
      const InterpolationMode& mode);

  // One step less; pops when the time has run out. A duration of 0 pops in
  // the first step.
  void OnSimulate() override;

  // The end value once the time has run out, so the last step lands exactly
  // on it; before that the eased value at the share of the time gone by.
  Vector3 GetCurrentValue() const;

  // Eases from value over what is left of the time.
  void SetStartValue(const Vector3& value) { mStartValue = value; }

private:
  Vector3 mEndValue;
  Vector3 mStartValue;
  GameTimer mTotalTime;
  GameTimer mRemainingTime;
  InterpolationMode mMode;
};

}  // namespace GameKit::Behaviors

#endif

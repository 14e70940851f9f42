#ifndef MOONQUILL_EXPRESS_BEHAVIORS_TWEENING_BEHAVIOR_H
#define MOONQUILL_EXPRESS_BEHAVIORS_TWEENING_BEHAVIOR_H

// The base of the eased tweens: a value that runs from a start to a final
// value over a time along an easing curve. Subclasses write the value into
// their entity after each step of the base.

#include "moonquill/game/entity.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_interpolation.h"

namespace MoonquillExpress::Behaviors {

// T is float or Moonquill::Math::Vector2.
template <typename T>
class TweeningBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  TweeningBehavior(Moonquill::Game::Entity& entity, const T& startValue, const T& finalValue,
                   const Moonquill::Game::GameTimer& time, const Moonquill::Math::InterpolationMode& mode) :
    EntityBehaviorInterface(entity),
    mFinalValue(finalValue),
    mStartValue(startValue),
    mTotalTime(time),
    mTimeLeft(time),
    mMode(mode)
  {
  }

  ~TweeningBehavior() override = default;

  // From now on the value is the final one, however early the tween ends.
  void OnRemove() override { mTimeLeft = Moonquill::Game::GameTimer::Zero(); }

  // One step of the time; pops itself in the step the time runs out.
  void OnSimulate() override
  {
    if (mTimeLeft.DecrementStep()) {
      GetEntity().PopBehavior();
    }
  }

  // The eased value at the current time; the final value exactly once the
  // time is out (which a zero total time is from the start, so it is never
  // divided by).
  T GetCurrentValue() const
  {
    if (mTimeLeft.IsZero()) {
      return mFinalValue;
    }
    const float t = 1.0f - mTimeLeft.GetPercentageOf(mTotalTime);
    return mStartValue + (mFinalValue - mStartValue) * Moonquill::Math::Interpolate(t, mMode);
  }

  // A resumed tween eases on from where its entity now is over the time it
  // has left.
  void SetStartValue(const T& startValue) { mStartValue = startValue; }

private:
  T mFinalValue;
  T mStartValue;
  Moonquill::Game::GameTimer mTotalTime;
  Moonquill::Game::GameTimer mTimeLeft;
  Moonquill::Math::InterpolationMode mMode;
};

}  // namespace MoonquillExpress::Behaviors

#endif

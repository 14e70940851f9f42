#include "game_kit/behaviors/tweening_behavior.h"

namespace GameKit::Behaviors {

TweeningBehavior::TweeningBehavior(Entity& entity, const Vector3& start, const Vector3& end,
    const GameTimer& duration, const InterpolationMode& mode) :
  EntityBehaviorInterface(entity),
  mEndValue(end),
  mStartValue(start),
  mTotalTime(duration),
  mRemainingTime(duration),
  mMode(mode)
{
}

void TweeningBehavior::OnSimulate()
{
  if (mRemainingTime.DecrementStep()) {
    mEntity.PopBehavior(this);
  }
}

Vector3 TweeningBehavior::GetCurrentValue() const
{
  // A zero total never gets here: its first step already ran the time out.
  if (mRemainingTime.IsZero()) {
    return mEndValue;
  }
  const float progress = 1.0f - mRemainingTime.GetPercentageOf(mTotalTime);
  return mStartValue + (mEndValue - mStartValue) * Moonquill::Math::Interpolate(progress, mMode);
}

}  // namespace GameKit::Behaviors

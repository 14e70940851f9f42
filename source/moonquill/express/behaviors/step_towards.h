#ifndef MOONQUILL_EXPRESS_BEHAVIORS_STEP_TOWARDS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_STEP_TOWARDS_H

// The straight-line approach shared by the scale-to and translate-to
// behaviours.

#include "moonquill/math/mq_vector.h"

namespace MoonquillExpress::Behaviors {

// Moves value by step straight towards target and reports false; when
// target lies within step, sets value to target exactly and reports true.
inline bool StepTowards(Moonquill::Math::Vector2& value, const Moonquill::Math::Vector2& target, float step)
{
  Moonquill::Math::Vector2 direction = target - value;
  const float distance = direction.Normalize();
  if (distance > step) {
    value += direction * step;
    return false;
  }
  value = target;
  return true;
}

}  // namespace MoonquillExpress::Behaviors

#endif

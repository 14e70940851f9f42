/*
 * Keeps a target health and a displayed health; OnUpdate moves the displayed one a unit at a time
 * toward the target and writes it as the text, so setters never change the shown number directly.
 */
#include "moonquill/express/counters/counter.h"

#include "moonquill/core/error.h"
#include "moonquill/core/string_conversion.h"
#include "moonquill/express/counters/health_bar.h"

namespace MoonquillExpress::Counters {

// All three values start equal, so nothing counts until SetCurrentHealth changes the target.
Counter::Counter(std::uint16_t value) :
  Text("", 25.0f, ""),
  mTotalHealth(value),
  mCurrentHealth(value),
  mDisplayedHealth(value),
  mTimePerChange(0.004f),
  mChangeTimer(0.0f)
{
}

Counter::~Counter() = default;

void Counter::SetTotalHealth(std::uint16_t totalHealth)
{
  CheckTotalHealth(totalHealth);
  mTotalHealth = totalHealth;
  if (mCurrentHealth > mTotalHealth) {
    mCurrentHealth = mTotalHealth;
  }
}

void Counter::SetCurrentHealth(std::uint16_t currentHealth)
{
  ClampCurrentHealth(mCurrentHealth, currentHealth, mTotalHealth);
}

void Counter::JumpToCurrentHealth()
{
  mDisplayedHealth = mCurrentHealth;
}

void Counter::OnUpdate(float deltaTime)
{
  if (mDisplayedHealth != mCurrentHealth) {
    mChangeTimer += deltaTime;
    mq_error_if(mTimePerChange < 0.001f, "mqExternalError: TimePerChange must be larger than 1ms.");
    // A 10 ms frame runs two steps, leaving 2 ms for the next frame; the strict > means exactly 4
    // ms does not yet step.
    while (mChangeTimer > mTimePerChange && mDisplayedHealth != mCurrentHealth) {
      mChangeTimer -= mTimePerChange;
      mDisplayedHealth += (mDisplayedHealth < mCurrentHealth) ? 1 : -1;
    }
    // Time left over once the value is reached is not saved up: the next
    // change counts at the same pace instead of jumping.
    if (mDisplayedHealth == mCurrentHealth) {
      mChangeTimer = 0.0f;
    }
  }
  SetText(Moonquill::Core::ToString(mDisplayedHealth));
}

}  // namespace MoonquillExpress::Counters

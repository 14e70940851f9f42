#ifndef MOONQUILL_EXPRESS_COUNTERS_COUNTER_H
#define MOONQUILL_EXPRESS_COUNTERS_COUNTER_H

// A ready-made text that shows a health amount as a number and counts
// towards a new value one unit every 4 ms of update time, never past it.

#include "moonquill/graphics/text.h"

#include <cstdint>

namespace MoonquillExpress::Counters {

class Counter : public Moonquill::Graphics::Text
{
public:
  // Shows value, which is also the total, in the built-in font at 25 points.
  explicit Counter(std::uint16_t value);
  ~Counter() override;

  // 0 is reported and stored all the same. A current health above the new
  // total is lowered to it.
  void SetTotalHealth(std::uint16_t totalHealth);

  // The value to count towards; above the total it is logged as a warning
  // and the total is used.
  void SetCurrentHealth(std::uint16_t currentHealth);

  // Shows the current health at once.
  void JumpToCurrentHealth();

  const std::uint16_t& GetTotalHealth() const { return mTotalHealth; }
  const std::uint16_t& GetCurrentHealth() const { return mCurrentHealth; }

  // Counts towards the current health and shows the displayed value.
  void OnUpdate(float deltaTime) override;

private:
  std::uint16_t mTotalHealth;
  std::uint16_t mCurrentHealth;
  std::uint16_t mDisplayedHealth;
  float mTimePerChange;
  float mChangeTimer;
};

}  // namespace MoonquillExpress::Counters

#endif

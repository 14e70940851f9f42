/*
 * Implements GameTimer's millisecond arithmetic and the step length that every timer shares.
 * Addition wraps like plain uint32 arithmetic, while subtraction clamps at zero. DecrementStep and
 * IncrementStep move by one step and clamp at 0 or at the given maximum, returning true when they
 * clamp. The conversions multiply or divide by 1000, and every comparison operator reduces to the
 * millisecond counts through == or <.
 */
#include "moonquill/game/game_timer.h"

#include "moonquill/core/error.h"

#include <cmath>

namespace Moonquill::Game {

// Shared by every timer and read by GameScene's fixed-step loop through GetSecondsPerStep; 10 ms
// gives 100 steps per second.
std::uint32_t GameTimer::sMillisecondsPerStep = 10;

GameTimer::GameTimer() :
  mMilliseconds(0)
{
}

GameTimer::GameTimer(const std::uint32_t milliseconds) :
  mMilliseconds(milliseconds)
{
}

GameTimer GameTimer::operator+(const GameTimer& other) const
{
  GameTimer sum(*this);
  sum += other;
  return sum;
}

GameTimer& GameTimer::operator+=(const GameTimer& other)
{
  mMilliseconds += other.mMilliseconds;
  return *this;
}

GameTimer GameTimer::operator-(const GameTimer& other) const
{
  GameTimer difference(*this);
  difference -= other;
  return difference;
}

GameTimer& GameTimer::operator-=(const GameTimer& other)
{
  // For example, 3 ms minus 5 ms gives 0 rather than wrapping to 4294967294.
  mMilliseconds = (other.mMilliseconds > mMilliseconds) ? 0 : mMilliseconds - other.mMilliseconds;
  return *this;
}

bool GameTimer::DecrementStep()
{
  const std::uint32_t step = GetMillisecondsPerStep();
  // With a 10 ms step, 25 ms becomes 15 and then 5, both returning false; the third call sees 5,
  // sets 0 and returns true. A count of exactly 10 returns true at once.
  if (mMilliseconds > step) {
    mMilliseconds -= step;
    return false;
  }
  mMilliseconds = 0;
  return true;
}

bool GameTimer::IncrementStep(const GameTimer& maximumValue)
{
  const std::uint32_t step = GetMillisecondsPerStep();
  mq_error_if(maximumValue.mMilliseconds < step, "mqExternalError: maximumValue must be larger than MillisecondsPerStep.");
  // Compared as "count + step < maximum" without the sum, which could wrap.
  if (maximumValue.mMilliseconds >= step && maximumValue.mMilliseconds - step > mMilliseconds) {
    mMilliseconds += step;
    return false;
  }
  // With a 10 ms step and a maximum of 35, the counts 0, 10 and 20 each rise by 10. At 30, 35 - 10
  // = 25 is not above 30, so the count jumps to 35 and true is returned. A maximum below one step
  // also lands here.
  mMilliseconds = maximumValue.mMilliseconds;
  return true;
}

float GameTimer::GetPercentageOf(const GameTimer& timeValue) const
{
  if (timeValue.IsZero()) {
    // Checked before dividing, so a zero denominator yields 0 instead of infinity or NaN.
    mq_error_if(true, "mqExternalError: Expected timeValue to be a non-zero time value.");
    return 0.0f;
  }
  return static_cast<float>(mMilliseconds) / static_cast<float>(timeValue.mMilliseconds);
}

std::uint32_t GameTimer::GetMillisecondsPerStep()
{
  mq_error_if(sMillisecondsPerStep == 0, "mqInternalError: Expected sMillisecondsPerStep to be greater than zero.");
  return sMillisecondsPerStep;
}

void GameTimer::SetMillisecondsPerStep(const std::uint32_t& millisecondsPerStep)
{
  mq_error_if(millisecondsPerStep == 0, "mqExternalError: Expected millisecondsPerStep to be greater than zero.");
  sMillisecondsPerStep = millisecondsPerStep;
}

float GameTimer::GetSecondsPerStep()
{
  return static_cast<float>(GetMillisecondsPerStep()) / 1000.0f;
}

float GameTimer::ToSeconds(const std::uint32_t& milliseconds)
{
  return static_cast<float>(milliseconds) / 1000.0f;
}

std::uint32_t GameTimer::ToMilliseconds(const float& seconds)
{
  // Converting a float outside the range of uint32 is undefined, so such
  // values are reported and pinned to the nearest end instead.
  const double milliseconds = std::trunc(static_cast<double>(seconds) * 1000.0);
  if (!(milliseconds >= 0.0) || milliseconds > 4294967295.0) {
    mq_error_if(true, "mqExternalError: %f seconds do not fit a millisecond count of 0 to 4294967295.",
        static_cast<double>(seconds));
    // NaN fails both tests and maps to 0 like a negative value; only values above the range map to
    // 0xFFFFFFFF. A value of -0.0004 s truncates to -0, which passes as 0 without a report.
    return (milliseconds > 0.0) ? 0xFFFFFFFFu : 0u;
  }
  return static_cast<std::uint32_t>(milliseconds);
}

bool operator==(const GameTimer& leftSide, const GameTimer& rightSide)
{
  return leftSide.GetMilliseconds() == rightSide.GetMilliseconds();
}

bool operator!=(const GameTimer& leftSide, const GameTimer& rightSide)
{
  return !(leftSide == rightSide);
}

bool operator<(const GameTimer& leftSide, const GameTimer& rightSide)
{
  return leftSide.GetMilliseconds() < rightSide.GetMilliseconds();
}

bool operator>(const GameTimer& leftSide, const GameTimer& rightSide)
{
  return rightSide < leftSide;
}

// All of >, <= and >= are built from operator<, so the ordering lives in that single function.
bool operator<=(const GameTimer& leftSide, const GameTimer& rightSide)
{
  return !(rightSide < leftSide);
}

bool operator>=(const GameTimer& leftSide, const GameTimer& rightSide)
{
  return !(leftSide < rightSide);
}

}  // namespace Moonquill::Game

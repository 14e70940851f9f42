#ifndef MOONQUILL_GAME_GAME_TIMER_H
#define MOONQUILL_GAME_GAME_TIMER_H

// Time in whole milliseconds for game logic, and the length of the fixed
// simulation step. Timers in game objects move by exactly one step per
// simulation step (DecrementStep, IncrementStep), so what they time does not
// depend on the frame rate.

#include <cstdint>

namespace Moonquill::Game {

class GameTimer
{
public:
  // 0 ms.
  GameTimer();
  GameTimer(const std::uint32_t milliseconds);
  GameTimer(const GameTimer& other) = default;
  GameTimer& operator=(const GameTimer& other) = default;

  const std::uint32_t& GetMilliseconds() const { return mMilliseconds; }
  bool IsZero() const { return mMilliseconds == 0; }

  // The sum wraps modulo 2^32 (Infinity + 1 ms is 0).
  GameTimer operator+(const GameTimer& other) const;
  GameTimer& operator+=(const GameTimer& other);

  // The difference stops at 0 instead of wrapping.
  GameTimer operator-(const GameTimer& other) const;
  GameTimer& operator-=(const GameTimer& other);

  // One step down. False while more than one step remains; otherwise the
  // count becomes 0 and the result is true, on every call from then on, so
  // a caller that must act once tests IsZero first.
  bool DecrementStep();

  // One step up towards maximumValue. False while a whole step still fits
  // below it; otherwise the count becomes maximumValue (the last step is
  // shortened) and the result is true. A maximum below one step is reported.
  bool IncrementStep(const GameTimer& maximumValue);

  // This count divided by timeValue's, unclamped. A zero timeValue is
  // reported and gives 0.
  float GetPercentageOf(const GameTimer& timeValue) const;

  // The fixed simulation step in milliseconds, 10 unless changed; a step of
  // 0 is reported.
  static std::uint32_t GetMillisecondsPerStep();

  // Changes the fixed step. 0 is reported and stored all the same. Audio
  // fades follow real time and do not read this step.
  static void SetMillisecondsPerStep(const std::uint32_t& millisecondsPerStep);

  // The fixed step in seconds (0.01 by default).
  static float GetSecondsPerStep();

  static float ToSeconds(const std::uint32_t& milliseconds);

  // Truncated towards zero; negative or out-of-range seconds are reported
  // and give the nearest end of the range.
  static std::uint32_t ToMilliseconds(const float& seconds);

  static GameTimer Zero() { return GameTimer(0); }

  // The largest count, for a timer that is not meant to run out.
  static GameTimer Infinity() { return GameTimer(0xFFFFFFFFu); }

private:
  static std::uint32_t sMillisecondsPerStep;

  std::uint32_t mMilliseconds;
};

bool operator==(const GameTimer& leftSide, const GameTimer& rightSide);
bool operator!=(const GameTimer& leftSide, const GameTimer& rightSide);
bool operator<(const GameTimer& leftSide, const GameTimer& rightSide);
bool operator>(const GameTimer& leftSide, const GameTimer& rightSide);
bool operator<=(const GameTimer& leftSide, const GameTimer& rightSide);
bool operator>=(const GameTimer& leftSide, const GameTimer& rightSide);

}  // namespace Moonquill::Game

#endif

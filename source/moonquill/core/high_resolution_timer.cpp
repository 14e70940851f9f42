/*
 * Keeps one process-wide clock in a file-static ClockState: a counter reader with its ticks per
 * second, which SetHighResolutionCounter can swap, plus the zero point, latest count and derived
 * seconds. Initialize copies the counter's frequency and takes the zero point, each Update turns
 * the counter's distance from that zero point into elapsed and delta seconds, and the getters only
 * return what the latest Update stored.
 */
#include "moonquill/core/high_resolution_timer.h"

#include "moonquill/core/implementation/high_resolution_counter.h"

#include <chrono>

namespace {

// Returns nanoseconds, which is why the default frequency below is one billion ticks per second.
std::int64_t ReadSteadyClock()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

constexpr std::int64_t kSteadyClockFrequency = 1000000000;

struct ClockState
{
  mqImplementation::CounterReader readCounter = &ReadSteadyClock;
  std::int64_t counterFrequency = kSteadyClockFrequency;

  // Copied from counterFrequency only by Initialize, so a counter swapped in later is divided by
  // the old frequency until Initialize runs again.
  std::int64_t frequency = 0;
  std::int64_t currentCount = 0;
  std::int64_t startCount = 0;
  double elapsedSeconds = 0.0;
  double deltaSeconds = 0.0;
};

ClockState sClock;

}  // namespace

namespace mqImplementation {

void SetHighResolutionCounter(CounterReader reader, std::int64_t frequency)
{
  // A null reader puts back both the reader and its frequency; the frequency passed with it is
  // then ignored.
  sClock.readCounter = (reader != nullptr) ? reader : &ReadSteadyClock;
  sClock.counterFrequency = (reader != nullptr) ? frequency : kSteadyClockFrequency;
}

}  // namespace mqImplementation

namespace Moonquill::Core::HighResolutionTimer {

void Initialize()
{
  sClock.frequency = sClock.counterFrequency;
  sClock.currentCount = sClock.readCounter();
  sClock.startCount = sClock.readCounter();
  sClock.elapsedSeconds = 0.0;
  sClock.deltaSeconds = 0.0;
  Update();
}

void Update()
{
  sClock.currentCount = sClock.readCounter();
  // Before Initialize the frequency is zero; keep the clock at its zero point
  // rather than dividing by it.
  const double seconds = (sClock.frequency == 0)
                             ? 0.0
                             : (static_cast<double>(sClock.currentCount) - static_cast<double>(sClock.startCount)) /
                                   static_cast<double>(sClock.frequency);
  // Elapsed is reset to zero by Initialize, so its first Update's delta equals the first elapsed;
  // afterwards elapsed 1.50 followed by 1.52 gives a delta of 0.02.
  sClock.deltaSeconds = seconds - sClock.elapsedSeconds;
  sClock.elapsedSeconds = seconds;
}

double GetElapsedTime()
{
  return sClock.elapsedSeconds;
}

double GetDeltaTime()
{
  return sClock.deltaSeconds;
}

}  // namespace Moonquill::Core::HighResolutionTimer

#ifndef MOONQUILL_CORE_STOPWATCH_H
#define MOONQUILL_CORE_STOPWATCH_H

namespace Moonquill::Core {

// Measures intervals on the shared high-resolution clock, in seconds. Every
// Update and GetElapsedTime advances that one clock; a stopwatch's own delta
// is measured between its own readings, however many stopwatches share it.
class Stopwatch
{
public:
  Stopwatch();

  // Restarts from the clock's latest elapsed time, then updates once.
  void Start();

  // Reads the clock; the delta becomes the time since this stopwatch's
  // previous reading.
  void Update();

  // The delta of the latest Update; reads no clock.
  double GetDeltaTime() const;

  // Reads the clock and returns the time since Start. The delta is left as
  // it was, but the next Update measures from this reading.
  double GetElapsedTime();

private:
  double mStartTime;
  double mLastTime;
  double mDeltaTime;
};

}  // namespace Moonquill::Core

#endif

#ifndef MOONQUILL_CORE_HIGH_RESOLUTION_TIMER_H
#define MOONQUILL_CORE_HIGH_RESOLUTION_TIMER_H

// The process-wide clock on a monotonic high-resolution counter. Main thread
// only. Initialize must run before the first Update.
namespace Moonquill::Core::HighResolutionTimer {

// Reads the frequency and makes the counter's current value the clock's zero
// point, then updates once (so elapsed time starts small, never negative).
void Initialize();

// Reads the counter: elapsed seconds become the time since the zero point and
// delta seconds the change since the previous update by any caller.
void Update();

// Seconds from the zero point as of the latest update; reads no counter.
double GetElapsedTime();

// Seconds between the latest two updates; reads no counter.
double GetDeltaTime();

}  // namespace Moonquill::Core::HighResolutionTimer

#endif

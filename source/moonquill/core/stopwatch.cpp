/*
 * Keeps a start time, a last reading and a delta, all taken from the shared HighResolutionTimer,
 * which each reading advances.
 */
#include "moonquill/core/stopwatch.h"

#include "moonquill/core/high_resolution_timer.h"

namespace Moonquill::Core {

Stopwatch::Stopwatch() :
    mStartTime(0.0),
    mLastTime(0.0),
    mDeltaTime(0.0)
{
}

void Stopwatch::Start()
{
  mStartTime = HighResolutionTimer::GetElapsedTime();
  mLastTime = mStartTime;
  mDeltaTime = 0.0;
  // Update takes mStartTime as its previous reading. The first delta is therefore the time from
  // the clock's latest value to this fresh reading.
  Update();
}

void Stopwatch::Update()
{
  const double previousTime = mLastTime;
  HighResolutionTimer::Update();
  mLastTime = HighResolutionTimer::GetElapsedTime();
  mDeltaTime = mLastTime - previousTime;
}

double Stopwatch::GetDeltaTime() const
{
  return mDeltaTime;
}

double Stopwatch::GetElapsedTime()
{
  HighResolutionTimer::Update();
  mLastTime = HighResolutionTimer::GetElapsedTime();
  // Updating mLastTime here shortens the delta of the next Update.
  return mLastTime - mStartTime;
}

}  // namespace Moonquill::Core

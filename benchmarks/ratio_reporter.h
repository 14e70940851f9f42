#ifndef BENCHMARKS_RATIO_REPORTER_H
#define BENCHMARKS_RATIO_REPORTER_H

// The console's report, keeping each benchmark's time per iteration under
// its function's name (its one run or, with repetitions, their median), so
// that a program can print how its code compares with the peer measured in
// the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
  // Processor time suits a machine shared with other programs (their load
  // lands in the wall time); wall time suits work that waits on a device.
  enum class Clock
  {
    Wall,
    Processor,
  };

  explicit RatioReporter(Clock clock) : mClock(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median") {
        mTimes[run.run_name.function_name] =
            mClock == Clock::Wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "text: <ours / peer>x" and the note, when both ran.
  void PrintRatio(const std::string& ours, const std::string& peer, const char* text, const char* note) const
  {
    const auto oursTime = mTimes.find(ours);
    const auto peerTime = mTimes.find(peer);
    if (oursTime == mTimes.end() || peerTime == mTimes.end() || oursTime->second <= 0.0 || peerTime->second <= 0.0) {
      return;
    }
    std::printf("%s: %.3fx%s\n", text, oursTime->second / peerTime->second, note);
  }

private:
  Clock mClock;
  std::map<std::string, double> mTimes;
};

#endif

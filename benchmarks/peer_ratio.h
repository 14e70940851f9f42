#ifndef DUNEHOWLER_BENCHMARKS_PEER_RATIO_H
#define DUNEHOWLER_BENCHMARKS_PEER_RATIO_H

// A benchmark main that prints, after the usual table, each of our cases as a
// ratio to its peer measured in the same run: the peer's time divided by
// ours (CPU time of the thread, or wall-clock time for cases that ask for
// it), so that 0.5 means half the peer's speed and 1.0 parity. With
// --benchmark_repetitions the medians are compared. Cases pair by name: a
// case "BM_Ours/file:1" pairs with "BM_Peer/file:1".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace DuneHowlerBenchmarks {

struct PeerPair
{
  std::string ours;
  std::string peer;
};

class PeerRatioReporter : public benchmark::ConsoleReporter
{
public:
  explicit PeerRatioReporter(std::vector<PeerPair> pairs) : mPairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override
  {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!run.error_occurred && (single || median)) {
        // Cases that measure wall-clock time (drawing, where other threads
        // rasterise) compare that; the rest compare the thread's CPU time.
        benchmark::BenchmarkName name = run.run_name;
        const bool realTime = !name.time_type.empty();
        name.time_type.clear();
        mTimes[name.str()] = realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      }
    }
  }

  void Finalize() override
  {
    benchmark::ConsoleReporter::Finalize();
    std::printf("\nSpeed against the peer (peer time / our time; 1.0 is parity):\n");
    for (const PeerPair& pair : mPairs) {
      for (const auto& [name, time] : mTimes) {
        if (name.compare(0, pair.ours.size(), pair.ours) != 0) {
          continue;
        }
        const std::string suffix = name.substr(pair.ours.size());
        const auto peer = mTimes.find(pair.peer + suffix);
        if (peer != mTimes.end() && (suffix.empty() || suffix[0] == '/')) {
          std::printf("  %-40s vs %-34s %6.2f\n", name.c_str(), (pair.peer + suffix).c_str(), peer->second / time);
        }
      }
    }
  }

private:
  std::vector<PeerPair> mPairs;
  std::map<std::string, double> mTimes;
};

inline int RunWithPeerRatios(int argc, char** argv, std::vector<PeerPair> pairs)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  PeerRatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace DuneHowlerBenchmarks

#endif

#ifndef MOONQUILL_CORE_IMPLEMENTATION_REPORT_COUNTER_H
#define MOONQUILL_CORE_IMPLEMENTATION_REPORT_COUNTER_H

// Counts the error reports made on the constructing thread while it lives.
// Loaders that read on after a report (to report every fault of a file at
// once) use it to refuse a result that some report spoiled, so a partly read
// file is never handed on. It registers itself as the last error handler;
// reports from other threads (the audio thread) are not counted.

#include "moonquill/core/error.h"

#include <atomic>
#include <cstddef>
#include <thread>

namespace mqImplementation {

class ReportCounter : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  ReportCounter();
  ~ReportCounter() override;
  ReportCounter(const ReportCounter&) = delete;
  ReportCounter& operator=(const ReportCounter&) = delete;

  void OnErrorFired(const std::string& message) override;

  // Reports made on the constructing thread so far.
  std::size_t GetCount() const { return mCount; }

private:
  std::thread::id mThread;
  std::atomic<std::size_t> mCount;
};

}  // namespace mqImplementation

#endif

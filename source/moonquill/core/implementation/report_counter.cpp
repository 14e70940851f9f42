/*
 * Registers itself as an error handler on construction and unregisters on destruction, so reports
 * are counted only during its lifetime.
 */
#include "moonquill/core/implementation/report_counter.h"

namespace mqImplementation {

ReportCounter::ReportCounter() : mThread(std::this_thread::get_id()), mCount(0)
{
  Moonquill::Core::Error::AddErrorHandler(this);
}

ReportCounter::~ReportCounter()
{
  Moonquill::Core::Error::RemoveErrorHandler(this);
}

void ReportCounter::OnErrorFired(const std::string& /*message*/)
{
  if (std::this_thread::get_id() == mThread) {
    ++mCount;
  }
}

}  // namespace mqImplementation

#include "bwk/implementation/run_catching_reports.h"

#include "moonquill/core/error.h"

namespace bwkImplementation {

bool RunCatchingReports(const std::function<void()>& work, std::string* report)
{
  // The scope puts the caller's mode back also when something other than a
  // report leaves the work.
  const Moonquill::Core::Error::ThrowOnErrorScope scope(true);
  try {
    work();
  }
  catch (const Moonquill::Core::Error::ErroredException& exception) {
    *report = exception.what();
    return false;
  }
  return true;
}

}  // namespace bwkImplementation

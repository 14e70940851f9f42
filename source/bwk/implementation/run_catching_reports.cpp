#include "bwk/implementation/run_catching_reports.h"

#include "moonquill/core/error.h"

namespace bwkImplementation {

namespace {

// Turns the mode off again also when something other than a report leaves
// the work.
class ThrowOnErrorScope
{
public:
  ThrowOnErrorScope() { Moonquill::Core::Error::EnableThrowOnError(); }
  ~ThrowOnErrorScope() { Moonquill::Core::Error::DisableThrowOnError(); }
  ThrowOnErrorScope(const ThrowOnErrorScope&) = delete;
  ThrowOnErrorScope& operator=(const ThrowOnErrorScope&) = delete;
};

}  // namespace

bool RunCatchingReports(const std::function<void()>& work, std::string* report)
{
  ThrowOnErrorScope scope;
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

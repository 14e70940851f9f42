#ifndef TESTS_SUPPORT_SCOPED_ENVIRONMENT_VARIABLE_H
#define TESTS_SUPPORT_SCOPED_ENVIRONMENT_VARIABLE_H

#include <cstdlib>
#include <optional>
#include <string>

namespace TestSupport {

// Sets one environment variable (removes it, given nullptr) for the life of
// the object, then puts back what was there: the test programs also run as
// one process, where a later test needs the display variables intact.
class ScopedEnvironmentVariable
{
public:
  ScopedEnvironmentVariable(std::string name, const char* value) : mName(std::move(name))
  {
    if (const char* previous = std::getenv(mName.c_str())) {
      mPrevious = previous;
    }
    Assign(value);
  }

  ~ScopedEnvironmentVariable() { Assign(mPrevious ? mPrevious->c_str() : nullptr); }

  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
  void Assign(const char* value)
  {
    if (value != nullptr) {
      setenv(mName.c_str(), value, 1);
    }
    else {
      unsetenv(mName.c_str());
    }
  }

  std::string mName;
  std::optional<std::string> mPrevious;
};

}  // namespace TestSupport

#endif

#ifndef TESTS_SUPPORT_SCOPED_ENVIRONMENT_VARIABLE_H
#define TESTS_SUPPORT_SCOPED_ENVIRONMENT_VARIABLE_H

#include <optional>
#include <string>

namespace TestSupport {

// Sets an environment variable for its lifetime and then puts back what was
// there (or unsets it), so that the next case of the same process finds the
// environment as it was.
class ScopedEnvironmentVariable
{
public:
  ScopedEnvironmentVariable(std::string name, const std::string& value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
  std::string mName;
  std::optional<std::string> mPrevious;
};

}  // namespace TestSupport

#endif

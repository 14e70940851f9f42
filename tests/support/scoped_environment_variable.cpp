/*
 * Sets the variable in the constructor after noting any earlier value; the destructor puts that
 * value back, or unsets the variable when there was none.
 */
#include "support/scoped_environment_variable.h"

#include <cstdlib>
#include <utility>

namespace TestSupport {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::string& value) :
  mName(std::move(name))
{
  if (const char* previous = std::getenv(mName.c_str())) {
    mPrevious = previous;
  }
  // The final 1 lets setenv overwrite a value already set.
  setenv(mName.c_str(), value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
  if (mPrevious) {
    setenv(mName.c_str(), mPrevious->c_str(), 1);
  }
  else {
    unsetenv(mName.c_str());
  }
}

}  // namespace TestSupport

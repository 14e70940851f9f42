/*
 * Registers with the framework's error handlers for its lifetime and appends each reported message
 * in arrival order; Contains matches a substring of any message.
 */
#include "support/error_recorder.h"

namespace TestSupport {

ErrorRecorder::ErrorRecorder()
{
  Moonquill::Core::Error::AddErrorHandler(this);
}

ErrorRecorder::~ErrorRecorder()
{
  Moonquill::Core::Error::RemoveErrorHandler(this);
}

void ErrorRecorder::OnErrorFired(const std::string& message)
{
  mMessages.push_back(message);
}

bool ErrorRecorder::Contains(const std::string& text) const
{
  for (const std::string& message : mMessages) {
    if (message.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace TestSupport

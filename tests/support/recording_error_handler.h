#ifndef TESTS_SUPPORT_RECORDING_ERROR_HANDLER_H
#define TESTS_SUPPORT_RECORDING_ERROR_HANDLER_H

#include "moonquill/core/error.h"

#include <string>
#include <vector>

namespace TestSupport {

// Registers itself for its lifetime and keeps every message it is handed, so
// a test can assert which reports fired and in what order.
class RecordingErrorHandler : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  RecordingErrorHandler() { Moonquill::Core::Error::AddErrorHandler(this); }
  ~RecordingErrorHandler() override { Moonquill::Core::Error::RemoveErrorHandler(this); }
  RecordingErrorHandler(const RecordingErrorHandler&) = delete;
  RecordingErrorHandler& operator=(const RecordingErrorHandler&) = delete;

  void OnErrorFired(const std::string& message) override { mMessages.push_back(message); }

  const std::vector<std::string>& Messages() const { return mMessages; }
  void Clear() { mMessages.clear(); }

  // True when some message contains text.
  bool Contains(const std::string& text) const
  {
    for (const std::string& message : mMessages) {
      if (message.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

private:
  std::vector<std::string> mMessages;
};

}  // namespace TestSupport

#endif

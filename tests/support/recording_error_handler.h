#ifndef TESTS_SUPPORT_RECORDING_ERROR_HANDLER_H
#define TESTS_SUPPORT_RECORDING_ERROR_HANDLER_H

#include "moonquill/core/error.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Registers itself for its lifetime and keeps every message it is handed, so
// a test can assert which reports fired and in what order. Reports may come
// from another thread (the audio thread), so the record is locked.
class RecordingErrorHandler : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  RecordingErrorHandler() { Moonquill::Core::Error::AddErrorHandler(this); }
  ~RecordingErrorHandler() override { Moonquill::Core::Error::RemoveErrorHandler(this); }
  RecordingErrorHandler(const RecordingErrorHandler&) = delete;
  RecordingErrorHandler& operator=(const RecordingErrorHandler&) = delete;

  void OnErrorFired(const std::string& message) override
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages.push_back(message);
  }

  std::vector<std::string> Messages() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
  }

  void Clear()
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages.clear();
  }

  // All reports, one a line, for failure output.
  std::string AllMessages() const
  {
    std::string all;
    for (const std::string& message : Messages()) {
      all += message + "\n";
    }
    return all;
  }

  // True when some message contains text.
  bool Contains(const std::string& text) const
  {
    for (const std::string& message : Messages()) {
      if (message.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

private:
  mutable std::mutex mMutex;
  std::vector<std::string> mMessages;
};

// Fires message as a report on a thread of its own (as the audio thread
// would) and waits for it: true when the report was thrown there instead of
// reaching the handlers.
inline bool ReportIsThrownOnAnotherThread(const char* message)
{
  bool thrown = false;
  std::thread reporter([&] {
    try {
      Moonquill::Core::Error::TriggerError("other_thread.cpp", 1, "%s", message);
    }
    catch (const Moonquill::Core::Error::ErroredException&) {
      thrown = true;
    }
  });
  reporter.join();
  return thrown;
}

}  // namespace TestSupport

#endif

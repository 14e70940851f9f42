#ifndef TESTS_SUPPORT_ERROR_RECORDER_H
#define TESTS_SUPPORT_ERROR_RECORDER_H

#include "moonquill/core/error.h"

#include <string>
#include <vector>

namespace TestSupport {

// Registers itself as an error handler for its lifetime and keeps every
// reported message, so a test can assert what was reported and that the
// code went on afterwards.
class ErrorRecorder : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  ErrorRecorder();
  ~ErrorRecorder() override;
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  void OnErrorFired(const std::string& message) override;

  const std::vector<std::string>& Messages() const { return mMessages; }
  std::size_t Count() const { return mMessages.size(); }
  // True when a message contains text.
  bool Contains(const std::string& text) const;
  void Clear() { mMessages.clear(); }

private:
  std::vector<std::string> mMessages;
};

}  // namespace TestSupport

#endif

#include "moonquill/core/error.h"

#include "moonquill/core/implementation/diagnostics_lock.h"
#include "moonquill/core/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr std::size_t kErrorMessageBufferSize = 4096;

using Moonquill::Core::Error::ErrorHandlerInterface;

// All error state lives in one function-local static so that reports and
// registrations made by other static initialisers find it constructed.
struct ErrorState
{
  Moonquill::Core::Error::ErrorLocation lastError;
  std::vector<ErrorHandlerInterface*> handlers;
  mqImplementation::ExceptionalErrorHandler exceptionalHandler;
};

ErrorState& State()
{
  static ErrorState state;
  return state;
}

// Each thread has its own mode: a loader that turns it on around its own
// work must not make a report on the audio or GIF thread throw there, away
// from the handlers.
thread_local bool tThrowOnError = false;

void HandleErrorCondition(const char* file, int line, const std::string& message)
{
  ErrorState& state = State();
  std::vector<ErrorHandlerInterface*> handlers;
  {
    std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
    state.lastError.line = line;
    state.lastError.file = file;
    if (tThrowOnError) {
      state.exceptionalHandler.OnErrorFired(message);
    }
    Moonquill::Core::LogIf(true, "\n\n----- Error Condition Triggered -----\n");
    Moonquill::Core::LogIf(true, "FILE: %s[%d]\n", file, line);
    Moonquill::Core::LogIf(true, "MESSAGE: %s\n", message.c_str());
    Moonquill::Core::LogIf(true, "----- Error Condition Triggered -----\n");
    Moonquill::Core::SaveLog();
    handlers = state.handlers;
  }

  // Handlers run outside the lock: one may block on a message box while the
  // audio thread still wants to log. They see the list as it was when the
  // report fired, so one that unregisters itself cannot upset the walk.
  for (ErrorHandlerInterface* handler : handlers) {
    handler->OnErrorFired(message);
  }
}

void SetThrowOnError(bool enabled)
{
  tThrowOnError = enabled;
}

// Callers report only after va_end, because a report may throw.
std::string FormatMessage(const char* format, va_list arguments)
{
  char buffer[kErrorMessageBufferSize] = {};
  std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  return std::string(buffer);
}

}  // namespace

namespace Moonquill::Core::Error {

ErrorHandlerInterface::~ErrorHandlerInterface() = default;

void TriggerErrorIf(bool condition, const char* file, int line, const char* format, ...)
{
  if (!condition) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  const std::string message = FormatMessage(format, arguments);
  va_end(arguments);
  HandleErrorCondition(file, line, message);
}

void TriggerErrorIf(bool condition, const char* format, ...)
{
  if (!condition) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  const std::string message = FormatMessage(format, arguments);
  va_end(arguments);
  HandleErrorCondition("unknown_file", 0, message);
}

void TriggerError(const char* file, int line, const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  const std::string message = FormatMessage(format, arguments);
  va_end(arguments);
  HandleErrorCondition(file, line, message);
}

void TriggerError(const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  const std::string message = FormatMessage(format, arguments);
  va_end(arguments);
  HandleErrorCondition("unknown file", 0, message);
}

void AddErrorHandler(ErrorHandlerInterface* handler)
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  State().handlers.push_back(handler);
}

void RemoveErrorHandler(ErrorHandlerInterface* handler)
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  std::vector<ErrorHandlerInterface*>& handlers = State().handlers;
  handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

void EnableThrowOnError()
{
  SetThrowOnError(true);
}

void DisableThrowOnError()
{
  SetThrowOnError(false);
}

bool IsThrowOnErrorEnabled()
{
  return tThrowOnError;
}

ThrowOnErrorScope::ThrowOnErrorScope(bool enabled) : mPreviousMode(IsThrowOnErrorEnabled())
{
  SetThrowOnError(enabled);
}

ThrowOnErrorScope::~ThrowOnErrorScope()
{
  SetThrowOnError(mPreviousMode);
}

ErrorLocation GetLastErrorLocation()
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  return State().lastError;
}

std::string GetLastErrorFile()
{
  return GetLastErrorLocation().file;
}

int GetLastErrorLine()
{
  return GetLastErrorLocation().line;
}

}  // namespace Moonquill::Core::Error

namespace mqImplementation {

ExceptionalErrorHandler::ErroredException::ErroredException(const std::string& message) :
    std::runtime_error(message)
{
}

ExceptionalErrorHandler::ErroredException::~ErroredException() = default;

const char* ExceptionalErrorHandler::ErroredException::what() const noexcept
{
  return std::runtime_error::what();
}

ExceptionalErrorHandler::~ExceptionalErrorHandler() = default;

void ExceptionalErrorHandler::OnErrorFired(const std::string& message)
{
  throw ErroredException(message);
}

}  // namespace mqImplementation

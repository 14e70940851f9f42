#ifndef MOONQUILL_CORE_ERROR_H
#define MOONQUILL_CORE_ERROR_H

// The one path for reporting failures. A report records its file and line,
// then either throws (throw-on-error mode) or writes a framed block to the
// log, saves the log and calls every registered handler in the order they
// were added. When no handler ends the program, the report returns and the
// caller goes on with its own fallback.
//
// Messages hold at most 4095 characters; longer ones are cut.

#include <stdexcept>
#include <string>

namespace Moonquill::Core::Error {

// Base of error handlers. Constructing one does not register it and
// destroying one does not unregister it: the owner calls AddErrorHandler and
// RemoveErrorHandler.
class ErrorHandlerInterface
{
public:
  virtual ~ErrorHandlerInterface() = 0;
  virtual void OnErrorFired(const std::string& message) = 0;
};

// Reports when condition holds; nothing at all (no formatting, no record)
// otherwise. Use it through mq_error_if, which passes the file and line.
void TriggerErrorIf(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// As above with the file "unknown_file" and line 0. Beware: a call whose
// first two arguments after the format are an int and a string binds to the
// overload above instead.
void TriggerErrorIf(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Reports unconditionally from the given file and line.
void TriggerError(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Reports unconditionally with the file "unknown file" and line 0.
void TriggerError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends a handler (not owned); adding one twice makes it fire twice.
void AddErrorHandler(ErrorHandlerInterface* handler);

// Removes every occurrence of handler; an absent handler is no error.
void RemoveErrorHandler(ErrorHandlerInterface* handler);

// Throw-on-error mode: reports throw ErroredException instead of logging and
// calling handlers. The mode belongs to the calling thread: reports fired on
// other threads meanwhile still log and reach the handlers. The flag does not
// nest.
void EnableThrowOnError();
void DisableThrowOnError();
bool IsThrowOnErrorEnabled();

// Sets the calling thread's throw-on-error mode for its lifetime and puts
// back the mode it found when it is destroyed, however the scope is left (an
// ErroredException included), so code that needs one mode cannot leak it to
// the rest of the process.
class ThrowOnErrorScope
{
public:
  explicit ThrowOnErrorScope(bool enabled);
  ~ThrowOnErrorScope();
  ThrowOnErrorScope(const ThrowOnErrorScope&) = delete;
  ThrowOnErrorScope& operator=(const ThrowOnErrorScope&) = delete;

private:
  bool mPreviousMode;
};

// Where a report came from.
struct ErrorLocation
{
  std::string file;
  int line = -1;
};

// The file and line of the latest report that fired ("" and -1 before any),
// copied together under the diagnostics lock: reports on other threads may
// fire at any time, so reading the two parts one at a time could pair one
// report's file with another's line.
ErrorLocation GetLastErrorLocation();

// Each part of GetLastErrorLocation alone, copied under the lock.
std::string GetLastErrorFile();
int GetLastErrorLine();

}  // namespace Moonquill::Core::Error

namespace mqImplementation {

// The handler behind throw-on-error mode; never in the handler list.
class ExceptionalErrorHandler : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  class ErroredException : public std::runtime_error
  {
  public:
    explicit ErroredException(const std::string& message);
    ~ErroredException() override;
    const char* what() const noexcept override;
  };

  ~ExceptionalErrorHandler() override;

  // Throws ErroredException carrying message; never returns.
  [[noreturn]] void OnErrorFired(const std::string& message) override;
};

}  // namespace mqImplementation

namespace Moonquill::Core::Error {
using ErroredException = mqImplementation::ExceptionalErrorHandler::ErroredException;
}

// The check used throughout the system: reports the printf-style message with
// this source file and line when condition holds. The condition is tested
// here, so a check that holds costs no call (it sits in hot inline paths such
// as matrix products), and the message's arguments are evaluated only when
// the report fires.
#define mq_error_if(condition, ...) \
  do { \
    if (__builtin_expect(static_cast<bool>(condition), 0)) { \
      ::Moonquill::Core::Error::TriggerErrorIf(true, __FILE__, __LINE__, __VA_ARGS__); \
    } \
  } while (false)

#endif

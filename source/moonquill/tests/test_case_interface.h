#ifndef MOONQUILL_TESTS_TEST_CASE_INTERFACE_H
#define MOONQUILL_TESTS_TEST_CASE_INTERFACE_H

// The base of the framework's built-in self-tests. A test case is a class
// derived from TestCaseInterface with exactly one global object: constructing
// it appends the test to the process-wide registered list, destroying it
// takes it out again, so the list holds the tests in registration order from
// static initialisation to exit. RunTest is the body; its checks compare a
// value with the expected one and, on a mismatch, append the printf-style
// message to the test's failure text and fail the test without stopping the
// body. Single-threaded: tests run on the caller's thread.

#include "moonquill/core/noncopyable.h"

#include <cstdarg>
#include <list>
#include <string>

namespace Moonquill::Core::UnitTest {

class TestCaseInterface : public Moonquill::Core::Noncopyable
{
public:
  // Registers the test under testName (each case passes its class name).
  explicit TestCaseInterface(const std::string& testName);
  // Removes every registered entry of this test.
  virtual ~TestCaseInterface();

  // The test body. Its own verdict; PerformTest combines it with the record
  // of the checks.
  virtual bool RunTest() = 0;

  // One run: clears the failure text and the passed flag, runs the body and
  // returns true only when the body returned true and no check failed. An
  // exception leaving the body fails the test with the exception's text
  // instead of leaving this call. While the body runs the test is the
  // running test that ReportErrorIf fails.
  bool PerformTest();

  const std::string& GetTestName() const { return mTestName; }
  // One line " ---> message" per failure of the last run.
  const std::string& GetFailureText() const { return mFailureText; }
  bool IsWeak() const { return mIsWeak; }
  // A passing weak test is reported as "--weak--"; the mark stays for good.
  void MarkWeak() { mIsWeak = true; }

  // Fail unless |actual - expected| <= 0.00001, so a NaN on either side fails.
  bool CheckEqual(float actual, float expected, const char* message, ...) __attribute__((format(printf, 4, 5)));
  bool CheckEqual(double actual, double expected, const char* message, ...) __attribute__((format(printf, 4, 5)));
  // Fails when the type's own operator== says the two differ.
  template<typename T>
  bool CheckEqual(const T& actual, const T& expected, const char* message, ...) __attribute__((format(printf, 4, 5)));
  // Fail unless |actual - expected| <= tolerance.
  bool CheckNear(float actual, float expected, float tolerance, const char* message, ...)
      __attribute__((format(printf, 5, 6)));
  bool CheckNear(double actual, double expected, double tolerance, const char* message, ...)
      __attribute__((format(printf, 5, 6)));
  void FailIf(bool condition, const char* message, ...) __attribute__((format(printf, 3, 4)));

  // Fails the test; formats the message into at most 4095 characters and
  // appends it as a failure line unless format is empty.
  void RecordFailure(const char* format, va_list arguments);

private:
  friend void FailRunningTest();

  // The shared tail of every check: a failure calls the hook, then records
  // the message. Returns passed.
  bool Check(bool passed, const char* format, va_list arguments);

  std::string mTestName;
  std::string mFailureText;
  bool mPassed;
  bool mIsWeak;
};

// The registered tests in registration order; created on first use. The
// list does not own them.
std::list<TestCaseInterface*>& GetRegisteredTests();

// Fails the test whose body PerformTest is running, without adding failure
// text (the caller has reported what went wrong); nothing outside a body.
void FailRunningTest();

// Called first by every failing check and does nothing: the place for a
// debugger breakpoint.
void TestCheckFailedHook();

template<typename T>
bool TestCaseInterface::CheckEqual(const T& actual, const T& expected, const char* message, ...)
{
  va_list arguments;
  va_start(arguments, message);
  const bool passed = Check(static_cast<bool>(actual == expected), message, arguments);
  va_end(arguments);
  return passed;
}

}  // namespace Moonquill::Core::UnitTest

#endif

/*
 * Registers each test object in a process-wide list for its lifetime, runs one test at a time and
 * records the outcome of its checks. The constructor appends the object to the list from
 * GetRegisteredTests and the destructor removes it. PerformTest resets the test's state and
 * publishes the test through RunningTest while the body runs, so FailRunningTest can reach it from
 * a free function. Every check ends in Check, which calls the hook and then RecordFailure, and
 * RecordFailure is where mPassed turns false.
 */
#include "moonquill/tests/test_case_interface.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace {

using Moonquill::Core::UnitTest::TestCaseInterface;

// vsnprintf writes at most 4095 characters plus the terminating zero into a buffer of this size,
// so longer failure text is cut.
constexpr std::size_t kFailureBufferSize = 4096;

// Returned by reference so RunningTestScope and FailRunningTest share one pointer and assign
// through it; it is null whenever no body is running.
TestCaseInterface*& RunningTest()
{
  static TestCaseInterface* test = nullptr;
  return test;
}

// Makes test the running test for its lifetime, however the body ends.
class RunningTestScope
{
public:
  // The previous pointer is saved so that a PerformTest nested inside another body hands the outer
  // test back on exit. Copying is deleted because two copies would each restore the pointer.
  explicit RunningTestScope(TestCaseInterface* test) : mPrevious(RunningTest()) { RunningTest() = test; }
  ~RunningTestScope() { RunningTest() = mPrevious; }
  RunningTestScope(const RunningTestScope&) = delete;
  RunningTestScope& operator=(const RunningTestScope&) = delete;

private:
  TestCaseInterface* mPrevious;
};

// Written as "within" rather than "greater than fails", so that a NaN, which
// compares false with everything, fails too.
template<typename T>
bool IsWithinTolerance(T actual, T expected, T tolerance)
{
  // T is float or double here, and std::fabs has an overload for each, so the difference is not
  // narrowed.
  return std::fabs(actual - expected) <= tolerance;
}

}  // namespace

namespace Moonquill::Core::UnitTest {

TestCaseInterface::TestCaseInterface(const std::string& testName) :
    mTestName(testName), mPassed(true), mIsWeak(false)
{
  // Global test objects in one translation unit are constructed in definition order, so that is
  // their order in the list; the order across translation units is unspecified.
  GetRegisteredTests().push_back(this);
}

TestCaseInterface::~TestCaseInterface()
{
  // std::list::remove erases every element equal to this, not only the first.
  GetRegisteredTests().remove(this);
}

bool TestCaseInterface::PerformTest()
{
  // The failure text and the flag carry over from the previous run unless they are reset here.
  mFailureText.clear();
  mPassed = true;
  // The scope object lives until return, so the running test is restored even when RunTest throws.
  const RunningTestScope running(this);
  // bodyPassed stays false when the body throws, so the result is false even apart from the FailIf
  // below.
  bool bodyPassed = false;
  try {
    bodyPassed = RunTest();
  }
  catch (const std::exception& exception) {
    FailIf(true, "Exception left the test: %s", exception.what());
  }
  catch (...) {
    FailIf(true, "Exception of an unknown type left the test.");
  }
  // For example, a body that returns true after one failed CheckEqual has left mPassed false, so
  // the run returns false.
  return bodyPassed && mPassed;
}

bool TestCaseInterface::CheckEqual(float actual, float expected, const char* message, ...)
{
  va_list arguments;
  va_start(arguments, message);
  // The tolerance is absolute: 1.000005f against 1.0f passes, while 1.00002f fails.
  const bool passed = Check(IsWithinTolerance(actual, expected, 0.00001f), message, arguments);
  va_end(arguments);
  return passed;
}

bool TestCaseInterface::CheckEqual(double actual, double expected, const char* message, ...)
{
  va_list arguments;
  va_start(arguments, message);
  const bool passed = Check(IsWithinTolerance(actual, expected, 0.00001), message, arguments);
  va_end(arguments);
  return passed;
}

bool TestCaseInterface::CheckNear(float actual, float expected, float tolerance, const char* message, ...)
{
  va_list arguments;
  va_start(arguments, message);
  const bool passed = Check(IsWithinTolerance(actual, expected, tolerance), message, arguments);
  va_end(arguments);
  return passed;
}

bool TestCaseInterface::CheckNear(double actual, double expected, double tolerance, const char* message, ...)
{
  va_list arguments;
  va_start(arguments, message);
  const bool passed = Check(IsWithinTolerance(actual, expected, tolerance), message, arguments);
  va_end(arguments);
  return passed;
}

void TestCaseInterface::FailIf(bool condition, const char* message, ...)
{
  va_list arguments;
  va_start(arguments, message);
  // The check passes when condition is false, so FailIf(true, ...) always records the message.
  Check(!condition, message, arguments);
  va_end(arguments);
}

void TestCaseInterface::RecordFailure(const char* format, va_list arguments)
{
  // An empty format still fails the test, but adds no line.
  if (format[0] != '\0') {
    char buffer[kFailureBufferSize] = {};
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    mFailureText += " ---> ";
    mFailureText += buffer;
    mFailureText += "\n";
  }
  mPassed = false;
}

bool TestCaseInterface::Check(bool passed, const char* format, va_list arguments)
{
  if (!passed) {
    // The hook runs before the message is formatted, so a breakpoint there stops before any state
    // changes.
    TestCheckFailedHook();
    RecordFailure(format, arguments);
  }
  return passed;
}

std::list<TestCaseInterface*>& GetRegisteredTests()
{
  // A function-local static is built on first call, so a test object constructed during static
  // initialisation in another translation unit can still register safely.
  static std::list<TestCaseInterface*> tests;
  return tests;
}

void FailRunningTest()
{
  // Outside PerformTest the pointer is null, and nothing happens.
  if (TestCaseInterface* test = RunningTest()) {
    TestCheckFailedHook();
    test->mPassed = false;
  }
}

void TestCheckFailedHook()
{
}

}  // namespace Moonquill::Core::UnitTest

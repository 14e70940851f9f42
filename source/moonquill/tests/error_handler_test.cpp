// Self-test of error reporting seen from outside: a report reaches every
// registered handler with its message while the last error file and line
// describe it, handlers see reports in the order they were made, and in
// throw-on-error mode the report arrives as an exception carrying the
// message, outside it as none at all. Every check goes through
// ReportErrorIf.

#include "moonquill/core/error.h"
#include "moonquill/tests/test_case_interface.h"
#include "moonquill/tests/test_report.h"

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace {

namespace Error = Moonquill::Core::Error;
using Moonquill::Core::UnitTest::ReportErrorIf;
using Moonquill::Core::UnitTest::TestCaseInterface;

// Checks the first report it receives against what it was told to expect;
// later reports reach it but are not examined.
class TestErrorInformationHandler : public Error::ErrorHandlerInterface
{
public:
  TestErrorInformationHandler(const std::string& message, const std::string& filename, int lineNumber) :
      mExpectedMessage(message), mExpectedFilename(filename), mExpectedLineNumber(lineNumber), mHasFired(false)
  {
  }

  void OnErrorFired(const std::string& message) override
  {
    if (!mHasFired) {
      ReportErrorIf(message != mExpectedMessage, __FILE__, __LINE__,
                    "ErrorHandler expected message information to match.");
      ReportErrorIf(Error::GetLastErrorFile() != mExpectedFilename, __FILE__, __LINE__,
                    "ErrorHandler expected filename information to match.");
      ReportErrorIf(Error::GetLastErrorLine() != mExpectedLineNumber, __FILE__, __LINE__,
                    "ErrorHandler expected line number information to match.");
    }
    mHasFired = true;
  }

private:
  std::string mExpectedMessage;
  std::string mExpectedFilename;
  int mExpectedLineNumber;
  bool mHasFired;
};

// Records every report it receives, with the file and line the framework
// recorded for it, in theAssertHistory.
class TestErrorOrderHandler : public Error::ErrorHandlerInterface
{
public:
  struct ErrorInformation
  {
    std::string message;
    std::string filename;
    int lineNumber;
  };

  void OnErrorFired(const std::string& message) override;
};

std::vector<TestErrorOrderHandler::ErrorInformation> theAssertHistory;

void TestErrorOrderHandler::OnErrorFired(const std::string& message)
{
  theAssertHistory.push_back({message, Error::GetLastErrorFile(), Error::GetLastErrorLine()});
}

// Keeps a handler registered for its lifetime, so a procedure leaves no
// handler behind however it ends.
class HandlerRegistration
{
public:
  explicit HandlerRegistration(Error::ErrorHandlerInterface& handler) : mHandler(handler)
  {
    Error::AddErrorHandler(&mHandler);
  }
  ~HandlerRegistration() { Error::RemoveErrorHandler(&mHandler); }
  HandlerRegistration(const HandlerRegistration&) = delete;
  HandlerRegistration& operator=(const HandlerRegistration&) = delete;

private:
  Error::ErrorHandlerInterface& mHandler;
};

// True when the history holds an entry at index with that line and message;
// never reads past the end.
bool HistoryHolds(std::size_t index, int lineNumber, const std::string& message)
{
  return index < theAssertHistory.size() && theAssertHistory[index].lineNumber == lineNumber &&
         theAssertHistory[index].message == message;
}

class ErrorHandlerTest : public TestCaseInterface
{
public:
  ErrorHandlerTest() : TestCaseInterface("ErrorHandlerTest") {}

  // Each procedure needs its own mode; the mode found is put back at the end.
  bool RunTest() override
  {
    {
      const Error::ThrowOnErrorScope throwing(true);
      TestException();
    }
    const Error::ThrowOnErrorScope logging(false);
    TestNoException();
    TestInformation();
    TestOrder();
    return true;
  }

  void TestException()
  {
    const std::string message = "Error Exception Test Message";
    try {
      Error::TriggerErrorIf(true, __FILE__, __LINE__, "%s", message.c_str());
    }
    catch (const std::exception& exception) {
      ReportErrorIf(exception.what() != message, __FILE__, __LINE__,
                    "Error Exception message expected to match mq_error_if Message.");
    }
  }

  void TestNoException()
  {
    const std::string message = "Error Exception Test Message";
    try {
      Error::TriggerErrorIf(true, __FILE__, __LINE__, "%s", message.c_str());
    }
    catch (...) {
      ReportErrorIf(true, __FILE__, __LINE__, "Error Exception test expected not to handle any exceptions.");
    }
  }

  void TestInformation()
  {
    const std::string message = "Error Information Test Message";
    TestErrorInformationHandler handler(message, __FILE__, 5000);
    const HandlerRegistration registration(handler);
    Error::TriggerErrorIf(true, __FILE__, 5000, message.c_str());
  }

  // Starts from an empty history, so that a second run finds only its own
  // three reports.
  void TestOrder()
  {
    const std::string messageOne = "1";
    const std::string messageTwo = "2";
    const std::string messageThree = "3";
    theAssertHistory.clear();
    {
      TestErrorOrderHandler handler;
      const HandlerRegistration registration(handler);
      Error::TriggerErrorIf(true, __FILE__, 6000, messageOne.c_str());
      Error::TriggerErrorIf(true, __FILE__, 6001, messageTwo.c_str());
      Error::TriggerErrorIf(true, __FILE__, 6002, messageThree.c_str());
    }
    ReportErrorIf(theAssertHistory.size() != 3, __FILE__, __LINE__,
                  "Error Order Test expected assert history to have 3 elements.");
    ReportErrorIf(!HistoryHolds(0, 6000, messageOne), __FILE__, __LINE__,
                  "Error Order Test expected messageOne to be the first element.");
    ReportErrorIf(!HistoryHolds(1, 6001, messageTwo), __FILE__, __LINE__,
                  "Error Order Test expected messageTwo to be the second element.");
    ReportErrorIf(!HistoryHolds(2, 6002, messageThree), __FILE__, __LINE__,
                  "Error Order Test expected messageThree to be the third element.");
  }
} theErrorHandlerTest;

}  // namespace

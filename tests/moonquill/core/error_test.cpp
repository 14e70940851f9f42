#include "moonquill/core/error.h"

#include "moonquill/core/log.h"
#include "support/fresh_process.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Error = Moonquill::Core::Error;
using TestSupport::ReadFile;
using TestSupport::RecordingErrorHandler;

const char* const kRule = "----- Error Condition Triggered -----\n";

std::string ExpectedBlock(const std::string& file, int line, const std::string& message)
{
  return std::string("\n\n") + kRule + "FILE: " + file + "[" + std::to_string(line) + "]\n" + "MESSAGE: " + message +
         "\n" + kRule;
}

// Each test gets a fresh log in its own folder. The error record lasts as
// long as the process, so the case that reads it before any report runs in
// a process of its own.
class ErrorReportingTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("debug_log.txt", false); }
  void TearDown() override
  {
    Error::DisableThrowOnError();
    Moonquill::Core::CloseLog();
  }

  std::string LogText() const { return ReadFile("debug_log.txt"); }

  TestSupport::TemporaryDirectory mFolder;
};

TEST_F(ErrorReportingTest, NoReportYetMeansEmptyFileAndLineMinusOne)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  EXPECT_EQ(Error::GetLastErrorFile(), "");
  EXPECT_EQ(Error::GetLastErrorLine(), -1);
}

TEST_F(ErrorReportingTest, FalseConditionChangesNothing)
{
  RecordingErrorHandler handler;
  Error::TriggerError("earlier.cpp", 7, "first");
  const std::string logBefore = LogText();

  int evaluations = 0;
  mq_error_if(false, "never %d", ++evaluations);
  EXPECT_EQ(evaluations, 0) << "a check that holds must not even build its message";
  Error::TriggerErrorIf(false, "other.cpp", 99, "never");

  EXPECT_EQ(handler.Messages().size(), 1u);
  EXPECT_EQ(Error::GetLastErrorFile(), "earlier.cpp");
  EXPECT_EQ(Error::GetLastErrorLine(), 7);
  EXPECT_EQ(LogText(), logBefore);
}

TEST_F(ErrorReportingTest, ReportLogsFramedBlockWithFileLineAndMessage)
{
  Error::TriggerErrorIf(true, "source/thing.cpp", 42, "mqError: bad %s %d", "value", 3);
  EXPECT_EQ(LogText(), ExpectedBlock("source/thing.cpp", 42, "mqError: bad value 3"));
  EXPECT_EQ(Error::GetLastErrorFile(), "source/thing.cpp");
  EXPECT_EQ(Error::GetLastErrorLine(), 42);
}

TEST_F(ErrorReportingTest, CheckMacroPassesThisFileAndLine)
{
  const int line = __LINE__ + 1;
  mq_error_if(true, "mqExternalError: here");
  EXPECT_EQ(Error::GetLastErrorFile(), __FILE__);
  EXPECT_EQ(Error::GetLastErrorLine(), line);
}

TEST_F(ErrorReportingTest, OverloadsWithoutFileUseTheirOwnPlaceholders)
{
  Error::TriggerError("plain");
  EXPECT_EQ(Error::GetLastErrorFile(), "unknown file");
  EXPECT_EQ(Error::GetLastErrorLine(), 0);

  Error::TriggerErrorIf(true, "conditional");
  EXPECT_EQ(Error::GetLastErrorFile(), "unknown_file");
  EXPECT_EQ(Error::GetLastErrorLine(), 0);

  EXPECT_EQ(LogText(), ExpectedBlock("unknown file", 0, "plain") + ExpectedBlock("unknown_file", 0, "conditional"));
}

TEST_F(ErrorReportingTest, MessageWithItsOwnNewlineShowsAnEmptyLineBeforeTheRule)
{
  Error::TriggerError("f.cpp", 1, "mqExternalError: Expected index to be in bounds of array size.\n");
  EXPECT_NE(LogText().find("bounds of array size.\n\n" + std::string(kRule)), std::string::npos);
}

TEST_F(ErrorReportingTest, FormatWithoutArgumentsIsStillFormatted)
{
  Error::TriggerError("f.cpp", 1, "100%% sure");
  EXPECT_NE(LogText().find("MESSAGE: 100% sure\n"), std::string::npos);
}

TEST_F(ErrorReportingTest, HandlersReceiveReportsInOrderAndCallerContinues)
{
  RecordingErrorHandler first;
  RecordingErrorHandler second;
  int continued = 0;
  for (const char* message : {"1", "2", "3"}) {
    Error::TriggerError("f.cpp", 1, "%s", message);
    ++continued;
  }
  EXPECT_EQ(continued, 3);
  EXPECT_EQ(first.Messages(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(second.Messages(), (std::vector<std::string>{"1", "2", "3"}));
}

// Handlers see the report only after the block is on disk, so one that ends
// the program loses nothing.
TEST_F(ErrorReportingTest, LogIsSavedBeforeHandlersRun)
{
  struct LogReadingHandler : Error::ErrorHandlerInterface
  {
    std::string seen;
    void OnErrorFired(const std::string&) override { seen = ReadFile("debug_log.txt"); }
  } handler;
  Error::AddErrorHandler(&handler);
  Error::TriggerError("f.cpp", 5, "mqError: fatal");
  Error::RemoveErrorHandler(&handler);
  EXPECT_EQ(handler.seen, ExpectedBlock("f.cpp", 5, "mqError: fatal"));
}

TEST_F(ErrorReportingTest, DuplicateHandlerFiresTwiceAndOneRemovalDropsBoth)
{
  RecordingErrorHandler handler;
  Error::AddErrorHandler(&handler);
  Error::TriggerError("f.cpp", 1, "twice");
  EXPECT_EQ(handler.Messages().size(), 2u);

  Error::RemoveErrorHandler(&handler);
  Error::TriggerError("f.cpp", 1, "none");
  EXPECT_EQ(handler.Messages().size(), 2u);
  Error::RemoveErrorHandler(&handler);  // absent: no error
}

TEST_F(ErrorReportingTest, ThrowingHandlerStopsTheWalk)
{
  struct ThrowingHandler : Error::ErrorHandlerInterface
  {
    void OnErrorFired(const std::string& message) override { throw std::runtime_error(message); }
  } thrower;
  RecordingErrorHandler before;
  Error::AddErrorHandler(&thrower);
  RecordingErrorHandler after;

  EXPECT_THROW(Error::TriggerError("f.cpp", 1, "boom"), std::runtime_error);
  EXPECT_EQ(before.Messages().size(), 1u);
  EXPECT_TRUE(after.Messages().empty());
  Error::RemoveErrorHandler(&thrower);
}

TEST_F(ErrorReportingTest, HandlerMayUnregisterItselfDuringAReport)
{
  struct OneShotHandler : Error::ErrorHandlerInterface
  {
    int calls = 0;
    void OnErrorFired(const std::string&) override
    {
      ++calls;
      Error::RemoveErrorHandler(this);
    }
  } oneShot;
  Error::AddErrorHandler(&oneShot);
  RecordingErrorHandler later;
  Error::TriggerError("f.cpp", 1, "first");
  Error::TriggerError("f.cpp", 1, "second");
  EXPECT_EQ(oneShot.calls, 1);
  EXPECT_EQ(later.Messages().size(), 2u);
}

TEST_F(ErrorReportingTest, ThrowOnErrorThrowsTheMessageWithoutLoggingOrHandlers)
{
  RecordingErrorHandler handler;
  Error::EnableThrowOnError();
  try {
    Error::TriggerErrorIf(true, "shader.cpp", 12, "compile failed: %s", "line 3");
    FAIL() << "expected ErroredException";
  }
  catch (const Error::ErroredException& exception) {
    EXPECT_STREQ(exception.what(), "compile failed: line 3");
  }
  EXPECT_EQ(Error::GetLastErrorFile(), "shader.cpp");
  EXPECT_EQ(Error::GetLastErrorLine(), 12);
  EXPECT_TRUE(handler.Messages().empty());
  EXPECT_EQ(LogText(), "");

  Error::DisableThrowOnError();
  Error::TriggerError("after.cpp", 1, "logged");
  EXPECT_EQ(handler.Messages(), (std::vector<std::string>{"logged"}));
}

TEST_F(ErrorReportingTest, ThrowOnErrorDoesNotNest)
{
  Error::EnableThrowOnError();
  Error::EnableThrowOnError();
  Error::DisableThrowOnError();
  EXPECT_NO_THROW(Error::TriggerError("f.cpp", 1, "not thrown"));
}

TEST_F(ErrorReportingTest, ThrowOnErrorScopePutsBackTheModeItFoundEvenWhenLeftByAnException)
{
  EXPECT_FALSE(Error::IsThrowOnErrorEnabled());
  try {
    Error::ThrowOnErrorScope throwing(true);
    EXPECT_TRUE(Error::IsThrowOnErrorEnabled());
    Error::TriggerError("f.cpp", 1, "thrown");
  }
  catch (const Error::ErroredException&) {
  }
  EXPECT_FALSE(Error::IsThrowOnErrorEnabled());

  Error::EnableThrowOnError();
  {
    Error::ThrowOnErrorScope quiet(false);
    EXPECT_FALSE(Error::IsThrowOnErrorEnabled());
  }
  EXPECT_TRUE(Error::IsThrowOnErrorEnabled());
}

// A loader turns the mode on around its own work while the audio thread may
// report: that report must reach the handlers, not be thrown on a thread
// that may not catch it. Nor does a mode set on another thread reach this
// one.
TEST_F(ErrorReportingTest, ThrowOnErrorHoldsOnlyForTheThreadThatSetIt)
{
  RecordingErrorHandler handler;
  {
    const Error::ThrowOnErrorScope throwing(true);
    EXPECT_FALSE(TestSupport::ReportIsThrownOnAnotherThread("from the other thread"));
    EXPECT_THROW(Error::TriggerError("this.cpp", 1, "from this thread"), Error::ErroredException);
  }
  EXPECT_EQ(handler.Messages(), std::vector<std::string>{"from the other thread"});

  std::thread([] { Error::EnableThrowOnError(); }).join();
  EXPECT_FALSE(Error::IsThrowOnErrorEnabled());
  EXPECT_NO_THROW(Error::TriggerError("this.cpp", 3, "from this thread"));
  EXPECT_EQ(handler.Messages(), (std::vector<std::string>{"from the other thread", "from this thread"}));
}

// What a caller is given is its own copy: a later report, on this thread or
// another, cannot change it while the caller still holds it.
TEST_F(ErrorReportingTest, LastErrorFileAndLineAreCopiesLaterReportsLeaveAlone)
{
  Error::TriggerError("first.cpp", 1, "first");
  const std::string& heldFile = Error::GetLastErrorFile();
  const Error::ErrorLocation location = Error::GetLastErrorLocation();
  Error::TriggerError("second.cpp", 2, "second");
  EXPECT_EQ(heldFile, "first.cpp");
  EXPECT_EQ(location.file, "first.cpp");
  EXPECT_EQ(location.line, 1);
  EXPECT_EQ(Error::GetLastErrorFile(), "second.cpp");
  EXPECT_EQ(Error::GetLastErrorLine(), 2);
}

// The audio thread reports while the main thread may be reading where the
// last report came from: every read must give one report's file and line,
// whole. The files are longer than a string's inline buffer, so a read that
// overlaps an assignment would copy a mixture of both.
TEST_F(ErrorReportingTest, LastLocationReadsWholeWhileAnotherThreadReports)
{
  const std::string first(64, 'a');
  const std::string second(64, 'b');
  // Thrown reports neither log nor call handlers, so the other thread can
  // fire them as fast as it runs. Each thread has its own mode.
  Error::EnableThrowOnError();
  const auto report = [](const std::string& file, int line) {
    try {
      Error::TriggerError(file.c_str(), line, "mqError: report from another thread");
    }
    catch (const Error::ErroredException&) {
    }
  };
  report(first, 1);
  std::atomic<bool> done(false);
  std::thread reporter([&] {
    const Error::ThrowOnErrorScope throwing(true);
    for (int count = 0; !done; ++count) {
      report(count % 2 == 0 ? second : first, count % 2 == 0 ? 2 : 1);
    }
  });

  int brokenFiles = 0;
  int mismatchedLocations = 0;
  for (int read = 0; read < 20000; ++read) {
    const std::string file = Error::GetLastErrorFile();
    brokenFiles += (file != first && file != second) ? 1 : 0;
    const Error::ErrorLocation location = Error::GetLastErrorLocation();
    mismatchedLocations += (location.file == first ? 1 : 2) != location.line ? 1 : 0;
  }
  done = true;
  reporter.join();
  EXPECT_EQ(brokenFiles, 0);
  EXPECT_EQ(mismatchedLocations, 0);
}

TEST_F(ErrorReportingTest, OverlongMessageIsCutAtTheBufferLimit)
{
  RecordingErrorHandler handler;
  const std::string longText(10000, 'm');
  Error::TriggerError("f.cpp", 1, "%s", longText.c_str());
  ASSERT_EQ(handler.Messages().size(), 1u);
  EXPECT_EQ(handler.Messages()[0], std::string(4095, 'm'));
}

}  // namespace

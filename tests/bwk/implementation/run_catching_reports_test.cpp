// Work run catching its reports (the hot reloads during play): the first
// report on the working thread ends the work, reports on other threads still
// reach the handlers, and the caller's mode is left as it was found.

#include "bwk/implementation/run_catching_reports.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Error = Moonquill::Core::Error;

class RunCatchingReportsTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("debug_log.txt", false); }
  void TearDown() override
  {
    Error::DisableThrowOnError();
    Moonquill::Core::CloseLog();
  }

  TestSupport::TemporaryDirectory mFolder;
};

TEST_F(RunCatchingReportsTest, LeavesTheModeAsItFoundIt)
{
  struct Case
  {
    bool throwingBefore;
    bool workReports;
  };
  for (const Case& test : std::vector<Case>{{false, false}, {false, true}, {true, false}, {true, true}}) {
    SCOPED_TRACE("throwing before " + std::to_string(test.throwingBefore) + ", work reports " +
                 std::to_string(test.workReports));
    const Error::ThrowOnErrorScope before(test.throwingBefore);
    std::string report;
    const bool clean = bwkImplementation::RunCatchingReports(
        [&] { Error::TriggerErrorIf(test.workReports, "work.cpp", 1, "the work failed"); }, &report);
    EXPECT_EQ(clean, !test.workReports);
    EXPECT_EQ(report, test.workReports ? "the work failed" : "");
    EXPECT_EQ(Error::IsThrowOnErrorEnabled(), test.throwingBefore);
  }
}

TEST_F(RunCatchingReportsTest, AReportOnAnotherThreadMeanwhileReachesTheHandlers)
{
  TestSupport::RecordingErrorHandler handler;
  bool thrownThere = false;
  std::string report;
  const bool clean = bwkImplementation::RunCatchingReports(
      [&] { thrownThere = TestSupport::ReportIsThrownOnAnotherThread("a report on the audio thread"); }, &report);
  EXPECT_TRUE(clean);
  EXPECT_FALSE(thrownThere);
  EXPECT_EQ(handler.Messages(), std::vector<std::string>{"a report on the audio thread"});
}

}  // namespace

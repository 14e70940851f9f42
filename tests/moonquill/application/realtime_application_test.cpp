/*
 * Tests the application without a window. Destroying an application that was never opened leaves
 * the log alone. Opening against an unreachable display reports one error, and after that Run and
 * Close do nothing. The two message-box calls reach the box through a responder that the fixture
 * installs. The responder, RecordAndAnswer, records each request in sAskedBoxes and returns
 * sAnswer. SetUp installs it, and TearDown removes it and resets both values, so each box test
 * starts with an empty record and a false answer.
 */
#include "moonquill/application/realtime_application.h"
#include "moonquill/application/implementation/message_box.h"
#include "moonquill/core/log.h"

#include "support/recording_application_handler.h"
#include "support/recording_error_handler.h"
#include "support/scoped_environment_variable.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Moonquill::Application::ApplicationHandlerInterface;
using Moonquill::Application::RealtimeApplication;

// Overrides nothing, so it is an application handler that records no calls. It is used where a
// test needs an application but not its handler's calls.
class IdleHandler : public ApplicationHandlerInterface
{
};

// The program entry writes its last line after the application is gone, so
// destroying the application leaves the log on disk and still open.
TEST(RealtimeApplication, DestroyingItSavesTheLogAndLeavesItOpenForTheLastLines)
{
  TestSupport::TemporaryDirectory folder;
  Moonquill::Core::OpenLog("debug_log.txt", false);
  Moonquill::Core::Log("before\n");
  {
    IdleHandler handler;
    RealtimeApplication application(handler);
  }
  // The application existed and was destroyed in between, yet the file holds only the line written
  // before it.
  EXPECT_EQ(TestSupport::ReadFile("debug_log.txt"), "before\n");
  // The log is still open after the application is gone, so this line is accepted and is on disk
  // once CloseLog has run.
  Moonquill::Core::Log("Clean shutdown.\n");
  Moonquill::Core::CloseLog();
  EXPECT_EQ(TestSupport::ReadFile("debug_log.txt"), "before\nClean shutdown.\n");
}

TEST(RealtimeApplication, OpeningWithoutADisplayIsReportedAndTheRunReturnsAtOnce)
{
  TestSupport::TemporaryDirectory folder;
  const TestSupport::ScopedEnvironmentVariable driver("SDL_VIDEODRIVER", "x11");
  // The test relies on nothing answering on display :65000. Forcing the x11 driver keeps SDL from
  // trying another video driver, so starting video fails.
  const TestSupport::ScopedEnvironmentVariable display("DISPLAY", ":65000");
  TestSupport::RecordingErrorHandler errors;
  TestSupport::RecordingApplicationHandler handler;
  RealtimeApplication application(handler);
  application.Open();
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(errors.Messages()[0].rfind("mqExternalError: Could not start the video system: ", 0), 0u)
      << errors.Messages()[0];
  // After the failed Open, Run returns at once and Close finds nothing to close. The handler hears
  // no call, and no second error is added.
  application.Run();
  application.Close();
  EXPECT_TRUE(handler.Calls().empty());
  EXPECT_EQ(errors.Messages().size(), 1u);
}

struct AskedBox
{
  std::string title;
  std::string message;
  bool hasCancel;
};

// File-level state, so the free-function responder can record requests and return a chosen answer.
// TearDown clears it after each test.
std::vector<AskedBox> sAskedBoxes;
bool sAnswer = false;

bool RecordAndAnswer(const std::string& title, const std::string& message, bool hasCancel)
{
  sAskedBoxes.push_back({title, message, hasCancel});
  return sAnswer;
}

class MessageBoxTest : public ::testing::Test
{
protected:
  void SetUp() override { mqImplementation::SetMessageBoxResponder(&RecordAndAnswer); }
  void TearDown() override
  {
    mqImplementation::SetMessageBoxResponder(nullptr);
    sAskedBoxes.clear();
    sAnswer = false;
  }

  IdleHandler mHandler;
  RealtimeApplication mApplication{mHandler};
};

TEST_F(MessageBoxTest, OkayBoxHasOneButtonAndOkayCancelBoxHasTwo)
{
  sAnswer = true;
  EXPECT_TRUE(mApplication.MessageBoxOkay("Error Condition Triggered", "it broke"));
  EXPECT_TRUE(mApplication.MessageBoxOkayCancel("Question", "go on?"));
  ASSERT_EQ(sAskedBoxes.size(), 2u);
  EXPECT_EQ(sAskedBoxes[0].title, "Error Condition Triggered");
  EXPECT_EQ(sAskedBoxes[0].message, "it broke");
  // MessageBoxOkay asks for a box without Cancel. Its result is the responder's answer.
  EXPECT_FALSE(sAskedBoxes[0].hasCancel);
  EXPECT_EQ(sAskedBoxes[1].title, "Question");
  EXPECT_TRUE(sAskedBoxes[1].hasCancel);
}

TEST_F(MessageBoxTest, AnythingButOkayAnswersFalse)
{
  // The responder stands for any answer other than okay, and the call returns that false
  // unchanged.
  sAnswer = false;
  EXPECT_FALSE(mApplication.MessageBoxOkayCancel("Question", "go on?"));
}

}  // namespace

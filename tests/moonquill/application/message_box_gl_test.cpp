// The platform's message box on the project's virtual display, answered
// from another thread through the display server as a user would answer it.

#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"

#include "support/recording_application_handler.h"
#include "support/command_output.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TestSupport::CommandOutput;

// The top-level window titled title, or 0 when there is none (yet). Asked
// of another process: the box is shown by a child that SDL forks, and a
// display connection of this process's own, open at that moment on another
// thread, could leave the child stuck on Xlib's lock.
unsigned long FindWindowTitled(const std::string& title)
{
  const std::string tree = CommandOutput("xwininfo -root -children 2>/dev/null");
  const std::size_t name = tree.find(" \"" + title + "\"");
  if (name == std::string::npos) {
    return 0;
  }
  const std::size_t lineStart = tree.rfind('\n', name) + 1;
  return std::stoul(tree.substr(lineStart, name - lineStart), nullptr, 16);
}

// Presses key in the box titled title until answered is set: a key sent
// before the box listens is lost, and the window list of the shared display
// can come back empty while another test's window goes away. Each time the
// box is found, inspect (when given) sees it first.
void AnswerBox(const std::string& title,
               const std::string& key,
               const std::atomic<bool>& answered,
               const std::function<void(unsigned long box)>& inspect)
{
  while (!answered) {
    if (const unsigned long box = FindWindowTitled(title)) {
      if (inspect) {
        inspect(box);
      }
      CommandOutput("xdotool key --window " + std::to_string(box) + " " + key + " 2>/dev/null");
    }
    std::this_thread::sleep_for(100ms);
  }
}

// The window that window says it belongs to (its transient-for window), as
// the display names it ("0x..."), or "" for none.
std::string OwnerOf(unsigned long window)
{
  const std::string property = CommandOutput("xprop -id " + std::to_string(window) + " WM_TRANSIENT_FOR 2>/dev/null");
  const std::size_t number = property.find("# ");
  return number == std::string::npos ? "" : property.substr(number + 2, property.find_first_of("\n", number) - number - 2);
}

bool WindowExists(const std::string& window)
{
  return CommandOutput("xwininfo -id " + window + " 2>&1").find("xwininfo: error") == std::string::npos;
}

struct BoxCase
{
  const char* what;
  bool hasCancel;
  const char* key;
  bool expected;
};

void PrintTo(const BoxCase& box, std::ostream* stream)
{
  *stream << box.what;
}

// The box is owned by the open application window, as every box of the
// program is once its window exists.
class MessageBoxOnDisplayTest : public ::testing::TestWithParam<BoxCase>
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("debug_log.txt", false);
    mHandler.mWanted.width = 320;
    mHandler.mWanted.height = 240;
    mApplication.Open();
  }

  void TearDown() override
  {
    mApplication.Close();
    Moonquill::Core::CloseLog();
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingApplicationHandler mHandler;
  Moonquill::Application::RealtimeApplication mApplication{mHandler};
};

TEST_P(MessageBoxOnDisplayTest, AnswersTrueOnlyForTheOkayButton)
{
  const BoxCase& box = GetParam();
  // Unique on the shared display.
  const std::string title = "Box " + std::to_string(getpid()) + " " + box.what;
  std::atomic<bool> answered{false};
  std::thread answerer(AnswerBox, title, std::string(box.key), std::cref(answered), nullptr);
  const bool answer = box.hasCancel ? mApplication.MessageBoxOkayCancel(title, "Answer me.")
                                    : mApplication.MessageBoxOkay(title, "Answer me.");
  answered = true;
  answerer.join();
  EXPECT_EQ(answer, box.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         MessageBoxOnDisplayTest,
                         ::testing::Values(BoxCase{"okay_enter", false, "Return", true},
                                           BoxCase{"okay_escape", false, "Escape", true},
                                           BoxCase{"cancel_enter", true, "Return", true},
                                           BoxCase{"cancel_escape", true, "Escape", false}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.what); });

// Shows a box from the window-close hook, as a report on the game's close
// path (stopping the audio thread, writing a capture) does.
class BoxOnCloseHandler : public TestSupport::RecordingApplicationHandler
{
public:
  void OnWindowClose() override
  {
    RecordingApplicationHandler::OnWindowClose();
    mOnClose();
  }

  std::function<void()> mOnClose;
};

TEST(MessageBoxWhileClosing, BoxFromTheCloseHookIsShownAndItsOwnerStillExists)
{
  TestSupport::TemporaryDirectory folder;
  Moonquill::Core::OpenLog("debug_log.txt", false);
  BoxOnCloseHandler handler;
  handler.mWanted.width = 320;
  handler.mWanted.height = 240;
  Moonquill::Application::RealtimeApplication application(handler);
  application.Open();

  const std::string title = "Closing box " + std::to_string(getpid());
  std::atomic<bool> answered{false};
  bool answer = false;
  std::string owner;
  bool ownerExists = true;
  handler.mOnClose = [&] {
    answer = application.MessageBoxOkay(title, "Answer me.");
    answered = true;
  };
  std::thread answerer(AnswerBox, title, std::string("Return"), std::cref(answered), [&](unsigned long box) {
    owner = OwnerOf(box);
    ownerExists = owner.empty() || WindowExists(owner);
  });
  application.Close();
  answerer.join();

  EXPECT_TRUE(answer);
  EXPECT_TRUE(ownerExists) << "the box belongs to window " << owner << ", which is gone";
  const std::string log = TestSupport::ReadFile("debug_log.txt");
  EXPECT_EQ(log.find("Could not show the message box"), std::string::npos) << log;
  Moonquill::Core::CloseLog();
}

}  // namespace

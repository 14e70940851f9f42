// The application shell end to end: a small program on the facade runs in a
// process of its own on the project's virtual display, and is driven from
// outside like a user would: a key press and a close request of its window.

#include "support/command_output.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool, Status) would break its
// headers.
#include <X11/Xlib.h>

#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using TestSupport::CommandOutput;

constexpr auto kPatience = 30s;

// Polls until condition holds or patience runs out.
template<typename Condition>
bool Eventually(Condition condition)
{
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// What a window manager sends when the user clicks a window's close box.
void SendCloseRequest(unsigned long window)
{
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

bool Contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}

TEST(ApplicationEndToEnd, ProgramLogsAKeyFromTheDisplayAndExitsWhenItsWindowIsClosed)
{
  TestSupport::TemporaryDirectory folder;
  char* arguments[] = {const_cast<char*>(FACADE_PROBE_PATH), nullptr};
  pid_t probe = 0;
  ASSERT_EQ(posix_spawn(&probe, FACADE_PROBE_PATH, nullptr, nullptr, arguments, environ), 0);

  // Its own window, found by its process and title: other tests share the
  // display.
  const std::string search =
      "xdotool search --all --pid " + std::to_string(probe) + " --name '^Moonquill probe$' 2>/dev/null";
  std::string window;
  EXPECT_TRUE(Eventually([&] { return !(window = CommandOutput(search)).empty(); })) << "the probe's window never showed";
  const unsigned long windowId = std::stoul(window.empty() ? "0" : window);

  if (windowId != 0) {
    // Sent to the window itself, so no focus is needed on the shared display.
    // Down and up apart: a key down and up within one pass is never seen.
    const std::string target = " --window " + std::to_string(windowId) + " a";
    CommandOutput("xdotool keydown" + target);
    EXPECT_TRUE(Eventually([] { return Contains(TestSupport::ReadFile("debug_log.txt"), "Probe: key pressed 10\n"); }))
        << TestSupport::ReadFile("debug_log.txt");
    CommandOutput("xdotool keyup" + target);
    SendCloseRequest(windowId);
  }

  int status = 0;
  const bool exited = Eventually([&] { return waitpid(probe, &status, WNOHANG) == probe; });
  if (!exited) {
    kill(probe, SIGKILL);
    waitpid(probe, &status, 0);
  }
  ASSERT_TRUE(exited) << "the probe did not end after the close request";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string log = TestSupport::ReadFile("debug_log.txt");
  const auto opened = log.find("Probe: window open\n");
  const auto pressed = log.find("Probe: key pressed 10\n");
  const auto closed = log.find("Probe: window closed\n");
  ASSERT_NE(opened, std::string::npos) << log;
  ASSERT_NE(pressed, std::string::npos) << log;
  ASSERT_NE(closed, std::string::npos) << log;
  EXPECT_LT(opened, pressed);
  EXPECT_LT(pressed, closed);
}

}  // namespace

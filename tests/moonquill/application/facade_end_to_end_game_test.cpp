// The application shell end to end: a small program on the facade runs in a
// process of its own on the project's virtual display, and is driven from
// outside like a user would: a key press and a close request of its window.

#include "support/program_driver.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::Eventually;

bool Contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}

TEST(ApplicationEndToEnd, ProgramLogsAKeyFromTheDisplayAndExitsWhenItsWindowIsClosed)
{
  TestSupport::TemporaryDirectory folder;
  const pid_t probe = TestSupport::StartProgram(FACADE_PROBE_PATH);
  ASSERT_NE(probe, 0);
  const unsigned long windowId = TestSupport::FindProgramWindow(probe, "Moonquill probe");
  EXPECT_NE(windowId, 0u) << "the probe's window never showed";

  if (windowId != 0) {
    // Sent to the window itself, so no focus is needed on the shared display.
    // Down and up apart: a key down and up within one pass is never seen.
    TestSupport::SendKey(windowId, "a", true);
    EXPECT_TRUE(Eventually([] { return Contains(TestSupport::ReadFile("debug_log.txt"), "Probe: key pressed 10\n"); }))
        << TestSupport::ReadFile("debug_log.txt");
    TestSupport::SendKey(windowId, "a", false);
    TestSupport::SendCloseRequest(windowId);
  }
  EXPECT_EQ(TestSupport::WaitForExit(probe), 0) << "the probe did not end cleanly after the close request";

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

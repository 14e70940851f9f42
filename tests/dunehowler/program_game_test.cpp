// The game program itself, started under the project's virtual display and
// ended the two ways a player ends it: the window's close box and Escape.

#include "support/program_driver.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using TestSupport::ReadFile;

const std::string kFirstLine = "Started: DuneHowler\n";
const std::string kLastLine = "Clean shutdown.\n";

bool HasExited(pid_t process)
{
  siginfo_t information{};
  return waitid(P_PID, static_cast<id_t>(process), &information, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         information.si_pid == process;
}

// Under the leak checker the game's GL driver is unloaded before the check
// runs, so its allocations can no longer be named or suppressed; the game's
// own code is leak-checked by the in-process application tests instead.
pid_t StartGame()
{
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  return TestSupport::StartProgram(DUNEHOWLER_PATH);
}

void ExpectStartAndCleanShutdownLines(const std::string& log)
{
  EXPECT_EQ(log.substr(0, kFirstLine.size()), kFirstLine) << log;
  ASSERT_GE(log.size(), kLastLine.size()) << log;
  EXPECT_EQ(log.substr(log.size() - kLastLine.size()), kLastLine) << log;
}

TEST(DuneHowlerProgram, ClosingTheWindowShutsDownCleanly)
{
  TestSupport::TemporaryDirectory folder;
  const pid_t game = StartGame();
  ASSERT_NE(game, 0);
  const unsigned long window = TestSupport::FindProgramWindow(game, "DuneHowler");
  EXPECT_NE(window, 0u) << "the game's window never showed";
  if (window != 0) {
    TestSupport::SendCloseRequest(window);
  }
  EXPECT_EQ(TestSupport::WaitForExit(game), 0);
  ExpectStartAndCleanShutdownLines(ReadFile("debug_log.txt"));
}

TEST(DuneHowlerProgram, EscapeAfterTheLogoShutsDownCleanly)
{
  TestSupport::TemporaryDirectory folder;
  const pid_t game = StartGame();
  ASSERT_NE(game, 0);
  const unsigned long window = TestSupport::FindProgramWindow(game, "DuneHowler");
  ASSERT_NE(window, 0u) << "the game's window never showed";

  // The logo ignores Escape; the scene after it quits on it. Keep pressing
  // until the hand-over has happened and the game has ended.
  EXPECT_TRUE(TestSupport::Eventually([&] {
    TestSupport::SendKey(window, "Escape", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TestSupport::SendKey(window, "Escape", false);
    return HasExited(game);
  })) << "Escape never ended the game";
  EXPECT_EQ(TestSupport::WaitForExit(game), 0);
  ExpectStartAndCleanShutdownLines(ReadFile("debug_log.txt"));
}

}  // namespace

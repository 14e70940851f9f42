// The game program itself, started under the project's virtual display and
// ended the ways a player ends it: the window's close box, Escape, Ctrl+C
// and the termination request of a logout; and started without a display.

#include "moonquill/game/game_application.h"

#include "support/program_driver.h"
#include "support/scoped_environment_variable.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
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
pid_t StartGame(const std::string& errorFile = "")
{
  // The game reads its data from the working folder, as from a clone's root.
  std::error_code alreadyThere;
  std::filesystem::create_directory_symlink(std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / "data", "data", alreadyThere);
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  return TestSupport::StartProgram(DUNEHOWLER_PATH, errorFile);
}

void ExpectStartAndCleanShutdownLines(const std::string& log)
{
  EXPECT_EQ(log.substr(0, kFirstLine.size()), kFirstLine) << log;
  ASSERT_GE(log.size(), kLastLine.size()) << log;
  EXPECT_EQ(log.substr(log.size() - kLastLine.size()), kLastLine) << log;
}

// The race quits when Escape comes up; its first frame may come after the
// first press, so keep pressing until the game has ended.
void PressEscapeUntilTheGameEnds(pid_t game, unsigned long window)
{
  EXPECT_TRUE(TestSupport::Eventually([&] {
    TestSupport::SendKey(window, "Escape", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TestSupport::SendKey(window, "Escape", false);
    return HasExited(game);
  })) << "Escape never ended the game";
}

// A way to end the game from outside while its window shows, and the line
// the game logs for it (none for the close box and Escape).
struct OutsideClosing
{
  const char* name;
  void (*close)(pid_t game, unsigned long window);
  const char* logLine;
};

void PrintTo(const OutsideClosing& way, std::ostream* stream)
{
  *stream << way.name;
}

class DuneHowlerClosing : public ::testing::TestWithParam<OutsideClosing>
{
};

// Each way shuts the game down cleanly: Ctrl+C and the termination request
// of a logout close it as its close box does.
TEST_P(DuneHowlerClosing, ShutsDownCleanly)
{
  TestSupport::TemporaryDirectory folder;
  const pid_t game = StartGame();
  ASSERT_NE(game, 0);
  const unsigned long window = TestSupport::FindProgramWindow(game, "DuneHowler");
  EXPECT_NE(window, 0u) << "the game's window never showed";
  if (window != 0) {
    GetParam().close(game, window);
  }
  EXPECT_EQ(TestSupport::WaitForExit(game), 0);
  const std::string log = ReadFile("debug_log.txt");
  EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
  ExpectStartAndCleanShutdownLines(log);
}

INSTANTIATE_TEST_SUITE_P(
    Ways,
    DuneHowlerClosing,
    ::testing::Values(
        OutsideClosing{"CloseBox", [](pid_t, unsigned long window) { TestSupport::SendCloseRequest(window); }, ""},
        OutsideClosing{"Escape", PressEscapeUntilTheGameEnds, ""},
        OutsideClosing{"SIGINT", [](pid_t game, unsigned long) { kill(game, SIGINT); },
                       "mqInfo: Received SIGINT, closing application window.\n"},
        OutsideClosing{"SIGTERM", [](pid_t game, unsigned long) { kill(game, SIGTERM); },
                       "mqInfo: Received SIGTERM, closing application window.\n"}),
    [](const ::testing::TestParamInfo<OutsideClosing>& info) { return std::string(info.param.name); });

// Neither a display nor a video driver named: the game must not fall back to
// a window nobody sees, nor end as if all went well.
TEST(DuneHowlerProgram, WithoutADisplayItFailsAndSaysThatADisplayIsNeeded)
{
  TestSupport::TemporaryDirectory folder;
  pid_t game = 0;
  {
    TestSupport::ScopedEnvironmentVariable display("DISPLAY", nullptr);
    TestSupport::ScopedEnvironmentVariable waylandDisplay("WAYLAND_DISPLAY", nullptr);
    TestSupport::ScopedEnvironmentVariable videoDriver("SDL_VIDEODRIVER", nullptr);
    game = StartGame("errors.txt");
  }
  ASSERT_NE(game, 0);
  EXPECT_EQ(TestSupport::WaitForExit(game), Moonquill::Game::kNoWindowExitCode);
  const std::string errors = ReadFile("errors.txt");
  EXPECT_NE(errors.find("The window could not open: there is no display to show it on"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("set DISPLAY to a running X server"), std::string::npos) << errors;
  const std::string log = ReadFile("debug_log.txt");
  EXPECT_NE(log.find("mqExternalError: The game cannot run without its window."), std::string::npos) << log;
  EXPECT_EQ(log.find(kLastLine), std::string::npos) << log;
}

}  // namespace

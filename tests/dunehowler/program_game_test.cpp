// The game program itself, started under the project's virtual display:
// a race driven with the keyboard from the start to its end, ended the ways
// a player ends it (the window's close box, Escape, Ctrl+C and the
// termination request of a logout), started without a display, started
// on broken data, and started on a driver without an OpenGL 3.2 context.

#include "moonquill/game/game_application.h"

#include "support/command_output.h"
#include "support/program_driver.h"
#include "support/scoped_environment_variable.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

using TestSupport::ReadFile;

const std::string kFirstLine = "Started: DuneHowler\n";
const std::string kLastLine = "Clean shutdown.\n";
const std::string kErrorBoxTitle = "Error Condition Triggered";

bool HasExited(pid_t process)
{
  siginfo_t information{};
  return waitid(P_PID, static_cast<id_t>(process), &information, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         information.si_pid == process;
}

pid_t StartGameWithoutData(const std::string& errorFile = "")
{
  return TestSupport::StartProgram(DUNEHOWLER_PATH, errorFile);
}

pid_t StartGame(const std::string& errorFile = "")
{
  // The game reads its data from the working folder, as from a clone's root.
  std::error_code alreadyThere;
  std::filesystem::create_directory_symlink(std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / "data", "data", alreadyThere);
  return StartGameWithoutData(errorFile);
}

// A clean run also leaves nothing to warn of, such as a sound table still
// loaded when the audio device closes.
void ExpectStartAndCleanShutdownLines(const std::string& log)
{
  EXPECT_EQ(log.substr(0, kFirstLine.size()), kFirstLine) << log;
  EXPECT_EQ(log.find("mqWarning"), std::string::npos) << log;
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

// The game's error box, once it shows over the game's window; else 0.
unsigned long ErrorBox(unsigned long window)
{
  return TestSupport::FindDialog(window, kErrorBoxTitle);
}

void TapKey(unsigned long window, const std::string& key)
{
  TestSupport::SendKey(window, key, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  TestSupport::SendKey(window, key, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// The game shows its window, then its error box with the message in its
// first report (the one the box shows), waits for the answer and then ends
// with the reported error's status, neither shutting down cleanly nor as a
// crash.
void ExpectTheErrorBoxToEndTheGame(pid_t game, const std::string& message)
{
  ASSERT_NE(game, 0);
  const unsigned long window = TestSupport::FindProgramWindow(game, "DuneHowler");
  EXPECT_NE(window, 0u) << "the game's window never showed";
  unsigned long box = 0;
  EXPECT_TRUE(TestSupport::Eventually([&] { return (box = ErrorBox(window)) != 0 || HasExited(game); }));
  EXPECT_NE(box, 0u) << "no error box; log:\n" << ReadFile("debug_log.txt");
  if (box != 0) {
    EXPECT_FALSE(HasExited(game)) << "the game waits for the answer";
    TapKey(box, "Return");
  }
  EXPECT_TRUE(TestSupport::Eventually([&] { return HasExited(game); })) << "the game ran on after the answer";
  EXPECT_EQ(TestSupport::WaitForExit(game), Moonquill::Game::kReportedErrorExitCode);
  const std::string log = ReadFile("debug_log.txt");
  const std::size_t first = log.find("MESSAGE: ");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.substr(first, log.find('\n', first) - first).find(message), std::string::npos) << log;
  EXPECT_EQ(log.find(kLastLine), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists("dunehowler_crash.log")) << "a reported error is not a crash";
}

std::size_t CountInLog(const std::string& text)
{
  const std::string log = ReadFile("debug_log.txt");
  std::size_t count = 0;
  for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

// Holds key down until the game logs text once more, so that a frame slowed
// down by a GIF capture on a loaded machine still sees the key go down
// (a key that goes down and up between two frames is not seen). Whether
// the text came.
bool HoldKeyUntilLogged(unsigned long window, const std::string& key, const std::string& text)
{
  const std::size_t before = CountInLog(text);
  TestSupport::SendKey(window, key, true);
  const bool logged = TestSupport::Eventually([&] { return CountInLog(text) > before; });
  TestSupport::SendKey(window, key, false);
  return logged;
}

// Holds Up until the log tells of a great landing, with a patience that
// the sanitizer build's frame rate still meets. Gives up at once when the
// game shows its error box or ends. Whether the car landed. The press is
// repeated as a held key's auto-repeat does: a window of another test
// taking the shared display's focus makes the game let go of every key.
bool DriveUntilAGreatLanding(pid_t game, unsigned long window)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  bool landed = false;
  while (!landed && std::chrono::steady_clock::now() < deadline && 0 == ErrorBox(window) && !HasExited(game)) {
    TestSupport::SendKey(window, "Up", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    landed = ReadFile("debug_log.txt").find("GREAT LANDING\n") != std::string::npos;
  }
  TestSupport::SendKey(window, "Up", false);
  return landed;
}

// A line per frame of the capture, as an independent decoder reads it: how
// many colours the frame shows and its brightest channel.
std::string DescribeCaptureWithPillow(const std::string& file)
{
  TestSupport::WriteFile("describe.py",
                         "import sys\n"
                         "from PIL import Image, ImageSequence\n"
                         "for frame in ImageSequence.Iterator(Image.open(sys.argv[1])):\n"
                         "    colors = frame.convert('RGB').getcolors(1 << 16)\n"
                         "    print(len(colors), max(max(c) for _, c in colors))\n");
  return TestSupport::CommandOutput("/usr/bin/python3 describe.py '" + file + "' 2>&1");
}

std::vector<std::string> CaptureFiles()
{
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().filename().string().find("_screencap") != std::string::npos) {
      files.push_back(entry.path().filename().string());
    }
  }
  return files;
}

// Each frame of the capture holds something drawn: some of its colours are
// not black, and it is not one flat colour. A single frame may show little
// (after a crash the chase camera can be pressed against the car's body:
// its red and the speed text, a dozen colours), so the picture itself is
// asked of the capture as a whole: some frame has more than a few colours.
void ExpectAnAnimatedPicture(const std::string& file)
{
  const std::string description = DescribeCaptureWithPillow(file);
  std::istringstream lines(description);
  int frames = 0;
  std::size_t colors = 0;
  std::size_t mostColors = 0;
  int brightest = 0;
  while (lines >> colors >> brightest) {
    ++frames;
    mostColors = std::max(mostColors, colors);
    EXPECT_GT(colors, 1u) << "frame " << frames << ": " << description;
    EXPECT_GT(brightest, 64) << "frame " << frames << ": " << description;
  }
  EXPECT_GT(frames, 1) << description;
  EXPECT_GT(mostColors, 64u) << description;
}

struct PictureRegion
{
  std::size_t colors = 0;
  int nearWhite = 0;
  double red = 0;
  double green = 0;
  double blue = 0;
};

// The distinct colours, the near-white pixels and the mean colour of the
// picture's rectangle [left, right) x [top, bottom).
PictureRegion DescribeRegion(const TestSupport::WindowPicture& picture, int left, int top, int right, int bottom)
{
  PictureRegion region;
  std::set<std::uint32_t> colors;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint8_t* pixel = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
      colors.insert(static_cast<std::uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]));
      region.nearWhite += std::min({pixel[0], pixel[1], pixel[2]}) > 200;
      region.red += pixel[0];
      region.green += pixel[1];
      region.blue += pixel[2];
    }
  }
  const double count = static_cast<double>(right - left) * (bottom - top);
  region.colors = colors.size();
  region.red /= count;
  region.green /= count;
  region.blue /= count;
  return region;
}

// The strip across the top of the picture.
PictureRegion SkyOf(const TestSupport::WindowPicture& picture)
{
  return DescribeRegion(picture, 0, 0, picture.width, picture.height / 24);
}

// Whether the strip is the pale sky: bright and nearly grey.
bool IsPaleSky(const PictureRegion& sky)
{
  const double brightness = (sky.red + sky.green + sky.blue) / 3;
  const double tint = std::max({sky.red, sky.green, sky.blue}) - std::min({sky.red, sky.green, sky.blue});
  return brightness > 140 && tint < 40;
}

// The race as it shows at the start: the pale sky across the top, the
// track in many shades below, and the speed in light text at the bottom
// left.
void ExpectSkyTrackAndSpeed(const TestSupport::WindowPicture& picture)
{
  ASSERT_GT(picture.width, 0) << "no picture of the window";
  const int width = picture.width;
  const int height = picture.height;
  const PictureRegion sky = SkyOf(picture);
  EXPECT_TRUE(IsPaleSky(sky)) << "the sky's mean colour: " << sky.red << " " << sky.green << " " << sky.blue;
  EXPECT_GT(DescribeRegion(picture, 0, height / 2, width, height).colors, 100u) << "the track";
  EXPECT_GT(DescribeRegion(picture, 0, height - height / 8, width / 4, height).nearWhite, 50) << "the speed text";
}

// A race as a player drives it: a picture of the window at the start (after
// the jump the car may end anywhere, facing a wall or the ground), full
// throttle to a great landing, a second of boost, the three cameras and
// back, a GIF capture, then Escape.
TEST(DuneHowlerProgram, PlaysARaceFromTheStartToEscape)
{
  TestSupport::TemporaryDirectory folder;
  const pid_t game = StartGame();
  ASSERT_NE(game, 0);
  const unsigned long window = TestSupport::FindProgramWindow(game, "DuneHowler");
  EXPECT_NE(window, 0u) << "the game's window never showed";
  TestSupport::WindowPicture picture;
  if (window != 0) {
    // From the first frame drawn, the car comes to rest at the start and
    // the chase camera closes in behind it, a share of the gap per step:
    // the slower the frames, the longer that takes, so the picture is taken
    // again until the sky shows (the last one is checked in full below).
    EXPECT_TRUE(TestSupport::Eventually([&] {
      picture = TestSupport::TakeWindowPicture(window);
      return std::any_of(picture.rgb.begin(), picture.rgb.end(), [](std::uint8_t channel) { return channel != 0; });
    })) << "the window stayed black";
    TestSupport::Eventually([&] {
      picture = TestSupport::TakeWindowPicture(window);
      return picture.width > 0 && IsPaleSky(SkyOf(picture));
    });
    const bool landed = DriveUntilAGreatLanding(game, window);
    if (ErrorBox(window) != 0) {
      kill(game, SIGKILL);
      TestSupport::WaitForExit(game);
      FAIL() << "the game showed its error box:\n" << ReadFile("debug_log.txt");
    }
    EXPECT_TRUE(landed) << ReadFile("debug_log.txt");
    TestSupport::SendKey(window, "x", true);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    TestSupport::SendKey(window, "x", false);
    for (int tap = 0; tap < 3; ++tap) {
      TapKey(window, "v");
    }
    EXPECT_TRUE(HoldKeyUntilLogged(window, "g", "Gif Capture Started")) << "G started no capture";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(HoldKeyUntilLogged(window, "g", "Gif Capture Complete")) << "G did not stop the capture";
    EXPECT_EQ(ErrorBox(window), 0u) << "the game showed its error box";
    PressEscapeUntilTheGameEnds(game, window);
  }
  EXPECT_EQ(TestSupport::WaitForExit(game), 0);

  const std::string log = ReadFile("debug_log.txt");
  ExpectStartAndCleanShutdownLines(log);
  EXPECT_NE(log.find("GREAT LANDING\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(kErrorBoxTitle), std::string::npos) << log;
  const std::vector<std::string> captures = CaptureFiles();
  ASSERT_EQ(captures.size(), 1u) << log;
  ExpectAnAnimatedPicture(captures.front());
  ExpectSkyTrackAndSpeed(picture);
}

// The configuration file broken: the game shows its error box naming the
// file instead of a window that runs on without it, and ends once the box
// is answered.
TEST(DuneHowlerProgram, BrokenConfigurationShowsTheErrorBoxAndEndsOnceItIsAnswered)
{
  TestSupport::TemporaryDirectory folder;
  const std::string configuration = "runtime_configuration.json";
  std::filesystem::create_directory("data");
  const std::filesystem::path data = std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / "data";
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (entry.path().filename() != configuration) {
      std::filesystem::create_symlink(entry.path(), std::filesystem::path("data") / entry.path().filename());
    }
  }
  TestSupport::WriteFile("data/" + configuration, "{ \"gravity\": 9.8,");
  ExpectTheErrorBoxToEndTheGame(StartGame(), "Was unable to load json file: data/" + configuration);
}

// A driver that offers no OpenGL 3.2 context (Mesa held to OpenGL 2.1
// refuses every versioned attempt, or all but ES 2.0): the game would draw
// a black window, so its error box says which context it got and which it
// needs, and it ends once the box is answered.
TEST(DuneHowlerProgram, WithoutAnOpenGL32ContextShowsTheErrorBoxNamingTheContexts)
{
  struct ContextCase
  {
    const char* name;
    const char* glesVersion;
    const char* context;
  };
  const ContextCase cases[] = {
      {"legacy", "1.1", "a legacy OpenGL context"},
      {"ES 2.0", "2.0", "an OpenGL ES 2.0 context"},
  };
  for (const ContextCase& test : cases) {
    SCOPED_TRACE(test.name);
    TestSupport::TemporaryDirectory folder;
    pid_t game = 0;
    {
      TestSupport::ScopedEnvironmentVariable glVersion("MESA_GL_VERSION_OVERRIDE", "2.1");
      TestSupport::ScopedEnvironmentVariable glesVersion("MESA_GLES_VERSION_OVERRIDE", test.glesVersion);
      game = StartGame();
    }
    ExpectTheErrorBoxToEndTheGame(game, "mqExternalError: DuneHowler needs an OpenGL 3.2 context (core or "
                                        "compatibility profile) for its 3D scene, but the driver gave " +
                                            std::string(test.context) + ".");
  }
}

// Started from a folder without the game's data, the first report (the one
// the error box shows) names the working folder the data was looked for in.
TEST(DuneHowlerProgram, StartedFromAnotherFolderTheErrorBoxNamesTheWorkingFolder)
{
  TestSupport::TemporaryDirectory folder;
  ExpectTheErrorBoxToEndTheGame(StartGameWithoutData(), "looked for in the working folder \"" +
                                                            std::filesystem::current_path().string() + "\"");
}

}  // namespace

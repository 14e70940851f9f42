// The game application end to end on the virtual display: it opens its
// window, runs the default scene into a scene of the test, changes scene,
// and closes on request, with the audio thread started and stopped around
// the run; every way of closing writes a GIF capture still recording. One
// GameApplication per process, as in the program.

#include "moonquill/game/game_application.h"

#include "moonquill/application/implementation/message_box.h"
#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/log.h"
#include "moonquill/game/game_scene.h"
#include "moonquill/game/implementation/default_scene.h"
#include "moonquill/graphics/gif_capture.h"
#include "moonquill/graphics/implementation/gif_file_reader.h"
#include "moonquill/graphics/screen.h"

#include "support/gl_context_fixture.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Moonquill::Game::GameApplication;
using Moonquill::Game::GameScene;

// Journals its hooks and runs the test's action in every update, with the
// number of that update (1 first).
class ScriptedScene : public GameScene
{
public:
  ScriptedScene(std::string name, std::vector<std::string>& journal) : mName(std::move(name)), mJournal(journal) {}
  ~ScriptedScene() override = default;

  void OnOpen() override
  {
    mJournal.push_back(mName + " OnOpen");
    mAudioRunningAtOpen = Moonquill::Audio::GetJingleAudioHandle() != Moonquill::Audio::InvalidAudioHandle;
    GameScene::OnOpen();
  }
  void OnClose() override
  {
    mJournal.push_back(mName + " OnClose");
    GameScene::OnClose();
  }
  void OnSimulate() override
  {
    ++mSteps;
    GameScene::OnSimulate();
  }
  void OnUpdate(float deltaTime) override
  {
    ++mUpdates;
    mDeltaTimes.push_back(deltaTime);
    if (mEachUpdate) {
      mEachUpdate(mUpdates);
    }
    GameScene::OnUpdate(deltaTime);
  }

  std::function<void(int update)> mEachUpdate;
  std::vector<float> mDeltaTimes;
  int mSteps = 0;
  int mUpdates = 0;
  bool mAudioRunningAtOpen = false;

private:
  std::string mName;
  std::vector<std::string>& mJournal;
};

class GameApplicationRun : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("debug_log.txt", false);
    // A report would show a box that nobody answers; the run must not have
    // any, so one ends the test loudly instead.
    mqImplementation::SetMessageBoxResponder([](const std::string&, const std::string& message, bool) {
      std::cerr << "unexpected error box: " << message << "\n";
      return true;
    });
  }

  void TearDown() override
  {
    mqImplementation::SetMessageBoxResponder(nullptr);
    // The application saves the log at its end and leaves it open.
    Moonquill::Core::CloseLog();
  }

  static std::string LogText() { return TestSupport::ReadFile("debug_log.txt"); }

  TestSupport::TemporaryDirectory mDirectory;
};

TEST_F(GameApplicationRun, DefaultSceneHandsOverThenScenesChangeAndTheWindowClosesOnRequest)
{
  std::vector<std::string> journal;
  ScriptedScene first("first", journal);
  ScriptedScene second("second", journal);
  Moonquill::Game::GameApplication* running = nullptr;
  first.mEachUpdate = [&](int update) {
    if (update == 1) {
      // A new context under the logo's texture: the application unloads and
      // reloads it, or drawing the logo again below reports a GL error.
      Moonquill::Application::WindowProperties properties;
      properties.width = 400;
      properties.height = 300;
      running->SetWindowProperties(properties);
      TestSupport::PinLoadedModules();
    }
    if (update == 2) {
      // A long frame, as when the window is dragged.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (update == 4) {
      mqImplementation::DefaultScene::ShowBefore(&second);
      GameScene::ChangeToScene(mqImplementation::TheDefaultScene());
    }
  };
  second.mEachUpdate = [&](int update) {
    if (update == 3) {
      GameApplication::MarkForClose();
    }
  };

  const auto start = std::chrono::steady_clock::now();
  {
    // Vertical sync on: the virtual display cannot switch it off, which is
    // reported (and only logged while the window opens).
    GameApplication application(Moonquill::Application::Windowed, 320, 240, true);
    running = &application;
    TestSupport::PinLoadedModules();
    EXPECT_NE(Moonquill::Audio::GetJingleAudioHandle(), Moonquill::Audio::InvalidAudioHandle)
        << "the audio thread runs once the window is open";
    mqImplementation::DefaultScene::ShowBefore(&first);
    application.RunGame(mqImplementation::TheDefaultScene());
    EXPECT_EQ(Moonquill::Audio::GetJingleAudioHandle(), Moonquill::Audio::InvalidAudioHandle)
        << "the audio thread stopped with the window";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(journal, (std::vector<std::string>{"first OnOpen", "first OnClose", "second OnOpen", "second OnClose"}));
  EXPECT_TRUE(first.mAudioRunningAtOpen);
  EXPECT_EQ(Moonquill::Graphics::ScreenWidth(), 400);
  EXPECT_GE(seconds, 5.0) << "the logo is shown twice for 2.5 s of simulated time";
  ASSERT_EQ(first.mDeltaTimes.size(), 4u);
  EXPECT_EQ(first.mDeltaTimes[2], 0.1f) << "a 0.3 s frame is handed on as 0.1 s";
  EXPECT_EQ(second.mUpdates, 3) << "the frame that marked the close still finished";

  const std::string log = LogText();
  EXPECT_NE(log.find("AudioManager opened"), std::string::npos) << log;
  EXPECT_NE(log.find("mqInfo: GameApplication marked for close, closing application window.\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("mqWarning: The built-in jingle is not loaded"), std::string::npos) << log;
  EXPECT_EQ(log.find("Error Condition Triggered"), std::string::npos) << log;
}

// The program ends with its own status, not through the crash guard: the
// failure was reported and answered already.
TEST(GameApplicationErrors, ReportShowsTheMessageWithItsFileAndLineThenEndsTheProgram)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestSupport::TemporaryDirectory directory;
        Moonquill::Core::OpenLog("debug_log.txt", false);
        mqImplementation::SetMessageBoxResponder([](const std::string& title, const std::string& message, bool) {
          std::cerr << "box \"" << title << "\": " << message << "\n";
          return true;
        });
        GameApplication application(Moonquill::Application::Windowed, 320, 240, false);
        mq_error_if(true, "mqError: Something broke.");
        std::cerr << "still running\n";
      },
      ::testing::ExitedWithCode(Moonquill::Game::kReportedErrorExitCode),
      "box \"Error Condition Triggered\": mqError: Something broke.\n\n.*game_application_game_test.cpp  LINE: "
      "[0-9]+\n");
}

TEST(GameApplicationErrors, SecondApplicationIsReported)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TestSupport::TemporaryDirectory directory;
        Moonquill::Core::OpenLog("debug_log.txt", false);
        mqImplementation::SetMessageBoxResponder([](const std::string&, const std::string& message, bool) {
          std::cerr << message << "\n";
          return true;
        });
        GameApplication first(Moonquill::Application::Windowed, 320, 240, false);
        GameApplication second(Moonquill::Application::Windowed, 320, 240, false);
      },
      "mqInternalError: GameApplication has already been set.");
}

// A line per capture file in the working folder: its name and how many
// frames it holds, or that it is not a whole GIF file.
std::string DescribeCaptures()
{
  std::ostringstream description;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.find("_screencap") == std::string::npos) {
      continue;
    }
    const GifTest::GifFileRecord record = GifTest::ParseGifFile(TestSupport::ReadFile(name));
    description << "capture " << name << ": ";
    if (record.endsWithTrailer) {
      description << record.frames.size() << " frames\n";
    }
    else {
      description << "incomplete\n";
    }
  }
  return description.str();
}

struct ClosingWay
{
  const char* name;
  void (*close)();
};

void PrintTo(const ClosingWay& way, std::ostream* stream)
{
  *stream << way.name;
}

class GameApplicationClosing : public ::testing::TestWithParam<ClosingWay>
{
};

// A capture runs from the first frame; the fourth closes the game. Whatever
// the way, the capture's four frames are in a whole file by the time the
// program could go on (after RunGame, or when a report's box shows).
TEST_P(GameApplicationClosing, CaptureStillRecordingIsWritten)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestSupport::TemporaryDirectory directory;
        Moonquill::Core::OpenLog("debug_log.txt", false);
        signal(SIGTERM, SIG_DFL);
        mqImplementation::SetMessageBoxResponder([](const std::string& title, const std::string& message, bool) {
          std::cerr << "box \"" << title << "\": " << message << "\n" << DescribeCaptures() << std::flush;
          return true;
        });
        std::vector<std::string> journal;
        ScriptedScene scene("capturing", journal);
        scene.mEachUpdate = [](int update) {
          Moonquill::Graphics::UpdateGifCapture(0.1f, update == 1, Moonquill::Graphics::GifOutputSize::kWindowSize);
          if (update == 4) {
            GetParam().close();
          }
        };
        GameApplication application(Moonquill::Application::Windowed, 320, 240, true);
        TestSupport::PinLoadedModules();
        application.RunGame(scene);
        std::cerr << "run ended\n" << DescribeCaptures() << std::flush;
        std::exit(0);
      },
      [](int) { return true; }, "capture [0-9]{8}_[0-9]{6}_screencap.gif: 4 frames\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ways,
    GameApplicationClosing,
    ::testing::Values(ClosingWay{"MarkForClose", [] { GameApplication::MarkForClose(); }},
                      ClosingWay{"CloseBox",
                                 [] {
                                   SDL_Event event{};
                                   event.type = SDL_WINDOWEVENT;
                                   event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                                   event.window.event = SDL_WINDOWEVENT_CLOSE;
                                   SDL_PushEvent(&event);
                                 }},
                      ClosingWay{"Termination", [] { raise(SIGTERM); }},
                      ClosingWay{"Report", [] { mq_error_if(true, "mqError: Something broke."); }}),
    [](const ::testing::TestParamInfo<ClosingWay>& info) { return std::string(info.param.name); });

// An early return from the game's main: the window is closed on the way
// out, which stops the audio thread, and the program exits normally.
TEST(GameApplicationLeaving, DestroyingItWithTheWindowOpenStopsTheAudioThread)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestSupport::TemporaryDirectory directory;
        Moonquill::Core::OpenLog("debug_log.txt", false);
        {
          GameApplication application(Moonquill::Application::Windowed, 320, 240, true);
          TestSupport::PinLoadedModules();
        }
        const bool stopped = Moonquill::Audio::GetJingleAudioHandle() == Moonquill::Audio::InvalidAudioHandle;
        std::cerr << (stopped ? "audio thread stopped" : "audio thread running") << std::endl;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "audio thread stopped");
}

}  // namespace

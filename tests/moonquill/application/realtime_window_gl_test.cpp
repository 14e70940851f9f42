// The application window on the project's virtual display: the order of the
// handler's calls, window modes and sizes, and closing through the window.

#include "moonquill/application/implementation/realtime_window.h"
#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include "support/recording_application_handler.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Application;
using Calls = std::vector<std::string>;

// The size the tests expect of the project's virtual display. The full-screen, centring and mode
// checks compare against it.
constexpr int kDisplayWidth = 1920;
constexpr int kDisplayHeight = 1080;

// Each test sets mHandler.mWanted before it opens mApplication, because CollectWindowProperties is
// the first handler call of Open. The log is opened for each test and closed after it, so Log()
// returns this test's lines.
class RealtimeWindowTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("debug_log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  // The size of the current context's drawable as the driver saw it when the
  // context was first made current: the window's real client area.
  static std::array<GLint, 4> Viewport()
  {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
  }

  // The window of the current GL context, which is the application's window while it is open.
  static SDL_Window* Window() { return SDL_GL_GetCurrentWindow(); }

  // Queues a window event addressed to the application window, as the display would send it. The
  // run handles it before the next pass's update.
  static void PushWindowEvent(SDL_WindowEventID which)
  {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(Window());
    event.window.event = which;
    SDL_PushEvent(&event);
  }

  // Closes from inside the handler's update on the given pass, so the run ends after exactly that
  // many OnRealtimeUpdate calls. For example, CloseOnPass(3) gives three updates, then
  // OnContextDestroyed and OnWindowClose.
  void CloseOnPass(int closingPass)
  {
    mHandler.mEachPass = [this, closingPass](int pass) {
      if (pass == closingPass) {
        mApplication.Close();
      }
    };
  }

  std::string Log() const { return TestSupport::ReadFile("debug_log.txt"); }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
  TestSupport::RecordingApplicationHandler mHandler;
  RealtimeApplication mApplication{mHandler};
};

TEST_F(RealtimeWindowTest, OpenRunAndCloseCallTheHandlerInOrder)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  // Activation calls are left out of the comparison, since real focus changes on the shared
  // display can add them at any point.
  EXPECT_EQ(mHandler.CallsWithoutActivation(), (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen"}));
  EXPECT_TRUE(mqiRendererInitialized);

  CloseOnPass(3);
  mApplication.Run();
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnRealtimeUpdate", "OnRealtimeUpdate",
                   "OnRealtimeUpdate", "OnContextDestroyed", "OnWindowClose"}));
  // Closing from inside Run shuts the renderer down and releases the GL context before
  // OnWindowClose.
  EXPECT_FALSE(mqiRendererInitialized);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
}

TEST_F(RealtimeWindowTest, CloseRequestOfTheWindowEndsTheRunWithoutAnotherUpdate)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  mHandler.mEachPass = [](int pass) {
    if (pass == 2) {
      // The close request is handled before pass 3's update would run, so only two updates are
      // recorded.
      PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
      // Anything queued behind the close request goes with the window.
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_a;
      SDL_PushEvent(&key);
    }
  };
  mApplication.Run();
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnRealtimeUpdate", "OnRealtimeUpdate",
                   "OnContextDestroyed", "OnWindowClose"}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
}

TEST_F(RealtimeWindowTest, FocusChangesReachTheHandler)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  mHandler.mEachPass = [this](int pass) {
    if (pass == 1) {
      // Both events are pushed during pass 1, so the handler gets active and then inactive, in
      // that order, before pass 2's update.
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    }
    if (pass == 2) {
      mApplication.Close();
    }
  };
  const std::size_t before = mHandler.Calls().size();
  mApplication.Run();
  // Only the calls made during Run are compared, skipping those that Open made.
  const Calls run(mHandler.Calls().begin() + static_cast<long>(before), mHandler.Calls().end());
  // Real focus changes of the shared display may come on top; the pushed
  // pair must arrive in order between the two passes.
  const Calls expectedTail = {"OnBecomeActive", "OnBecomeInactive", "OnRealtimeUpdate", "OnContextDestroyed",
                              "OnWindowClose"};
  ASSERT_GE(run.size(), expectedTail.size());
  EXPECT_EQ(Calls(run.end() - static_cast<long>(expectedTail.size()), run.end()), expectedTail);
}

TEST_F(RealtimeWindowTest, StoppingEndsTheRunButLeavesTheWindowOpen)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  mHandler.mEachPass = [](int pass) {
    if (pass == 2) {
      // Stopping only ends the loop. The context and the window survive, so no destroy or close
      // calls follow until Close is called.
      mqImplementation::StopRealtimeApplication();
    }
  };
  mApplication.Run();
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnRealtimeUpdate",
                   "OnRealtimeUpdate"}));
  EXPECT_TRUE(mqiRendererInitialized);
  mApplication.Close();
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnRealtimeUpdate",
                   "OnRealtimeUpdate", "OnContextDestroyed", "OnWindowClose"}));
}

TEST_F(RealtimeWindowTest, ChangingPropertiesRecreatesTheContextAtTheNewSize)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  std::array<GLint, 4> changedViewport{};
  mHandler.mEachPass = [&](int pass) {
    if (pass == 1) {
      WindowProperties changed;
      changed.width = 640;
      changed.height = 480;
      // Changing the properties in the middle of a run destroys the context and creates it again,
      // inside this pass. So the viewport read next already has the new size.
      mApplication.SetWindowProperties(changed);
      changedViewport = Viewport();
    }
    if (pass == 2) {
      mApplication.Close();
    }
  };
  mApplication.Run();
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnRealtimeUpdate",
                   "OnContextDestroyed", "OnContextCreated", "OnRealtimeUpdate", "OnContextDestroyed",
                   "OnWindowClose"}));
  // The recreated context's viewport and the graphics screen size both follow the new 640 by 480.
  EXPECT_EQ(changedViewport, (std::array<GLint, 4>{0, 0, 640, 480}));
  EXPECT_EQ(Moonquill::Graphics::ScreenWidth(), 640);
  EXPECT_EQ(Moonquill::Graphics::ScreenHeight(), 480);
}

TEST_F(RealtimeWindowTest, WindowedClientAreaHasExactlyTheRequestedSizeCentredOnTheScreen)
{
  mHandler.mWanted.width = 800;
  mHandler.mWanted.height = 600;
  mApplication.Open();

  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 800, 600}));
  EXPECT_EQ(Moonquill::Graphics::ScreenWidth(), 800);
  EXPECT_EQ(Moonquill::Graphics::ScreenHeight(), 600);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(Window(), &x, &y);
  // The virtual display has no window manager, hence no frame.
  EXPECT_EQ(x, (kDisplayWidth - 800) / 2);
  EXPECT_EQ(y, (kDisplayHeight - 600) / 2);
  // A window of the wanted size keeps the borderless flag clear. Only the full-screen-window case
  // below sets it.
  EXPECT_EQ(SDL_GetWindowFlags(Window()) & SDL_WINDOW_BORDERLESS, 0u);
  mApplication.Close();
}

TEST_F(RealtimeWindowTest, FullScreenWindowOfNoSizeTakesTheDesktopAtTheOrigin)
{
  // Full-screen-window mode with no size set takes the whole desktop, as a borderless window at
  // 0,0.
  mHandler.mWanted = WindowProperties(FullscreenWindow);
  mApplication.Open();

  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, kDisplayWidth, kDisplayHeight}));
  EXPECT_EQ(Moonquill::Graphics::ScreenWidth(), kDisplayWidth);
  EXPECT_EQ(Moonquill::Graphics::ScreenHeight(), kDisplayHeight);
  int x = -1;
  int y = -1;
  SDL_GetWindowPosition(Window(), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_BORDERLESS, 0u);
  // Open writes the primary display mode to the log.
  EXPECT_NE(Log().find("Primary Resolution: 1920x1080 32bpp"), std::string::npos) << Log();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
  mApplication.Close();
}

TEST_F(RealtimeWindowTest, FullScreenAcceptsOnlyAModeTheDisplayOffers)
{
  mHandler.mWanted.windowMode = Fullscreen;
  mHandler.mWanted.width = 800;
  mHandler.mWanted.height = 600;
  mApplication.Open();
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  // 800 by 600 is not a mode this display offers, so changing the display settings fails. Exactly
  // one error is reported, carrying the result -2.
  EXPECT_EQ(mErrors.Messages()[0], "mqInternalError: The display settings did not change successfully. Error: -2");
  // The window stays usable as a window of the requested size.
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 800, 600}));
  mApplication.Close();

  mErrors.Clear();
  // The display's own resolution is an offered mode, so this Open reports nothing and the window
  // is full-screen.
  mHandler.mWanted.width = kDisplayWidth;
  mHandler.mWanted.height = kDisplayHeight;
  mApplication.Open();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  mApplication.Close();
}

TEST_F(RealtimeWindowTest, SecondOpenIsReportedAndKeepsTheFirstWindow)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  SDL_Window* first = Window();
  // A second Open while the first is open reports an error and creates nothing. The handler's
  // calls show no second set of open calls.
  mApplication.Open();
  ASSERT_FALSE(mErrors.Messages().empty());
  EXPECT_EQ(mErrors.Messages()[0], "mqExternalError: Moonquill currently supports only a single application at a time.");
  EXPECT_EQ(Window(), first);

  CloseOnPass(1);
  mApplication.Run();
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnRealtimeUpdate",
                   "OnContextDestroyed", "OnWindowClose"}));
}

TEST_F(RealtimeWindowTest, ClosingThroughAnotherHandlerIsReportedAndStillCloses)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  TestSupport::RecordingApplicationHandler otherHandler;
  RealtimeApplication other(otherHandler);
  // other was never opened, so its Close sees a handler that differs from the one given at Open.
  // It still tears down the open window.
  other.Close();
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "mqInternalError: applicationHandler changed from Open() to Close().");
  // The context is released despite the error, and the open state is cleared, so the later Open
  // succeeds.
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  // The closing handler hears of the context; the window's own handler of
  // the window.
  EXPECT_EQ(otherHandler.Calls(), (Calls{"OnContextDestroyed"}));
  EXPECT_EQ(mHandler.CallsWithoutActivation(),
            (Calls{"CollectWindowProperties", "OnContextCreated", "OnWindowOpen", "OnWindowClose"}));

  // The shell is closed: a new application opens without complaint.
  mErrors.Clear();
  mApplication.Open();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
  mApplication.Close();
}

TEST_F(RealtimeWindowTest, VerticalSyncOffIsReportedWhenTheDriverCannotSwitchItOff)
{
  // The virtual display's driver offers no swap-interval control.
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  // With vsync wanted, nothing needs switching and no error is reported. Asking for vsync off
  // needs the control the driver lacks, so that Open reports exactly one error.
  mHandler.mWanted.vsync = true;
  mApplication.Open();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
  mApplication.Close();

  mHandler.mWanted.vsync = false;
  mApplication.Open();
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "mqInternalError: Could not set GL to be free from vertical sync");
  mApplication.Close();
}

TEST_F(RealtimeWindowTest, TitleAndSupportedResolutionsComeFromTheDisplay)
{
  mHandler.mWanted.width = 320;
  mHandler.mWanted.height = 240;
  mApplication.Open();
  EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Moonquill Project");
  mApplication.SetWindowTitle("DuneHowler");
  EXPECT_STREQ(SDL_GetWindowTitle(Window()), "DuneHowler");

  // One entry for each display mode that SDL reports on display 0. The first entry is the
  // desktop's 1920 by 1080.
  const std::vector<WindowProperties> modes = mqImplementation::GetSupportedResolutions();
  ASSERT_EQ(modes.size(), static_cast<std::size_t>(SDL_GetNumDisplayModes(0)));
  EXPECT_EQ(modes[0].width, kDisplayWidth);
  EXPECT_EQ(modes[0].height, kDisplayHeight);
  EXPECT_NE(Log().find("Supported Resolutions:\n\t1920x1080 32bpp"), std::string::npos) << Log();
  mApplication.Close();
}

}  // namespace

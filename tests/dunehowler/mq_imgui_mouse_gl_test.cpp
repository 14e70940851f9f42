// The ImGui bridge fed by a real window: events pushed into the window's
// queue reach the input state one pass later, as the run loop sees them,
// and from there ImGui. A click on the button presses it; keys and the
// wheel reach no panel.

#include "mq_imgui_implementation.h"

#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"
#include "moonquill/game/input.h"
#include "moonquill/graphics/renderer.h"

#include "support/gl_context_fixture.h"
#include "support/input_fixture.h"
#include "support/recording_application_handler.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <vector>

namespace {

SDL_Event WindowEvent(Uint32 type)
{
  SDL_Event event{};
  event.type = type;
  event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  return event;
}

SDL_Event ButtonEvent(Uint32 type)
{
  SDL_Event event = WindowEvent(type);
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = SDL_BUTTON_LEFT;
  return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode keycode)
{
  SDL_Event event = WindowEvent(type);
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = keycode;
  return event;
}

SDL_Event WheelEvent(int y)
{
  SDL_Event event = WindowEvent(SDL_MOUSEWHEEL);
  event.wheel.y = y;
  return event;
}

class ImGuiBridgeMouseTest : public TestSupport::InputFixture
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("debug_log.txt", false);
    mHandler.mWanted.width = 480;
    mHandler.mWanted.height = 360;
  }

  void TearDown() override
  {
    Moonquill::Core::CloseLog();
    TestSupport::InputFixture::TearDown();
  }

  // Runs one frame of panels per pass. After pass p the events of entry p
  // are pushed, so pass p + 1 sees them, and the cursor is put on the
  // button (again each time, in case anything else on the shared display
  // moved it). The pass after the last entry closes the window.
  void RunFrames(const std::vector<std::vector<SDL_Event>>& eventsBeforePass, const std::function<void(int)>& panels)
  {
    mApplication.Open();
    ASSERT_TRUE(mApplication.IsWindowOpen()) << mApplication.GetOpenFailure();
    // So that the leak checker can still name the display's libraries.
    TestSupport::PinLoadedModules();
    InitializeImGuiBridge();
    mHandler.mEachPass = [&](int pass) {
      ImGuiBridgeNewFrame(0.016f);
      panels(pass);
      mqImplementation::Renderer::Begin2D();
      ImGuiBridgeRender();
      mqImplementation::Renderer::End2D();
      if (pass >= static_cast<int>(eventsBeforePass.size())) {
        ShutdownImGuiBridge();
        mApplication.Close();
        return;
      }
      Moonquill::Game::Input::SetMousePosition(mButtonCentre);
      for (SDL_Event event : eventsBeforePass[static_cast<std::size_t>(pass)]) {
        SDL_PushEvent(&event);
      }
    };
    mApplication.Run();
  }

  // The gameplay scene's button in ImGui's default window; remembers its
  // centre.
  bool ResetWorldButton()
  {
    const bool pressed = ImGui::Button("Reset World");
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    mButtonCentre = Moonquill::Math::Vector2((min.x + max.x) / 2, (min.y + max.y) / 2);
    return pressed;
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
  TestSupport::RecordingApplicationHandler mHandler;
  Moonquill::Application::RealtimeApplication mApplication{mHandler};
  Moonquill::Math::Vector2 mButtonCentre;
};

TEST_F(ImGuiBridgeMouseTest, ClickOnTheButtonPressesItOnRelease)
{
  std::vector<int> pressedInPass;
  // Pass 1 finds the button, pass 2 hovers it, pass 3 sees the button go
  // down, pass 4 sees it come up.
  RunFrames({{}, {}, {ButtonEvent(SDL_MOUSEBUTTONDOWN)}, {ButtonEvent(SDL_MOUSEBUTTONUP)}, {}}, [&](int pass) {
    if (ResetWorldButton()) {
      pressedInPass.push_back(pass);
    }
  });
  EXPECT_EQ(pressedInPass, std::vector<int>{4});
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ImGuiBridgeMouseTest, KeysAndTheWheelChangeNothing)
{
  const std::vector<SDL_Event> keys = {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_RETURN),
                                       KeyEvent(SDL_KEYDOWN, SDLK_DOWN), KeyEvent(SDL_KEYDOWN, SDLK_a)};
  bool pressed = false;
  bool anyKeyOrCharacter = false;
  float largestWheel = 0.0f;
  float largestScroll = 0.0f;
  RunFrames({{}, {}, keys, {WheelEvent(-3)}, {WheelEvent(-3)}, {}}, [&](int) {
    pressed = ResetWorldButton() || pressed;
    // Enough below the button for the window to scroll, were the wheel fed.
    for (int line = 0; line < 60; ++line) {
      ImGui::Text("line %d", line);
    }
    const ImGuiIO& io = ImGui::GetIO();
    for (const bool down : io.KeysDown) {
      anyKeyOrCharacter = anyKeyOrCharacter || down;
    }
    anyKeyOrCharacter = anyKeyOrCharacter || !io.InputQueueCharacters.empty();
    largestWheel = std::max(largestWheel, std::abs(io.MouseWheel));
    largestScroll = std::max(largestScroll, ImGui::GetScrollY());
  });
  EXPECT_FALSE(pressed);
  EXPECT_FALSE(anyKeyOrCharacter);
  EXPECT_EQ(largestWheel, 0.0f);
  EXPECT_EQ(largestScroll, 0.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace

// Keys, buttons and the cursor as the open window feeds them into the input
// state: events are pushed into the window's queue and read back one pass
// later, as the run loop sees them.

#include "moonquill/application/input.h"
#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"

#include "support/command_output.h"
#include "support/input_fixture.h"
#include "support/recording_application_handler.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Moonquill::Application;

// Builds a key event as SDL would deliver it to the application window. The state follows the
// type, and a nonzero repeat marks an auto-repeated down, which must not count as a new press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode keycode, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0)
{
  SDL_Event event{};
  event.type = type;
  event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = modifiers;
  return event;
}

// Builds a mouse button event the same way, addressed to the application window, with its state
// following the type.
SDL_Event ButtonEvent(Uint32 type, Uint8 button)
{
  SDL_Event event{};
  event.type = type;
  event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = button;
  return event;
}

// One pass of the script: the events that arrive before it, and what must
// hold once the pass has drained them.
struct Pass
{
  std::vector<SDL_Event> events;
  // Runs inside that pass's OnRealtimeUpdate, after the pass's events have been handled.
  std::function<void()> check;
};

// SetUp opens no window. RunScript or the test opens it, after SetUp has set the wanted 320 by 240
// size. TearDown closes the log and then runs InputFixture's own TearDown.
class WindowInputTest : public TestSupport::InputFixture
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("debug_log.txt", false);
    mHandler.mWanted.width = 320;
    mHandler.mWanted.height = 240;
  }

  void TearDown() override
  {
    Moonquill::Core::CloseLog();
    TestSupport::InputFixture::TearDown();
  }

  // Runs the passes in order, then closes the window.
  void RunScript(const std::vector<Pass>& passes)
  {
    mApplication.Open();
    // The first pass's events are queued before Run, so the first update sees them. Each later
    // pass's events are pushed at the end of the update before it.
    Push(passes.front().events);
    std::size_t passesRun = 0;
    mHandler.mEachPass = [&](int pass) {
      // The handler numbers passes from 1, so pass 1 checks passes[0].
      const std::size_t index = static_cast<std::size_t>(pass - 1);
      passesRun = index + 1;
      SCOPED_TRACE("pass " + std::to_string(pass));
      passes[index].check();
      if (index + 1 < passes.size()) {
        Push(passes[index + 1].events);
      }
      else {
        // Closing after the last check ends the run. passesRun then confirms that every check ran,
        // for example 4 for a script of 4 passes.
        mApplication.Close();
      }
    };
    mApplication.Run();
    EXPECT_EQ(passesRun, passes.size());
  }

  static void Push(std::vector<SDL_Event> events)
  {
    for (SDL_Event& event : events) {
      SDL_PushEvent(&event);
    }
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingApplicationHandler mHandler;
  RealtimeApplication mApplication{mHandler};
};

void ExpectKey(Key key, bool down, bool pressed, bool released)
{
  EXPECT_EQ(Input::IsKeyDown(key), down) << "key " << key;
  EXPECT_EQ(Input::IsKeyPressed(key), pressed) << "key " << key;
  EXPECT_EQ(Input::IsKeyReleased(key), released) << "key " << key;
}

bool AnyKeyDown()
{
  // Walks every key index from 0 up to KeyCount and stops at the first key that is down.
  for (int key = 0; key < KeyCount; ++key) {
    if (Input::IsKeyDown(static_cast<Key>(key))) {
      return true;
    }
  }
  return false;
}

TEST_F(WindowInputTest, KeyIsPressedOnceHeldThroughRepeatsAndReleased)
{
  // A held key is pressed only on the pass where its first down arrives. It stays down through
  // repeated downs (repeat 1), is released only on the pass where its up arrives, and is quiet
  // after that.
  RunScript({
    {{KeyEvent(SDL_KEYDOWN, SDLK_a)}, [] { ExpectKey(KeyA, true, true, false); }},
    {{KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1), KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1)},
     [] { ExpectKey(KeyA, true, false, false); }},
    {{KeyEvent(SDL_KEYUP, SDLK_a)}, [] { ExpectKey(KeyA, false, false, true); }},
    {{}, [] { ExpectKey(KeyA, false, false, false); }},
  });
}

TEST_F(WindowInputTest, EveryMappedKeyCodeReachesItsKey)
{
  struct Mapping
  {
    SDL_Keycode keycode;
    Key key;
  };
  const std::vector<Mapping> mappings = {
    {SDLK_0, Key0},         {SDLK_9, Key9},           {SDLK_a, KeyA},         {SDLK_z, KeyZ},
    {SDLK_SPACE, KeySpace}, {SDLK_ESCAPE, KeyEscape}, {SDLK_RETURN, KeyEnter}, {SDLK_KP_ENTER, KeyEnter},
    {SDLK_UP, KeyUp},       {SDLK_DOWN, KeyDown},     {SDLK_LEFT, KeyLeft},   {SDLK_RIGHT, KeyRight},
  };
  std::vector<Pass> passes;
  for (const Mapping& mapping : mappings) {
    // Each key goes down and comes up in separate passes, so every mapping is checked alone. Both
    // Return and keypad Enter map to KeyEnter.
    passes.push_back({{KeyEvent(SDL_KEYDOWN, mapping.keycode)}, [mapping] { ExpectKey(mapping.key, true, true, false); }});
    passes.push_back({{KeyEvent(SDL_KEYUP, mapping.keycode)}, [] { EXPECT_FALSE(AnyKeyDown()); }});
  }
  RunScript(passes);
}

TEST_F(WindowInputTest, UnmappedKeysAndKeysHeldWithAltChangeNothing)
{
  // F1, left Shift and keypad 5 have no Key. A key that goes down while either Alt is held is
  // ignored.
  RunScript({
    {{KeyEvent(SDL_KEYDOWN, SDLK_F1), KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), KeyEvent(SDL_KEYDOWN, SDLK_KP_5),
      KeyEvent(SDL_KEYDOWN, SDLK_b, KMOD_LALT), KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT)},
     [] { EXPECT_FALSE(AnyKeyDown()); }},
    // A key let go while Alt is down still comes up.
    {{KeyEvent(SDL_KEYDOWN, SDLK_c)}, [] { ExpectKey(KeyC, true, true, false); }},
    {{KeyEvent(SDL_KEYUP, SDLK_c, KMOD_LALT)}, [] { ExpectKey(KeyC, false, false, true); }},
  });
}

TEST_F(WindowInputTest, KeyDownAndUpInOnePassIsNeverSeen)
{
  // A press and release handled in the same pass leave no trace: the key is not down, not pressed
  // and not released, on that pass or on the next.
  RunScript({
    {{KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYUP, SDLK_SPACE)}, [] { ExpectKey(KeySpace, false, false, false); }},
    {{}, [] { ExpectKey(KeySpace, false, false, false); }},
  });
}

TEST_F(WindowInputTest, MouseButtonsAreKeys)
{
  // Mouse buttons are read as MouseLeft, MouseMiddle and MouseRight. They follow the same down,
  // pressed and released rules as keys.
  RunScript({
    {{ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE)},
     [] {
       ExpectKey(MouseLeft, true, true, false);
       ExpectKey(MouseMiddle, true, true, false);
       ExpectKey(MouseRight, false, false, false);
     }},
    {{ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
      ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1)},
     [] {
       ExpectKey(MouseLeft, false, false, true);
       ExpectKey(MouseMiddle, true, false, false);
       ExpectKey(MouseRight, true, true, false);
     }},
  });
}

TEST_F(WindowInputTest, MousePositionIsInClientPixelsAlsoOutsideTheWindow)
{
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  mApplication.Open();
  // The position is set before the run, and pass 1 reads it back.
  Input::SetMousePosition(123, 45);
  mHandler.mEachPass = [&](int pass) {
    if (pass == 1) {
      Input::GetMousePosition(x, y);
      EXPECT_EQ(x, 123);
      EXPECT_EQ(y, 45);
      // -10,300 lies outside the 320 by 240 client area, yet it is kept as it is. The movement
      // read on pass 2 is the difference: -10 - 123 = -133 and 300 - 45 = 255.
      Input::SetMousePosition(-10, 300);
    }
    if (pass == 2) {
      Input::GetMousePosition(x, y);
      EXPECT_EQ(x, -10);
      EXPECT_EQ(y, 300);
      EXPECT_TRUE(Input::GetMouseMovement(dx, dy));
      EXPECT_EQ(dx, -133);
      EXPECT_EQ(dy, 255);
      mApplication.Close();
    }
  };
  mApplication.Run();
}

// Another client moving the pointer (a remote desktop, a tool driving a
// virtual display) sends the window motion events but no raw pointer events;
// the stored position must follow it all the same.
TEST_F(WindowInputTest, MousePositionFollowsThePointerMovedByAnotherClient)
{
  const std::vector<std::pair<int, int>> places{{100, 200}, {500, 60}, {320, 400}, {20, 30}};
  mHandler.mWanted.width = 640;
  mHandler.mWanted.height = 480;
  mApplication.Open();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // The window's X11 id lets xdotool place the pointer relative to the client area.
  ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info)) << SDL_GetError();
  const std::string window = std::to_string(info.info.x11.window);
  auto moveTo = [&](const std::pair<int, int>& place) {
    // --sync makes xdotool wait until the pointer has moved, so the motion reaches the window's
    // queue before the next pass reads the position.
    TestSupport::CommandOutput("xdotool mousemove --sync --window " + window + " " + std::to_string(place.first) +
                               " " + std::to_string(place.second));
  };
  moveTo(places.front());
  std::size_t checked = 0;
  mHandler.mEachPass = [&](int) {
    int x = 0;
    int y = 0;
    Input::GetMousePosition(x, y);
    // Each pass checks the place chosen by the previous move, starting with the move made before
    // Run.
    EXPECT_EQ(std::make_pair(x, y), places[checked]) << "after move " << checked;
    if (++checked < places.size()) {
      moveTo(places[checked]);
    }
    else {
      mApplication.Close();
    }
  };
  mApplication.Run();
  EXPECT_EQ(checked, places.size());
}

}  // namespace

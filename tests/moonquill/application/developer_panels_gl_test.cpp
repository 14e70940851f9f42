// Developer dialogs, menus and the status bar in the open window: the
// pointer is warped and button, key and text events are pushed into the
// window's queue, one step per pass of the run loop, as a user would click
// and type. The overlay's layout is ImGui's default style: a title bar of
// 19 pixels above a dialog's area, menu items 8 pixels in from their menu's
// edge.

#include "moonquill/application/application_dialog.h"
#include "moonquill/application/application_menu.h"
#include "moonquill/application/application_status.h"
#include "moonquill/application/implementation/linux/developer_overlay.h"
#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/application/input.h"
#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"

#include "support/fresh_process.h"
#include "support/gl_context_fixture.h"
#include "support/input_fixture.h"
#include "support/recording_application_handler.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Moonquill::Application;

constexpr std::uint16_t kDialog = 60;
constexpr std::uint16_t kMenu = 61;
constexpr std::uint16_t kStatus = 62;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTitleBar = 19;
constexpr int kScrollbar = 14;

class PanelHandler : public TestSupport::RecordingApplicationHandler
{
public:
  void OnDialogAction(const std::uint16_t& dialog, const std::uint16_t& control) override
  {
    dialogActions.emplace_back(dialog, control);
    if (mReact) {
      mReact();
    }
  }
  void OnMenuAction(const std::uint16_t& menu, const std::uint16_t& item) override
  {
    menuActions.emplace_back(menu, item);
  }

  std::vector<std::pair<std::uint16_t, std::uint16_t>> dialogActions;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> menuActions;
  // What the handler does on a dialog's report.
  std::function<void()> mReact;
};

SDL_Event ButtonEvent(Uint32 type, Uint8 button)
{
  SDL_Event event{};
  event.type = type;
  event.button.windowID = SDL_GetWindowID(mqImplementation::ApplicationWindow());
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = button;
  return event;
}

void Push(SDL_Event event)
{
  SDL_PushEvent(&event);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
{
  SDL_Event event{};
  event.type = type;
  event.key.windowID = SDL_GetWindowID(mqImplementation::ApplicationWindow());
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = modifiers;
  return event;
}

void PushText(const char* typed)
{
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(mqImplementation::ApplicationWindow());
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", typed);
  Push(text);
}

void PushWheel(Sint32 y)
{
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = SDL_GetWindowID(mqImplementation::ApplicationWindow());
  wheel.wheel.y = y;
  Push(wheel);
}

using Reports = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// The overlay's latest frame drawn over a red picture.
void DrawOverlayOverRed()
{
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mqImplementation::DrawDeveloperOverlay();
}

// A pixel of the picture, y growing downwards.
std::array<unsigned char, 4> ReadPixel(int x, int y)
{
  std::array<unsigned char, 4> rgba{};
  glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

class DeveloperPanelsTest : public TestSupport::InputFixture
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("debug_log.txt", false);
    mHandler.mWanted.width = kWidth;
    mHandler.mWanted.height = kHeight;
  }

  void TearDown() override
  {
    mApplication.Close();
    mqImplementation::RemoveDialog(kDialog);
    mqImplementation::RemoveMenu(kMenu);
    mqImplementation::RemoveMenu(kMenu + 1);
    mqImplementation::RemoveStatus(kStatus);
    Moonquill::Core::CloseLog();
    TestSupport::InputFixture::TearDown();
  }

  // Opens the window and keeps the GL driver loaded after it closes, so
  // that the leak checker can still name the driver's own allocations.
  void Open()
  {
    mApplication.Open();
    TestSupport::PinLoadedModules();
  }

  // Each step runs in the update of its own pass; the window closes after
  // the last.
  void Run(std::vector<std::function<void()>> steps)
  {
    mHandler.mEachPass = [this, steps](int pass) {
      const auto index = static_cast<std::size_t>(pass - 1);
      if (index < steps.size()) {
        steps[index]();
      }
      else {
        mApplication.Close();
      }
    };
    mApplication.Run();
  }

  // The pointer moves, is stored by the next pass, then the button goes
  // down and, a pass later, up; the steps end once the frame after the
  // release has been built. The pointer is put in place on every step,
  // as the display's other windows may move it too.
  static void AddClick(std::vector<std::function<void()>>& steps, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
  {
    const std::vector<Uint32> events = {0, 0, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, 0};
    for (Uint32 type : events) {
      steps.push_back([x, y, type, button] {
        Input::SetMousePosition(x, y);
        if (type != 0) {
          Push(ButtonEvent(type, button));
        }
      });
    }
  }

  // The key goes down in one pass and up in the next, as a user types; the
  // steps end once the frame after the release has been built.
  static void AddKey(std::vector<std::function<void()>>& steps, SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
  {
    steps.push_back([key, modifiers] { Push(KeyEvent(SDL_KEYDOWN, key, modifiers)); });
    steps.push_back([key, modifiers] { Push(KeyEvent(SDL_KEYUP, key, modifiers)); });
    steps.push_back([] {});
  }

  // Opens a dialog of a text field, a checkbox and a button, one per row,
  // with a label and a disabled button below them, which the keyboard
  // passes over; the steps begin with a click into the field.
  std::vector<std::function<void()>> OpenKeyboardDialogAtItsField()
  {
    mDialog.AddTextControl(1, "old", 0);
    mDialog.AddCheckboxControl(2, "Sound", false, 0);
    mDialog.AddButtonControl(3, "Go", 0);
    mDialog.AddLabelControl(4, "Speed", 0);
    mDialog.AddButtonControl(5, "Off", 0);
    mDialog.SetEnabled(5, false);
    Open();
    mApplication.OpenDialog(mDialog);
    const std::array<int, 2> origin = DialogOrigin(false);
    std::vector<std::function<void()>> steps;
    AddClick(steps, origin[0] + 14 + 40, origin[1] + 10 + 12);
    return steps;
  }

  // The top-left corner of an open dialog's area with the default five
  // visible rows in one column.
  static std::array<int, 2> DialogOrigin(bool scrolls)
  {
    const int width = 308 + (scrolls ? kScrollbar : 0);
    return {(kWidth - width) / 2, (kHeight - (195 + kTitleBar)) / 2 + kTitleBar};
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
  PanelHandler mHandler;
  RealtimeApplication mApplication{mHandler};
  ApplicationDialog mDialog{kDialog};
};

TEST_F(DeveloperPanelsTest, NothingRunsUntilAPanelOpensAndNothingAfterTheLastCloses)
{
  mDialog.AddLabelControl(1, "Speed", 0);
  Open();
  EXPECT_FALSE(mqImplementation::IsDeveloperOverlayRunning());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(mqImplementation::HandleDialogMessage(key));
  mApplication.OpenDialog(mDialog);
  EXPECT_TRUE(mqImplementation::IsDeveloperOverlayRunning());
  mApplication.OpenDialog(mDialog);
  mApplication.CloseDialog(mDialog);
  EXPECT_FALSE(mqImplementation::IsDeveloperOverlayRunning());
  mApplication.CloseDialog(mDialog);
  ApplicationDialog missing(kDialog + 1);
  mApplication.OpenDialog(missing);
  EXPECT_FALSE(mqImplementation::IsDeveloperOverlayRunning());
  mApplication.Close();
  mApplication.OpenDialog(mDialog);
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
                                    "mqExternalError: OpenDialog can't open existing dialog: 60",
                                    "mqInternalError: CloseDialog found dialog did not exist: 60",
                                    "mqInternalError: Dialog not found for identifier: 61",
                                    "mqInternalError: OpenDialog cannot be called without a valid, running application.",
                                }));
}

TEST_F(DeveloperPanelsTest, CheckboxClickStoresTheOppositeStateAndReportsOnce)
{
  mDialog.AddCheckboxControl(1, "Sound", true, 0);
  Open();
  mApplication.OpenDialog(mDialog);
  const std::array<int, 2> origin = DialogOrigin(false);
  std::vector<std::function<void()>> steps;
  AddClick(steps, origin[0] + 14 + 6, origin[1] + 10 + 6);
  Run(steps);
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1)->value, "0Sound");
  EXPECT_EQ(mHandler.dialogActions, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{kDialog, 1}}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(DeveloperPanelsTest, DropdownStoresTheChosenOptionWhenItsListCloses)
{
  mDialog.AddDropdownControl(1, {"red", "green", "blue"}, 0);
  Open();
  mApplication.OpenDialog(mDialog);
  const std::array<int, 2> origin = DialogOrigin(false);
  const int left = origin[0] + 14;
  const int top = origin[1] + 10;
  std::vector<std::function<void()>> steps;
  AddClick(steps, left + 20, top + 12);
  steps.push_back([this] { EXPECT_TRUE(mHandler.dialogActions.empty()); });
  // The list opens below the field, one option every 17 pixels.
  AddClick(steps, left + 20, top + 25 + 2 * 17 + 8);
  steps.push_back([] {});
  Run(steps);
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1)->value, "2:red:green:blue");
  EXPECT_EQ(mHandler.dialogActions, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{kDialog, 1}}));
}

TEST_F(DeveloperPanelsTest, TypedTextIsStoredOnLeavingTheFieldWithOneReport)
{
  mDialog.AddTextControl(1, "old", 0);
  Open();
  mApplication.OpenDialog(mDialog);
  const std::array<int, 2> origin = DialogOrigin(false);
  std::vector<std::function<void()>> steps;
  AddClick(steps, origin[0] + 14 + 40, origin[1] + 10 + 12);
  steps.push_back([this] {
    EXPECT_TRUE(mHandler.dialogActions.empty());
    PushText("42.5");
  });
  steps.push_back([] {});
  // Leaving: a click on the dialog's empty area below the field.
  AddClick(steps, origin[0] + 100, origin[1] + 150);
  Run(steps);
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1)->value, "42.5");
  EXPECT_EQ(mDialog.GetValueAsFloat(1), 42.5f);
  EXPECT_EQ(mHandler.dialogActions, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{kDialog, 1}}));
}

TEST_F(DeveloperPanelsTest, TabMovesTheFocusBetweenControlsAndSpaceOrEnterActivatesIt)
{
  std::vector<std::function<void()>> steps = OpenKeyboardDialogAtItsField();
  AddKey(steps, SDLK_TAB);
  AddKey(steps, SDLK_SPACE);
  steps.push_back([] { EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 2)->value, "1Sound"); });
  AddKey(steps, SDLK_TAB);
  AddKey(steps, SDLK_SPACE);
  AddKey(steps, SDLK_TAB, KMOD_LSHIFT);
  AddKey(steps, SDLK_RETURN);
  // From the button past the label and the disabled button, round to the
  // field, which takes typing again.
  AddKey(steps, SDLK_TAB);
  AddKey(steps, SDLK_TAB);
  steps.push_back([] { PushText("9"); });
  AddKey(steps, SDLK_TAB);
  Run(steps);
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1)->value, "9");
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 2)->value, "0Sound");
  EXPECT_EQ(mHandler.dialogActions, (Reports{{kDialog, 1}, {kDialog, 2}, {kDialog, 3}, {kDialog, 2}, {kDialog, 1}}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Enter ends the editing of a text field as leaving it does, and the
// keyboard goes on from the field: Tab to the next control, Enter again
// into the field.
TEST_F(DeveloperPanelsTest, EnterInATextFieldStoresItsTextAndTheKeyboardGoesOnFromIt)
{
  std::vector<std::function<void()>> steps = OpenKeyboardDialogAtItsField();
  steps.push_back([] { PushText("42.5"); });
  AddKey(steps, SDLK_RETURN);
  steps.push_back([this] {
    EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1)->value, "42.5");
    EXPECT_EQ(mHandler.dialogActions, (Reports{{kDialog, 1}}));
  });
  AddKey(steps, SDLK_TAB);
  AddKey(steps, SDLK_SPACE);
  AddKey(steps, SDLK_TAB, KMOD_LSHIFT);
  steps.push_back([] { PushText("7"); });
  AddKey(steps, SDLK_RETURN);
  AddKey(steps, SDLK_RETURN);
  steps.push_back([] { PushText("8"); });
  AddKey(steps, SDLK_RETURN);
  Run(steps);
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1)->value, "8");
  EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 2)->value, "1Sound");
  EXPECT_EQ(mHandler.dialogActions, (Reports{{kDialog, 1}, {kDialog, 2}, {kDialog, 1}, {kDialog, 1}}));
}

// Space and an arrow pressed after each way the focus can go: the game
// hears them unless the last click went into the dialog.
TEST_F(DeveloperPanelsTest, GameKeysReachTheGameUnlessTheLastClickWentIntoADialog)
{
  mDialog.AddButtonControl(1, "Go", 0);
  ApplicationMenu menu(kMenu);
  menu.AddMenuItem(1, "File", 0xFFFF, true, false, true);
  menu.AddMenuItem(10, "Open", 1, true, false, true);
  Open();
  mApplication.SetWindowMenu(menu);
  mApplication.OpenDialog(mDialog);
  const std::array<int, 2> origin = DialogOrigin(false);
  const std::array<int, 2> dialogBody = {origin[0] + 100, origin[1] + 150};
  struct FocusCase
  {
    const char* name;
    std::vector<std::array<int, 2>> clicks;
    bool gameHears;
  };
  const std::vector<FocusCase> cases = {
      {"dialog only opened", {}, true},
      {"dialog clicked, then the game", {dialogBody, {20, kHeight - 20}}, true},
      {"dialog clicked, then a menu item chosen", {dialogBody, {15, 9}, {30, kTitleBar + 8 + 6}}, true},
      {"dialog clicked", {dialogBody}, false},
  };
  std::vector<std::string> heard;
  std::vector<std::string> expected;
  std::vector<std::function<void()>> steps;
  for (const FocusCase& focusCase : cases) {
    for (const std::array<int, 2>& click : focusCase.clicks) {
      AddClick(steps, click[0], click[1]);
    }
    steps.push_back([] {
      Push(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
      Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    });
    steps.push_back([&heard, focusCase] {
      const bool gameHeard = Input::IsKeyDown(KeySpace) && Input::IsKeyDown(KeyLeft);
      heard.push_back(std::string(focusCase.name) + (gameHeard ? ": heard" : ": not heard"));
      Push(KeyEvent(SDL_KEYUP, SDLK_SPACE));
      Push(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    });
    steps.push_back([] {});
    expected.push_back(std::string(focusCase.name) + (focusCase.gameHears ? ": heard" : ": not heard"));
  }
  // A key held in the game and let go after a click into a dialog is let
  // go in the game too, or it would stay down there.
  bool releasedInTheGame = false;
  AddClick(steps, 20, kHeight - 20);
  steps.push_back([] { Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT)); });
  AddClick(steps, dialogBody[0], dialogBody[1]);
  steps.push_back([] { Push(KeyEvent(SDL_KEYUP, SDLK_LEFT)); });
  steps.push_back([&releasedInTheGame] { releasedInTheGame = !Input::IsKeyDown(KeyLeft); });
  Run(steps);
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(releasedInTheGame);
  EXPECT_EQ(mHandler.menuActions, (Reports{{0, 10}}));
  EXPECT_TRUE(mHandler.dialogActions.empty());
}

// Every control of a dialog larger than the window is reached: the panel
// is held inside the window and its body scrolls.
TEST_F(DeveloperPanelsTest, ADialogTallerThanTheWindowStaysInsideAndScrollsToEveryRow)
{
  mDialog.SetDialogArea(0, 20, false);
  for (std::uint16_t control = 1; control <= 20; ++control) {
    mDialog.AddButtonControl(control, "Row " + std::to_string(control), 0);
  }
  Open();
  mApplication.OpenDialog(mDialog);
  // The whole height of the window, title bar at the top.
  const int x = (kWidth - (308 + kScrollbar)) / 2 + 14 + 100;
  std::vector<std::function<void()>> steps;
  AddClick(steps, x, kTitleBar + 10 + 12);
  steps.push_back([x] { Input::SetMousePosition(x, kHeight / 2); });
  steps.push_back([] { PushWheel(-40); });
  steps.push_back([] {});
  // Scrolled to the end, the last row ends 20 pixels above the window's
  // bottom edge.
  AddClick(steps, x, kHeight - 20 - 12);
  Run(steps);
  EXPECT_EQ(mHandler.dialogActions, (Reports{{kDialog, 1}, {kDialog, 20}}));
}

TEST_F(DeveloperPanelsTest, ADialogWiderThanTheWindowStaysInsideAndScrollsToEveryColumn)
{
  mDialog.SetDialogArea(3, 3, false);
  mDialog.AddButtonControl(1, "Near", 0);
  mDialog.AddButtonControl(2, "Far", 3);
  Open();
  mApplication.OpenDialog(mDialog);
  // The window's width, 3 rows high; its horizontal scroll bar along the
  // bottom takes a click at its right end to the end: 1190 - 640 pixels.
  const int top = (kHeight - (125 + kTitleBar)) / 2;
  std::vector<std::function<void()>> steps;
  AddClick(steps, kWidth - 4, top + kTitleBar + 125 - kScrollbar / 2);
  AddClick(steps, 3 * 294 + 14 - (1190 - kWidth) + 40, top + kTitleBar + 10 + 12);
  Run(steps);
  EXPECT_EQ(mHandler.dialogActions, (Reports{{kDialog, 2}}));
}

TEST_F(DeveloperPanelsTest, ADialogDraggedPastTheWindowsCornerStaysInside)
{
  mDialog.AddCheckboxControl(1, "Sound", true, 0);
  Open();
  mApplication.OpenDialog(mDialog);
  const std::array<int, 2> origin = DialogOrigin(false);
  const std::array<int, 2> grip = {origin[0] + 100, origin[1] - kTitleBar / 2};
  std::vector<std::function<void()>> steps;
  steps.push_back([grip] { Input::SetMousePosition(grip[0], grip[1]); });
  steps.push_back([grip] { Input::SetMousePosition(grip[0], grip[1]); });
  steps.push_back([grip] {
    Input::SetMousePosition(grip[0], grip[1]);
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
  });
  // Dragged by its title bar 100 pixels from its left edge towards the
  // window's top-left corner: the panel stops at the corner.
  for (int pass = 0; pass < 3; ++pass) {
    steps.push_back([] { Input::SetMousePosition(20, 2); });
  }
  steps.push_back([] {
    Input::SetMousePosition(20, 2);
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
  });
  AddClick(steps, 14 + 6, kTitleBar + 10 + 6);
  Run(steps);
  EXPECT_EQ(mHandler.dialogActions, (Reports{{kDialog, 1}}));
}

TEST_F(DeveloperPanelsTest, SixRowsScrollExactlyOneRow)
{
  for (std::uint16_t control = 1; control <= 6; ++control) {
    mDialog.AddButtonControl(control, "Row " + std::to_string(control), 0);
  }
  Open();
  mApplication.OpenDialog(mDialog);
  const std::array<int, 2> origin = DialogOrigin(true);
  const int x = origin[0] + 14 + 100;
  std::vector<std::function<void()>> steps;
  steps.push_back([x, origin] { Input::SetMousePosition(x, origin[1] + 50); });
  steps.push_back([] {});
  steps.push_back([] { PushWheel(-20); });
  steps.push_back([] {});
  // Scrolled by 35, the sixth row spans 150 to 175 below the area's top:
  // its first and last pixel rows take a click, the rows beside them not
  // (one pixel more or less of scrolling would move one of the four).
  AddClick(steps, x, origin[1] + 149);
  AddClick(steps, x, origin[1] + 150);
  AddClick(steps, x, origin[1] + 174);
  AddClick(steps, x, origin[1] + 175);
  Run(steps);
  EXPECT_EQ(mHandler.dialogActions,
            (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{kDialog, 6}, {kDialog, 6}}));
}

TEST_F(DeveloperPanelsTest, MenuChoicesReportOnceWithMenuZero)
{
  ApplicationMenu menu(kMenu);
  menu.AddMenuItem(1, "File", 0xFFFF, true, false, true);
  menu.AddMenuItem(10, "Open", 1, true, false, true);
  menu.AddMenuItem(11, "", 1, true, false, true);
  menu.AddMenuItem(12, "Quit", 1, true, false, true);
  Open();
  mApplication.SetWindowMenu(menu);
  ApplicationMenu context(kMenu + 1);
  context.AddMenuItem(10, "Open", 0xFFFF, true, false, true);
  context.AddMenuItem(20, "Other", 0xFFFF, true, false, true);
  mApplication.SetContextMenu(context);
  std::vector<std::function<void()>> steps;
  AddClick(steps, 15, 9);
  AddClick(steps, 30, kTitleBar + 8 + 6);
  // Below "Open", the separator, then "Quit".
  AddClick(steps, 15, 9);
  AddClick(steps, 30, kTitleBar + 8 + 17 + 5 + 6);
  AddClick(steps, 400, 300, SDL_BUTTON_RIGHT);
  AddClick(steps, 400 + 20, 300 + 8 + 6);
  Run(steps);
  // "Open" is in the menu bar and in the right-click menu: each choice
  // reports it once.
  EXPECT_EQ(mHandler.menuActions, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0, 10}, {0, 12}, {0, 10}}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// A menu whose items are all invisible shows nothing: neither a bar over
// the top of the game nor a pop-up where the game was right-clicked.
TEST_F(DeveloperPanelsTest, AMenuWithNothingVisibleDrawsNothing)
{
  ApplicationMenu menu(kMenu);
  menu.AddMenuItem(1, "File", 0xFFFF, true, false, false);
  menu.AddMenuItem(10, "Open", 1, true, false, true);
  Open();
  mApplication.SetWindowMenu(menu);
  mApplication.SetContextMenu(menu);
  std::vector<std::function<void()>> steps;
  AddClick(steps, 400, 300, SDL_BUTTON_RIGHT);
  std::vector<std::array<unsigned char, 4>> drawn;
  steps.push_back([&drawn] {
    DrawOverlayOverRed();
    drawn = {ReadPixel(kWidth / 2, 0), ReadPixel(kWidth / 2, kTitleBar - 1), ReadPixel(400 + 4, 300 + 4)};
  });
  Run(steps);
  const std::array<unsigned char, 4> red = {255, 0, 0, 255};
  EXPECT_EQ(drawn, (std::vector<std::array<unsigned char, 4>>{red, red, red}));
  EXPECT_TRUE(mHandler.menuActions.empty());
}

TEST_F(DeveloperPanelsTest, HandlerMayCloseTheDialogOrTheWindowFromAReport)
{
  mDialog.AddCheckboxControl(1, "Sound", true, 0);
  mDialog.AddButtonControl(2, "Quit", 0);
  Open();
  mApplication.OpenDialog(mDialog);
  mHandler.mReact = [this] {
    if (mHandler.dialogActions.size() == 1) {
      mApplication.CloseDialog(mDialog);
      mApplication.OpenDialog(mDialog);
    }
    else {
      mApplication.Close();
    }
  };
  const std::array<int, 2> origin = DialogOrigin(false);
  std::vector<std::function<void()>> steps;
  AddClick(steps, origin[0] + 14 + 6, origin[1] + 10 + 6);
  AddClick(steps, origin[0] + 14 + 100, origin[1] + 45 + 12);
  Run(steps);
  EXPECT_FALSE(mApplication.IsWindowOpen());
  EXPECT_FALSE(mqImplementation::IsDeveloperOverlayRunning());
  EXPECT_EQ(mHandler.dialogActions, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{kDialog, 1}, {kDialog, 2}}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(DeveloperPanelsTest, GameKeysReachTheInputStateWhileADialogIsOpen)
{
  mDialog.AddTextControl(1, "x", 0);
  Open();
  mApplication.OpenDialog(mDialog);
  bool seen = false;
  Run({[] {
         SDL_Event key{};
         key.type = SDL_KEYDOWN;
         key.key.windowID = SDL_GetWindowID(mqImplementation::ApplicationWindow());
         key.key.state = SDL_PRESSED;
         key.key.keysym.sym = SDLK_a;
         key.key.keysym.scancode = SDL_SCANCODE_A;
         Push(key);
       },
       [&seen] { seen = Input::IsKeyDown(KeyA); }});
  EXPECT_TRUE(seen);
}

TEST_F(DeveloperPanelsTest, OversizedPanelsAndBadStatusPlacementsDrawWithoutFault)
{
  mDialog.SetDialogArea(5, 40, false);
  mDialog.AddTextControl(1, std::string(10000, 'w'), 0);
  ApplicationStatus status(kStatus);
  status.AddStatusItem(1, "one", 0);
  status.AddStatusItem(2, "two", 127);
  status.AddStatusItem(3, "three", -1);
  mErrors.Clear();
  Open();
  mApplication.OpenDialog(mDialog);
  mApplication.SetWindowStatusBar(status);
  std::vector<std::function<void()>> steps;
  AddClick(steps, kWidth / 2, kHeight / 2);
  Run(steps);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// What the overlay draws over a red picture, read back: the status bar's
// dark strip along the bottom, the dialog's blue title bar, red elsewhere.
void ExpectPanelsDrawn()
{
  DrawOverlayOverRed();
  const std::array<unsigned char, 4> bar = ReadPixel(kWidth - 5, kHeight - 3);
  EXPECT_LT(bar[0], 80) << int(bar[0]);
  const std::array<int, 2> origin = {(kWidth - 308) / 2, (kHeight - 214) / 2};
  const std::array<unsigned char, 4> title = ReadPixel(origin[0] + 250, origin[1] + 5);
  EXPECT_GT(title[2], title[0]) << int(title[0]) << "," << int(title[2]);
  const std::array<unsigned char, 4> outside = ReadPixel(5, 5);
  EXPECT_EQ(outside[0], 255);
  EXPECT_EQ(outside[1], 0);
}

void ExpectDrawnOnContextPath(const char* glOverride, const char* glesOverride)
{
  if (glOverride != nullptr) {
    setenv("MESA_GL_VERSION_OVERRIDE", glOverride, 1);
    setenv("MESA_GLES_VERSION_OVERRIDE", glesOverride, 1);
  }
  TestSupport::TemporaryDirectory folder;
  Moonquill::Core::OpenLog("debug_log.txt", false);
  PanelHandler handler;
  handler.mWanted.width = kWidth;
  handler.mWanted.height = kHeight;
  RealtimeApplication application(handler);
  ApplicationDialog dialog(kDialog);
  dialog.AddButtonControl(1, "Go", 0);
  ApplicationStatus status(kStatus);
  status.AddStatusItem(1, "ready", 0);
  application.Open();
  TestSupport::PinLoadedModules();
  application.OpenDialog(dialog);
  application.SetWindowStatusBar(status);
  handler.mEachPass = [&](int pass) {
    if (pass == 3) {
      ExpectPanelsDrawn();
      WindowProperties changed = handler.mWanted;
      application.SetWindowProperties(changed);
    }
    if (pass == 6) {
      ExpectPanelsDrawn();
      application.Close();
    }
  };
  application.Run();
  mqImplementation::RemoveDialog(kDialog);
  mqImplementation::RemoveStatus(kStatus);
  Moonquill::Core::CloseLog();
}

TEST(DeveloperPanelsDrawing, DrawnOnTheCoreContextAndAfterTheContextIsMadeAgain)
{
  ExpectDrawnOnContextPath(nullptr, nullptr);
}

TEST(DeveloperPanelsDrawing, DrawnOnTheESContext)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  ExpectDrawnOnContextPath("3.1", "2.0");
}

TEST(DeveloperPanelsDrawing, DrawnOnTheLegacyContext)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  ExpectDrawnOnContextPath("2.1", "1.1");
}

}  // namespace

// The developer overlay's ImGui context, its input and its frame.
//
// [SECTION] Context
// [SECTION] Input
// [SECTION] Frame

#include "moonquill/application/implementation/linux/developer_overlay.h"

#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/application/input.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <array>

namespace {

// [SECTION] Context

constexpr int kMouseButtons = 3;
// A pass that took no measurable time still advances ImGui's clock: its
// asserts stop the program on a frame time of 0.
constexpr float kShortestFrameTime = 1.0f / 1000.0f;

struct OverlayState
{
  ImGuiContext* context = nullptr;
  bool buildingFrame = false;
  bool frameBuilt = false;
  Uint64 lastFrameCounter = 0;
  // Held buttons, and buttons pressed since the last frame: a click whose
  // press and release arrive in one pass still counts as a click.
  std::array<bool, kMouseButtons> buttonDown{};
  std::array<bool, kMouseButtons> buttonPressed{};
};

OverlayState& State()
{
  static OverlayState state;
  return state;
}

bool HasPanels()
{
  return mqImplementation::HasOpenDialogs() || mqImplementation::HasAttachedMenus() ||
         mqImplementation::HasStatusBars();
}

// ImGui's navigation and editing keys by SDL scan code. Tab is left out:
// ImGui's own Tab visits text fields only, and the dialogs move the focus
// with it themselves.
void MapKeys(ImGuiIO& io)
{
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
  io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
  io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
  io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
  io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

// [SECTION] Input

int ButtonIndex(Uint8 button)
{
  switch (button) {
  case SDL_BUTTON_LEFT:
    return 0;
  case SDL_BUTTON_RIGHT:
    return 1;
  case SDL_BUTTON_MIDDLE:
    return 2;
  default:
    return -1;
  }
}

bool TakeMouseButton(const SDL_MouseButtonEvent& event, bool down)
{
  OverlayState& state = State();
  const int index = ButtonIndex(event.button);
  if (index < 0) {
    return false;
  }
  state.buttonDown[index] = down;
  state.buttonPressed[index] = state.buttonPressed[index] || down;
  if (down) {
    mqImplementation::MoveKeyboardOnPress();
  }
  const bool wanted = ImGui::GetIO().WantCaptureMouse;
  // The right-click menu opens where the game window kept the click, as a
  // native one opens on the button's release.
  if (!down && !wanted && event.button == SDL_BUTTON_RIGHT) {
    mqImplementation::RequestContextMenu();
  }
  return wanted;
}

// The keys are the game's unless the last click went into a dialog, as a
// native window has them while it has the focus. ImGui learns of the
// game's releases too, and the game of every release, so that no key stays
// down in either when the keys change hands while it is held.
bool TakeKey(const SDL_KeyboardEvent& event, bool down)
{
  const bool dialogsHaveKeyboard = mqImplementation::DialogsHaveKeyboard();
  if (down && !dialogsHaveKeyboard) {
    return false;
  }
  ImGuiIO& io = ImGui::GetIO();
  const int scancode = event.keysym.scancode;
  if (scancode >= 0 && scancode < IM_ARRAYSIZE(io.KeysDown)) {
    io.KeysDown[scancode] = down;
  }
  io.KeyShift = (event.keysym.mod & KMOD_SHIFT) != 0;
  io.KeyCtrl = (event.keysym.mod & KMOD_CTRL) != 0;
  io.KeyAlt = (event.keysym.mod & KMOD_ALT) != 0;
  io.KeySuper = (event.keysym.mod & KMOD_GUI) != 0;
  return down && dialogsHaveKeyboard && io.WantCaptureKeyboard;
}

bool TakeText(const SDL_TextInputEvent& event)
{
  ImGuiIO& io = ImGui::GetIO();
  if (!io.WantTextInput) {
    return false;
  }
  io.AddInputCharactersUTF8(event.text);
  return true;
}

bool TakeWheel(const SDL_MouseWheelEvent& event)
{
  ImGuiIO& io = ImGui::GetIO();
  io.MouseWheel += static_cast<float>(event.y);
  io.MouseWheelH += static_cast<float>(event.x);
  return io.WantCaptureMouse;
}

// [SECTION] Frame

float FrameTime()
{
  OverlayState& state = State();
  const Uint64 now = SDL_GetPerformanceCounter();
  float seconds = kShortestFrameTime;
  if (state.lastFrameCounter != 0 && now > state.lastFrameCounter) {
    seconds = static_cast<float>(static_cast<double>(now - state.lastFrameCounter) /
                                 static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  state.lastFrameCounter = now;
  return seconds > kShortestFrameTime ? seconds : kShortestFrameTime;
}

// The cursor comes from the position the run loop stored for this pass: the
// display server's pointer, wherever it is, also when the window is neither
// hovered nor focused.
void FeedFrameInput(ImGuiIO& io)
{
  OverlayState& state = State();
  io.DisplaySize = ImVec2(static_cast<float>(Moonquill::Graphics::ScreenWidth()),
                          static_cast<float>(Moonquill::Graphics::ScreenHeight()));
  io.DeltaTime = FrameTime();
  int x = 0;
  int y = 0;
  Moonquill::Application::Input::GetMousePosition(x, y);
  io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
  for (int button = 0; button < kMouseButtons; ++button) {
    io.MouseDown[button] = state.buttonDown[button] || state.buttonPressed[button];
    state.buttonPressed[button] = false;
  }
  // Enter presses the focused button or checkbox as Space does; ImGui's own
  // Enter only starts and ends the editing of a text field.
  if (io.KeysDown[SDL_SCANCODE_RETURN] || io.KeysDown[SDL_SCANCODE_KP_ENTER]) {
    io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
  }
}

}  // namespace

namespace mqImplementation {

OverlayContextScope::OverlayContextScope() :
  mPrevious(ImGui::GetCurrentContext())
{
  ImGui::SetCurrentContext(State().context);
}

OverlayContextScope::~OverlayContextScope()
{
  ImGui::SetCurrentContext(mPrevious);
}

void StartDeveloperOverlay()
{
  OverlayState& state = State();
  if (state.context != nullptr) {
    return;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  state.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(state.context);
  ImGuiIO& io = ImGui::GetIO();
  // The game's own ImGui keeps "imgui.ini"; the panels are placed by the
  // framework and leave no file behind.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // Keyboard navigation within the dialog that has the keys: the focus
  // shown on a control, Space pressing it.
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  MapKeys(io);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui::SetCurrentContext(previous);
}

void StopDeveloperOverlayWhenIdle()
{
  OverlayState& state = State();
  if (state.context == nullptr || state.buildingFrame || HasPanels()) {
    return;
  }
  ReleaseDeveloperOverlayGraphics();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(state.context);
  ImGui::SetCurrentContext(previous == state.context ? nullptr : previous);
  state = OverlayState{};
}

bool IsDeveloperOverlayRunning()
{
  return State().context != nullptr;
}

bool HandleDialogMessage(const SDL_Event& event)
{
  if (State().context == nullptr) {
    return false;
  }
  OverlayContextScope scope;
  switch (event.type) {
  case SDL_MOUSEBUTTONDOWN:
    return TakeMouseButton(event.button, true);
  case SDL_MOUSEBUTTONUP:
    return TakeMouseButton(event.button, false);
  case SDL_MOUSEWHEEL:
    return TakeWheel(event.wheel);
  case SDL_KEYDOWN:
    return TakeKey(event.key, true);
  case SDL_KEYUP:
    return TakeKey(event.key, false);
  case SDL_TEXTINPUT:
    return TakeText(event.text);
  default:
    return false;
  }
}

void BuildDeveloperOverlayFrame()
{
  OverlayState& state = State();
  if (state.context == nullptr) {
    return;
  }
  {
    OverlayContextScope scope;
    FeedFrameInput(ImGui::GetIO());
    state.buildingFrame = true;
    ImGui::NewFrame();
    BuildMenus();
    BuildStatusBar();
    BuildDialogWindows();
    ImGui::Render();
    state.buildingFrame = false;
    state.frameBuilt = true;
  }
  // A handler may have taken the last panel away while reacting to it.
  StopDeveloperOverlayWhenIdle();
}

void DrawDeveloperOverlay()
{
  OverlayState& state = State();
  if (state.context == nullptr || !state.frameBuilt || !mqiRendererInitialized) {
    return;
  }
  OverlayContextScope scope;
  if (const ImDrawData* drawData = ImGui::GetDrawData()) {
    RenderOverlayDrawData(*drawData);
  }
}

void CloseDeveloperOverlay()
{
  ForgetDialogWindows();
  ForgetMenus();
  ForgetStatusBars();
  StopDeveloperOverlayWhenIdle();
}

}  // namespace mqImplementation

// The one application window on SDL: opening and closing it with its OpenGL
// context and the renderer, the run loop, and the window events that feed
// the handler and the input state.
//
// [SECTION] Module state
// [SECTION] Window events
// [SECTION] Open, run, close

#include "moonquill/application/implementation/realtime_window.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/application/implementation/linux/developer_overlay.h"
#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/application/input.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/core/mq_defines.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Moonquill::Application::ApplicationHandlerInterface;
using Moonquill::Application::Key;
using Moonquill::Application::WindowProperties;

// [SECTION] Module state

constexpr const char* kWindowClassName = "MoonquillApplication";
constexpr const char* kInitialWindowTitle = "Moonquill Project";
// The video drivers that show a window to someone, in SDL's own order. Left
// to itself SDL falls back to its offscreen driver when there is no display,
// and the program would run in a window nobody can see or close.
constexpr const char* kDisplayVideoDrivers = "x11,wayland,KMSDRM";

struct WindowState
{
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ApplicationHandlerInterface* handler = nullptr;
  bool open = false;
  bool running = false;
};

WindowState& State()
{
  static WindowState state;
  return state;
}

// Kept apart from the window state, which a failed open resets: the program
// reads it after the open has returned.
std::string& OpenFailure()
{
  static std::string failure;
  return failure;
}

void ApplyScreenSize(std::int16_t width, std::int16_t height)
{
  mqImplementation::SetScreenSize(Moonquill::Core::RangedCast<Moonquill::Graphics::PixelSpace>(width),
                                  Moonquill::Core::RangedCast<Moonquill::Graphics::PixelSpace>(height));
}

// A context (and with it the renderer) exists only when one could be made;
// without one nothing may touch GL.
void CreateContextAndRenderer(const WindowProperties& properties)
{
  WindowState& state = State();
  state.context = mqImplementation::CreateOpenGLContext(state.window, properties);
  if (state.context != nullptr) {
    mqImplementation::Renderer::InitializeBasicRenderer();
  }
}

void DestroyContextAndRenderer()
{
  WindowState& state = State();
  if (state.context != nullptr) {
    mqImplementation::ReleaseDeveloperOverlayGraphics();
    mqImplementation::Renderer::CleanupBasicRenderer();
    mqImplementation::DeleteOpenGLContext(state.context);
    state.context = nullptr;
  }
}

// [SECTION] Window events

void HandleMouseButton(const SDL_MouseButtonEvent& event, bool down)
{
  Key key;
  switch (event.button) {
  case SDL_BUTTON_LEFT:
    key = Moonquill::Application::MouseLeft;
    break;
  case SDL_BUTTON_RIGHT:
    key = Moonquill::Application::MouseRight;
    break;
  case SDL_BUTTON_MIDDLE:
    key = Moonquill::Application::MouseMiddle;
    break;
  default:
    return;
  }
  // SDL captures the mouse while a button is held, so the release arrives
  // even outside the window and a button never stays down.
  if (down) {
    Moonquill::Application::Input::SetKeyDown(key);
  }
  else {
    Moonquill::Application::Input::SetKeyUp(key);
  }
}

void HandleKeyDown(const SDL_KeyboardEvent& event)
{
  // Auto-repeat changes nothing; keys held with Alt are system keys that
  // belong to the window manager, not to the game.
  if (event.repeat != 0 || (event.keysym.mod & KMOD_ALT) != 0) {
    return;
  }
  Key key;
  if (mqImplementation::FindMappedKey(event.keysym.sym, key)) {
    Moonquill::Application::Input::SetKeyDown(key);
  }
}

void HandleKeyUp(const SDL_KeyboardEvent& event)
{
  // A release always counts, also with Alt held: otherwise a key let go
  // while Alt is down would stay down.
  Key key;
  if (mqImplementation::FindMappedKey(event.keysym.sym, key)) {
    Moonquill::Application::Input::SetKeyUp(key);
  }
}

void HandleWindowEvent(const SDL_WindowEvent& event)
{
  WindowState& state = State();
  if (state.handler == nullptr) {
    return;
  }
  switch (event.event) {
  case SDL_WINDOWEVENT_CLOSE:
    mqImplementation::CloseRealtimeApplication(*state.handler);
    break;
  case SDL_WINDOWEVENT_FOCUS_GAINED:
    state.handler->OnBecomeActive();
    break;
  case SDL_WINDOWEVENT_FOCUS_LOST:
    state.handler->OnBecomeInactive();
    break;
  case SDL_WINDOWEVENT_EXPOSED:
    if (state.context != nullptr) {
      SDL_GL_SwapWindow(state.window);
    }
    break;
  default:
    break;
  }
}

void DispatchEvent(const SDL_Event& event)
{
  mq_error_if(State().handler == nullptr,
              "mqInternalError: Expected to have a valid ApplicationHandler at this moment.");
  switch (event.type) {
  case SDL_WINDOWEVENT:
    HandleWindowEvent(event.window);
    break;
  case SDL_KEYDOWN:
    HandleKeyDown(event.key);
    break;
  case SDL_KEYUP:
    HandleKeyUp(event.key);
    break;
  case SDL_MOUSEBUTTONDOWN:
    HandleMouseButton(event.button, true);
    break;
  case SDL_MOUSEBUTTONUP:
    HandleMouseButton(event.button, false);
    break;
  default:
    break;
  }
}

// The cursor in client pixels as of now. While the window has the pointer,
// its own pointer events tell where it is: the global query answers on X11
// from a cache that only raw pointer events refresh, and a pointer moved by
// another client (a remote desktop, a tool driving a virtual display) sends
// none. Once the pointer has left, only the global query knows where it went.
void StoreCursorPosition()
{
  SDL_Window* window = State().window;
  SDL_PumpEvents();
  int x = 0;
  int y = 0;
  if (SDL_GetMouseFocus() == window) {
    SDL_GetMouseState(&x, &y);
  }
  else {
    SDL_GetGlobalMouseState(&x, &y);
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
  }
  Moonquill::Application::Input::SetMouseState(x, y);
}

void DrainEvents()
{
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) {
    if (event.type == SDL_QUIT) {
      State().running = false;
    }
    if (!mqImplementation::HandleDialogMessage(event)) {
      DispatchEvent(event);
    }
  }
  // As a message pump delivers the panels' reports: after the events that
  // caused them, before the update.
  mqImplementation::BuildDeveloperOverlayFrame();
}

// A termination signal asks for what the close box asks for; the request
// stands until the next open, so it closes the window once.
void CloseOnTerminationSignal()
{
  const int signalNumber = mqImplementation::PendingTerminationSignal();
  WindowState& state = State();
  if (signalNumber == 0 || state.handler == nullptr) {
    return;
  }
  Moonquill::Core::Log("mqInfo: Received SIG%s, closing application window.\n", sigabbrev_np(signalNumber));
  mqImplementation::CloseRealtimeApplication(*state.handler);
}

void RunOnePass()
{
  Moonquill::Application::Input::UpdateInputState();
  StoreCursorPosition();
  DrainEvents();
  CloseOnTerminationSignal();
  WindowState& state = State();
  if (state.running) {
    state.handler->OnRealtimeUpdate();
    if (mqiRendererInitialized) {
      mqImplementation::DrawDeveloperOverlay();
      SDL_GL_SwapWindow(state.window);
    }
  }
}

// Process-wide SDL settings, made before the video system starts.
void ConfigurePlatform()
{
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClassName, 1);
  // Closing the window is the application's decision; SDL must not turn it
  // into a quit request of its own, nor turn signals into one.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A driver named in SDL_VIDEODRIVER still wins over this hint, offscreen
  // included, for whoever asks for it.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, kDisplayVideoDrivers);
}

bool StartVideo()
{
  ConfigurePlatform();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    OpenFailure() = std::string("The window could not open: there is no display to show it on (") + SDL_GetError() +
                    "). Start the program from a graphical desktop session, or set DISPLAY to a running X server "
                    "(WAYLAND_DISPLAY for a Wayland compositor).";
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: Could not start the video system: %s",
                                         SDL_GetError());
    return false;
  }
  return true;
}

bool CreateApplicationWindow(const WindowProperties& properties)
{
  WindowState& state = State();
  mqImplementation::SetPixelFormatAttributes();
  state.window = SDL_CreateWindow(kInitialWindowTitle, properties.windowX, properties.windowY, properties.width,
                                  properties.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (state.window == nullptr) {
    OpenFailure() = std::string("The window could not open: the display refused an OpenGL window (") +
                    SDL_GetError() + "). Check that an OpenGL driver for this display is installed.";
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError, Expected window handle to be valid. %s",
                                         SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

}  // namespace

namespace mqImplementation {

// [SECTION] Open, run, close

SDL_Window* ApplicationWindow()
{
  return State().window;
}

ApplicationHandlerInterface* ApplicationHandler()
{
  return State().handler;
}

void OpenRealtimeApplication(ApplicationHandlerInterface& handler)
{
  WindowState& state = State();
  mq_error_if(state.open, "mqExternalError: Moonquill currently supports only a single application at a time.");
  mq_error_if(state.handler != nullptr, "mqInternalError: Expected application handler to be null at this moment.");
  mq_error_if(state.running, "mqInternalError: Expected application not to be running at this moment.");
  if (state.window != nullptr) {
    // The open window stays as it is; a second one cannot exist.
    return;
  }

  state.open = true;
  state.handler = &handler;
  OpenFailure().clear();
  if (!StartVideo()) {
    state = WindowState{};
    return;
  }

  WindowProperties properties;
  handler.CollectWindowProperties(properties);
  if (properties.windowMode != Moonquill::Application::Windowed && properties.width == 0 && properties.height == 0) {
    const WindowProperties desktop = GetDesktopResolution();
    properties.width = desktop.width;
    properties.height = desktop.height;
    properties.windowX = 0;
    properties.windowY = 0;
  }
  ApplyScreenSize(properties.width, properties.height);

  if (!CreateApplicationWindow(properties)) {
    state = WindowState{};
    return;
  }
  ApplyDisplayMode(state.window, properties);
  ResizeClientArea(state.window, properties);
  CenterWindowOnScreen(state.window);
  BuildKeyMap();
  CreateContextAndRenderer(properties);
  handler.OnContextCreated();
  handler.OnWindowOpen();
  ArmTerminationSignals();
  SDL_ShowWindow(state.window);
}

void RunRealtimeApplication(ApplicationHandlerInterface& handler)
{
  WindowState& state = State();
  if (state.window == nullptr) {
    return;
  }
  mq_error_if(state.handler != &handler, "mqInternalError: applicationHandler changed from Open() to Run().");
  state.running = true;
  while (state.running) {
    RunOnePass();
  }
}

void CloseRealtimeApplication(ApplicationHandlerInterface& handler)
{
  WindowState& state = State();
  if (state.window == nullptr) {
    return;
  }
  mq_error_if(state.handler != &handler, "mqInternalError: applicationHandler changed from Open() to Close().");
  // The panels live in the window and go with it.
  mqImplementation::CloseDeveloperOverlay();
  handler.OnContextDestroyed();
  DestroyContextAndRenderer();
  // The window's own closing notice goes to the handler it was opened with,
  // while the window still exists: a report from the handler shows its
  // message box with the window as the parent.
  state.handler->OnWindowClose();
  SDL_DestroyWindow(state.window);
  state = WindowState{};
  // Drops every event still queued for the destroyed window, so a pass in
  // progress drains nothing more.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool IsRealtimeApplicationOpen(const ApplicationHandlerInterface& handler)
{
  const WindowState& state = State();
  return state.window != nullptr && state.handler == &handler;
}

std::string RealtimeApplicationOpenFailure()
{
  return OpenFailure();
}

void ChangeWindowProperties(const WindowProperties& properties)
{
  WindowState& state = State();
  mq_error_if(state.handler == nullptr,
              "mqInternalError: Expected to have a valid ApplicationHandler at this moment.");
  mq_error_if(state.window == nullptr, "mqInternalError, Expected window handle to be valid.");
  if (state.handler == nullptr || state.window == nullptr) {
    return;
  }

  state.handler->OnContextDestroyed();
  DestroyContextAndRenderer();

  // Grow or shrink about the window's centre.
  const auto dw = static_cast<std::int16_t>(properties.width - Moonquill::Graphics::ScreenWidth());
  const auto dh = static_cast<std::int16_t>(properties.height - Moonquill::Graphics::ScreenHeight());
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(state.window, &x, &y);
  SDL_SetWindowPosition(state.window, x - dw / 2, y - dh / 2);

  ApplyDisplayMode(state.window, properties);
  ApplyScreenSize(properties.width, properties.height);
  ResizeClientArea(state.window, properties);
  CreateContextAndRenderer(properties);
  state.handler->OnContextCreated();
}

void SetRealtimeWindowTitle(const std::string& title)
{
  if (State().window != nullptr) {
    SDL_SetWindowTitle(State().window, title.c_str());
  }
}

void StopRealtimeApplication()
{
  State().running = false;
}

}  // namespace mqImplementation

namespace Moonquill::Application::Input {

void SetMousePosition(int x, int y)
{
  if (SDL_Window* window = mqImplementation::ApplicationWindow()) {
    SDL_WarpMouseInWindow(window, x, y);
  }
}

}  // namespace Moonquill::Application::Input

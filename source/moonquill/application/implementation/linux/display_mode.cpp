// Window modes and display modes of the primary display. SDL picks the
// closest display mode when asked for one it does not have, so a full-screen
// switch looks for an exact match itself.

#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/application/implementation/realtime_window.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include <cstdint>

namespace {

using Moonquill::Application::WindowProperties;

constexpr int kPrimaryDisplay = 0;
constexpr int kBitsPerPixel = 32;
// The error numbers of a failed display change: the display offers no mode
// of that size, or the switch itself failed.
constexpr int kDisplayModeNotOffered = -2;
constexpr int kDisplayChangeFailed = -1;

// Bits per pixel as stored, so a 24-bit colour mode in 32-bit words reads 32.
int StoredBitsPerPixel(const SDL_DisplayMode& mode)
{
  return SDL_BYTESPERPIXEL(mode.format) * 8;
}

// Dots per inch of the primary display, 0 when the display does not say.
int LogicalPixels()
{
  float horizontal = 0.0f;
  if (SDL_GetDisplayDPI(kPrimaryDisplay, nullptr, &horizontal, nullptr) != 0) {
    return 0;
  }
  return static_cast<int>(horizontal);
}

WindowProperties ResolutionOf(const SDL_DisplayMode& mode)
{
  WindowProperties resolution;
  resolution.width = static_cast<std::int16_t>(mode.w);
  resolution.height = static_cast<std::int16_t>(mode.h);
  resolution.windowX = 0;
  resolution.windowY = 0;
  resolution.windowMode = Moonquill::Application::Windowed;
  resolution.vsync = false;
  return resolution;
}

int SwitchToFullscreen(SDL_Window* window, int width, int height)
{
  const int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
  for (int index = 0; index < count; ++index) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(kPrimaryDisplay, index, &mode) != 0) {
      continue;
    }
    if (mode.w == width && mode.h == height && StoredBitsPerPixel(mode) == kBitsPerPixel) {
      if (SDL_SetWindowDisplayMode(window, &mode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        return kDisplayChangeFailed;
      }
      return 0;
    }
  }
  return kDisplayModeNotOffered;
}

// Leaving full screen gives the display its desktop mode back.
int LeaveFullscreen(SDL_Window* window)
{
  return SDL_SetWindowFullscreen(window, 0) == 0 ? 0 : kDisplayChangeFailed;
}

bool ReportDisplayChange(int result)
{
  mq_error_if(result != 0, "mqInternalError: The display settings did not change successfully. Error: %d", result);
  return result == 0;
}

}  // namespace

namespace mqImplementation {

WindowProperties GetDesktopResolution()
{
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(kPrimaryDisplay, &mode) != 0) {
    return ResolutionOf(SDL_DisplayMode{});
  }
  Moonquill::Core::Log("Primary Resolution: %dx%d %dbpp %dhz logPx: %d\n", mode.w, mode.h, StoredBitsPerPixel(mode),
                       mode.refresh_rate, LogicalPixels());
  return ResolutionOf(mode);
}

std::vector<WindowProperties> GetSupportedResolutions()
{
  Moonquill::Core::Log("Supported Resolutions:\n");
  std::vector<WindowProperties> resolutions;
  SDL_DisplayMode mode;
  for (int index = 0; SDL_GetDisplayMode(kPrimaryDisplay, index, &mode) == 0; ++index) {
    resolutions.push_back(ResolutionOf(mode));
    Moonquill::Core::Log("\t%dx%d %dbpp %dhz logPx: %d\n", mode.w, mode.h, StoredBitsPerPixel(mode), mode.refresh_rate,
                         LogicalPixels());
  }
  return resolutions;
}

void ApplyDisplayMode(SDL_Window* window, const WindowProperties& properties)
{
  // Logs the display's mode as it is before the change. SDL itself keeps the
  // desktop mode to restore when full screen is left.
  GetDesktopResolution();

  const bool isFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (properties.windowMode != Moonquill::Application::Fullscreen && isFullscreen) {
    if (!ReportDisplayChange(LeaveFullscreen(window))) {
      return;
    }
  }

  if (properties.windowMode == Moonquill::Application::Windowed) {
    SDL_SetWindowBordered(window, SDL_TRUE);
  }
  else {
    if (properties.windowMode == Moonquill::Application::Fullscreen &&
        !ReportDisplayChange(SwitchToFullscreen(window, properties.width, properties.height))) {
      return;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, 0, 0);
  }
  SDL_ShowWindow(window);
}

void ResizeClientArea(SDL_Window* window, const WindowProperties& properties)
{
  // SDL sizes are client sizes already; the frame is the window manager's.
  SDL_SetWindowSize(window, properties.width, properties.height);
}

void CenterWindowOnScreen(SDL_Window* window)
{
  SDL_DisplayMode screen;
  if (SDL_GetCurrentDisplayMode(kPrimaryDisplay, &screen) != 0) {
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  // Without a window manager there is no frame and SDL reports an error.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  const int outerWidth = width + left + right;
  const int outerHeight = height + top + bottom;
  SDL_SetWindowPosition(window, (screen.w - outerWidth) / 2 + left, (screen.h - outerHeight) / 2 + top);
}

}  // namespace mqImplementation

#ifndef MOONQUILL_APPLICATION_WINDOW_PROPERTIES_H
#define MOONQUILL_APPLICATION_WINDOW_PROPERTIES_H

#include <cstdint>

namespace Moonquill::Application {

// How the application window is shown.
enum WindowMode : std::int32_t
{
  // A captioned window that cannot be resized or maximised.
  Windowed = 0,
  // A borderless window of the requested size at the top-left corner of the
  // screen; the display mode is left alone.
  FullscreenWindow = 1,
  // A borderless window, and the display switched to the requested size.
  Fullscreen = 2,
};

// The description of the window to open, copied by value. In the two
// full-screen modes a width and height of 0 x 0 stand for the size of the
// primary display, with the window at (0, 0).
struct WindowProperties
{
  // 1280 x 720 at (100, 100), windowed, vertical sync on.
  WindowProperties();

  // Windowed gives the defaults above; the full-screen modes give a size and
  // position of 0, that is the desktop size at (0, 0). Vertical sync on.
  explicit WindowProperties(WindowMode mode);

  std::int16_t width;    // client-area width in pixels
  std::int16_t height;   // client-area height in pixels
  std::int16_t windowX;  // left edge in screen pixels, used at creation
  std::int16_t windowY;  // top edge in screen pixels, used at creation
  WindowMode windowMode;
  bool vsync;  // vertical synchronisation of the buffer swap
};

}  // namespace Moonquill::Application

#endif

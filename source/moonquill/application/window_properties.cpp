/*
 * Builds window descriptions: windowed 1280 x 720 by default, or full-screen, where zero size and
 * position mean the display's.
 */
#include "moonquill/application/window_properties.h"

namespace Moonquill::Application {

WindowProperties::WindowProperties() :
  width(1280),
  height(720),
  windowX(100),
  windowY(100),
  windowMode(Windowed),
  vsync(true)
{
}

WindowProperties::WindowProperties(WindowMode mode) :
  WindowProperties()
{
  windowMode = mode;
  if (mode != Windowed) {
    width = 0;
    height = 0;
    windowX = 0;
    windowY = 0;
  }
}

}  // namespace Moonquill::Application

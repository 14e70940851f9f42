/*
 * Checks the size, position, mode and vsync flag a WindowProperties holds when built with no
 * argument and when built from each of the three window modes.
 */
#include "moonquill/application/window_properties.h"

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Application;

// Compares each checked field with the expected value and tags every failure with what, so a
// failing line in the multi-mode test names its case; vsync is expected on for every case.
void ExpectProperties(const WindowProperties& properties,
                      int width,
                      int height,
                      int x,
                      int y,
                      WindowMode mode,
                      const char* what)
{
  EXPECT_EQ(properties.width, width) << what;
  EXPECT_EQ(properties.height, height) << what;
  EXPECT_EQ(properties.windowX, x) << what;
  EXPECT_EQ(properties.windowY, y) << what;
  EXPECT_EQ(properties.windowMode, mode) << what;
  EXPECT_TRUE(properties.vsync) << what;
}

TEST(WindowProperties, DefaultIsA1280By720WindowAt100With100AndVerticalSync)
{
  ExpectProperties(WindowProperties(), 1280, 720, 100, 100, Windowed, "default");
}

TEST(WindowProperties, FullScreenModesAskForTheDesktopSizeAtTheOrigin)
{
  ExpectProperties(WindowProperties(Windowed), 1280, 720, 100, 100, Windowed, "windowed");
  ExpectProperties(WindowProperties(FullscreenWindow), 0, 0, 0, 0, FullscreenWindow, "full-screen window");
  ExpectProperties(WindowProperties(Fullscreen), 0, 0, 0, 0, Fullscreen, "full screen");
}

}  // namespace

#ifndef TESTS_SUPPORT_GL_CONTEXT_FIXTURE_H
#define TESTS_SUPPORT_GL_CONTEXT_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

struct SDL_Window;

namespace TestSupport {

using Rgba = std::array<std::uint8_t, 4>;

// A hidden window with an OpenGL 3.2 core context, made current for the test
// and destroyed after it. Runs on whatever X display DISPLAY names (make test
// starts a virtual one), rendered for real by Mesa.
class GLContextFixture : public ::testing::Test
{
protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;

  void SetUp() override;
  void TearDown() override;

  // The colour at (x, y) of the current read buffer, bottom-left origin.
  Rgba ReadPixel(int x, int y) const;

  SDL_Window* Window() const { return mWindow; }

private:
  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
};

}  // namespace TestSupport

#endif

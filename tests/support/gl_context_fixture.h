#ifndef TESTS_SUPPORT_GL_CONTEXT_FIXTURE_H
#define TESTS_SUPPORT_GL_CONTEXT_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

struct SDL_Window;

namespace TestSupport {

using Rgba = std::array<std::uint8_t, 4>;

// The kinds of OpenGL context the window code can end up with.
enum class ContextKind
{
  Core32,  // OpenGL 3.2 core profile (Mesa gives 4.5 core)
  ES20,    // OpenGL ES 2.0
  Legacy,  // the fixed-function fallback: Mesa refuses every versioned
           // context and a plain context is 2.1
};

// Keeps every module loaded so far (the GL driver among them) in memory
// until the process ends. Closing the display unloads the driver, and the
// leak checker at exit can then no longer name the library that a driver
// allocation came from, so its suppressions by library name miss it. Call
// it once a context exists.
void PinLoadedModules();

// Sets the Mesa overrides that force the given path for this process:
// MESA_GLES_VERSION_OVERRIDE=2.0 for ES 2.0 (Mesa gives ES 3.2 otherwise);
// MESA_GL_VERSION_OVERRIDE=2.1 and MESA_GLES_VERSION_OVERRIDE=1.1 for the
// legacy fallback; nothing for 3.2 core. Mesa reads them once, when the
// process makes its first context, so call this before that.
void ForceContextPath(ContextKind kind);

// A hidden window with an OpenGL context of the given kind (3.2 core by
// default), made current for the test and destroyed after it. Runs on
// whatever X display DISPLAY names (make test starts a virtual one),
// rendered for real by Mesa. Each test runs in its own process, so the ES
// and legacy kinds force their path before making the context and then
// check the version they got. Name their test files *_es_gl_test.cpp or
// *_legacy_gl_test.cpp so that they build into programs of their own.
class GLContextFixture : public ::testing::Test
{
protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;

  explicit GLContextFixture(ContextKind kind = ContextKind::Core32) : mKind(kind) {}

  void SetUp() override;
  void TearDown() override;

  // Loads GLEW's entry points on a plain desktop context before making an
  // ES context, as the window code does: on an ES context alone GLEW leaves
  // out what ES 2.0 has in its core but desktop GL only from 3.0
  // (framebuffers, mipmap generation), and it then also reports the debug
  // output extension. Call before SetUp.
  void PrimeOnDesktopContext() { mPrimeOnDesktopContext = true; }

  // Deletes the context and makes a new one of the same kind on the same
  // window, as the window code does when the context is lost: every GL
  // object of the old context is gone afterwards.
  void RecreateContext();

  // The colour at (x, y) of the current read buffer, bottom-left origin.
  Rgba ReadPixel(int x, int y) const;

  SDL_Window* Window() const { return mWindow; }
  ContextKind Kind() const { return mKind; }

private:
  void RequestContextAttributes() const;
  void MakeContext();
  void CheckContextVersion() const;

  ContextKind mKind;
  bool mPrimeOnDesktopContext = false;
  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
};

class ESContextFixture : public GLContextFixture
{
protected:
  ESContextFixture() : GLContextFixture(ContextKind::ES20) {}
};

class LegacyContextFixture : public GLContextFixture
{
protected:
  LegacyContextFixture() : GLContextFixture(ContextKind::Legacy) {}
};

}  // namespace TestSupport

#endif

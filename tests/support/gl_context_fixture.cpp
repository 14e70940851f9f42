/*
 * Gives each test a hidden SDL window with a current GL context of one kind, destroyed after the
 * test. SetUp sets the Mesa overrides, starts SDL video, requests the attributes, makes the window
 * and hands over to MakeContext. MakeContext optionally primes GLEW on a plain desktop context,
 * creates the real context, loads GLEW, clears errors, checks the version and pins modules.
 * RecreateContext and TearDown undo the context, and TearDown also undoes the window and SDL.
 */
#include "support/gl_context_fixture.h"

#include <GL/glew.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {

// Labels a kind for failure messages; "unknown" covers a value outside the enum.
const char* KindName(ContextKind kind)
{
  switch (kind) {
    case ContextKind::Core32: return "3.2 core";
    case ContextKind::ES20: return "ES 2.0";
    case ContextKind::Legacy: return "legacy";
  }
  return "unknown";
}

// Gives an empty string when glGetString returns null, so a version check fails with its message
// instead of building a string from null.
std::string GLString(GLenum name)
{
  const GLubyte* text = glGetString(name);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace

void PinLoadedModules()
{
  // RTLD_NOLOAD only reopens a module already loaded, and RTLD_NODELETE keeps it loaded once its
  // count drops. The main program's empty name is skipped, and returning 0 keeps the walk going.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

void ForceContextPath(ContextKind kind)
{
  switch (kind) {
    case ContextKind::Core32:
      break;
    case ContextKind::ES20:
      // Overwrite is 1, so a value already in the environment is replaced.
      setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
      break;
    case ContextKind::Legacy:
      setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
      setenv("MESA_GLES_VERSION_OVERRIDE", "1.1", 1);
      break;
  }
}

// Legacy asks for no version or profile, so SDL makes a plain context. The buffer sizes apply to
// every kind.
void GLContextFixture::RequestContextAttributes() const
{
  switch (mKind) {
    case ContextKind::Core32:
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      break;
    case ContextKind::ES20:
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      break;
    case ContextKind::Legacy:
      break;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void GLContextFixture::CheckContextVersion() const
{
  // Core32 takes whatever version it gets. rfind(prefix, 0) tests a prefix: "OpenGL ES 3.2 Mesa"
  // gives npos, not 0, and fails.
  const std::string version = GLString(GL_VERSION);
  switch (mKind) {
    case ContextKind::Core32:
      break;
    case ContextKind::ES20:
      ASSERT_EQ(version.rfind("OpenGL ES 2.0", 0), 0u)
          << "expected an ES 2.0 context, got \"" << version << "\": did another context come first?";
      break;
    case ContextKind::Legacy:
      ASSERT_EQ(version.rfind("2.1", 0), 0u)
          << "expected a 2.1 context, got \"" << version << "\": did another context come first?";
      break;
  }
}

void GLContextFixture::SetUp()
{
  // Runs before the first context, since Mesa reads the overrides only then.
  ForceContextPath(mKind);
  // A fatal assertion returns from SetUp and the test body is skipped; TearDown still runs.
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << "SDL_Init failed: " << SDL_GetError();
  RequestContextAttributes();

  mWindow = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(mWindow, nullptr) << "SDL_CreateWindow failed: " << SDL_GetError();
  MakeContext();
}

void GLContextFixture::MakeContext()
{
  SDL_GLContext primer = nullptr;
  // Profile mask 0 with version 2.1 asks for a desktop context. RequestContextAttributes then
  // restores the ES request that these calls overwrote.
  if (mKind == ContextKind::ES20 && mPrimeOnDesktopContext) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    primer = SDL_GL_CreateContext(mWindow);
    ASSERT_NE(primer, nullptr) << "SDL_GL_CreateContext (plain) failed: " << SDL_GetError();
    glewInit();
    RequestContextAttributes();
  }
  mContext = SDL_GL_CreateContext(mWindow);
  // The primer is deleted only after the ES context exists; SDL_GL_CreateContext has made the new
  // one current.
  if (primer != nullptr) {
    SDL_GL_DeleteContext(primer);
  }
  ASSERT_NE(mContext, nullptr) << "SDL_GL_CreateContext (" << KindName(mKind) << ") failed: " << SDL_GetError();
  ASSERT_EQ(SDL_GL_MakeCurrent(mWindow, mContext), 0) << SDL_GetError();

  const GLenum glewResult = glewInit();
  ASSERT_EQ(glewResult, static_cast<GLenum>(GLEW_OK)) << "glewInit failed: " << glewGetErrorString(glewResult);
  // glewInit on a core context leaves a stray GL_INVALID_ENUM behind.
  while (glGetError() != GL_NO_ERROR) {
  }
  CheckContextVersion();
  glViewport(0, 0, kWidth, kHeight);
  // Called after the context exists, so the driver it loaded is among the pinned modules.
  PinLoadedModules();
}

void GLContextFixture::RecreateContext()
{
  // Nothing stays current while the old context is deleted. MakeContext keeps the priming flag, so
  // a primed fixture primes again.
  SDL_GL_MakeCurrent(mWindow, nullptr);
  SDL_GL_DeleteContext(mContext);
  mContext = nullptr;
  MakeContext();
}

void GLContextFixture::TearDown()
{
  // The null checks cover a SetUp that stopped before the window or context existed.
  if (mContext != nullptr) {
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
  }
  if (mWindow != nullptr) {
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
  }
  SDL_Quit();
}

Rgba GLContextFixture::ReadPixel(int x, int y) const
{
  Rgba pixel{};
  // Alignment 1 writes rows without padding, so one RGBA pixel fills exactly the four bytes of
  // pixel.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

}  // namespace TestSupport

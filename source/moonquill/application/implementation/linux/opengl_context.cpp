// The OpenGL context of the application window. A plain context comes first
// (it loads the GL entry points), then versioned contexts are tried in a
// fixed order; the first that works replaces it, and when none works the
// plain one stays and the renderer runs its legacy path.

#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/core/string_conversion.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"

#include <GL/glew.h>

#include <cstdint>

namespace mqImplementation {

// One context attempt.
struct GLVersion
{
  enum Profile : std::int32_t
  {
    kCore = 0,
    kCompatible = 1,
    kES = 2,
  };

  std::int32_t profile;
  std::int32_t majorVersion;
  std::int32_t minorVersion;
};

}  // namespace mqImplementation

namespace {

using mqImplementation::GLVersion;

const GLVersion kContextAttempts[] = {
  {GLVersion::kCore, 3, 2},
  {GLVersion::kCompatible, 3, 2},
  {GLVersion::kES, 2, 0},
};

const char* ProfileName(std::int32_t profile)
{
  switch (profile) {
  case GLVersion::kCore:
    return "Core";
  case GLVersion::kCompatible:
    return "Compatible";
  case GLVersion::kES:
    return "ES";
  default:
    return "Unknown";
  }
}

int ProfileMask(const GLVersion& attempt)
{
  switch (attempt.profile) {
  case GLVersion::kCore:
    return SDL_GL_CONTEXT_PROFILE_CORE;
  case GLVersion::kCompatible:
    return SDL_GL_CONTEXT_PROFILE_COMPATIBILITY;
  default:
    mq_error_if(attempt.majorVersion != 2, "mqInternalError: This context is unsupported at the preset time.");
    return SDL_GL_CONTEXT_PROFILE_ES;
  }
}

void SetContextAttributes(int profileMask, int majorVersion, int minorVersion)
{
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profileMask);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minorVersion);
}

// Replaces current with a context of the attempt's version and profile and
// makes it current; on failure current stays current and false is returned.
bool TryCreateVersionedContext(const GLVersion& attempt, SDL_Window* window, SDL_GLContext& current)
{
  SetContextAttributes(ProfileMask(attempt), attempt.majorVersion, attempt.minorVersion);
  SDL_GLContext created = SDL_GL_CreateContext(window);
  if (created == nullptr) {
    SDL_GL_MakeCurrent(window, current);
    return false;
  }
  // SDL made the new context current already.
  SDL_GL_DeleteContext(current);
  current = created;
  Moonquill::Core::Log("mqApplication Info: Created an OpenGL %d.%d %s context.\n", attempt.majorVersion,
                       attempt.minorVersion, ProfileName(attempt.profile));
  return true;
}

// Loads the GL entry points for the current context. On an EGL context GLEW
// finds no GLX display although every function loaded, so that counts as
// success. GLEW's probing can leave a GL error behind; it is not ours.
GLenum LoadGLFunctions()
{
  glewExperimental = GL_FALSE;
  GLenum result = glewInit();
  if (result == GLEW_ERROR_NO_GLX_DISPLAY) {
    result = GLEW_OK;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  return result;
}

void ApplySwapInterval(bool vsync)
{
  // SDL answers -1 when the driver has no swap-interval control at all.
  const bool applied = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
  mq_error_if(!applied && !vsync, "mqInternalError: Could not set GL to be free from vertical sync");
}

}  // namespace

namespace mqImplementation {

void SetPixelFormatAttributes()
{
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

SDL_GLContext CreateOpenGLContext(SDL_Window* window, const Moonquill::Application::WindowProperties& properties)
{
  // Below version 3 without a profile SDL makes a plain context, whatever
  // the newest version the driver offers.
  SetContextAttributes(0, 2, 1);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    Moonquill::Core::Log("mqExternalWarning: SDL could not create an OpenGL context: %s\n", SDL_GetError());
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Was unable to create OpenGL Context.");
    return nullptr;
  }

  const GLenum loaded = LoadGLFunctions();
  if (loaded != GLEW_OK) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Could not initialize glew. Error code: %s",
                                         Moonquill::Core::ToString(loaded).c_str());
    // Without its entry points nothing may draw with this context.
    DeleteOpenGLContext(context);
    return nullptr;
  }

  bool versioned = false;
  for (const GLVersion& attempt : kContextAttempts) {
    if (TryCreateVersionedContext(attempt, window, context)) {
      versioned = true;
      if (attempt.profile == GLVersion::kES) {
        Renderer::SetESContext(true);
      }
      break;
    }
  }
  if (!versioned) {
    Moonquill::Core::Log(
        "mqWarning: Unable to setup an OpenGL 3.2 Context, using Legacy OpenGL which may not be fully supported.\n");
    Renderer::SetLegacyOpenGL(true);
  }

  const GLenum reloaded = LoadGLFunctions();
  if (reloaded != GLEW_OK) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqInternalError: Could not reinitialize glew. Error code: %s",
                                         Moonquill::Core::ToString(reloaded).c_str());
    DeleteOpenGLContext(context);
    return nullptr;
  }

  ApplySwapInterval(properties.vsync);

  glCall(glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
  glCall(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  SDL_GL_SwapWindow(window);
  SDL_GL_SwapWindow(window);
  return context;
}

void DeleteOpenGLContext(SDL_GLContext context)
{
  if (context == nullptr) {
    return;
  }
  SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(context);
}

}  // namespace mqImplementation

#include "support/gl_context_fixture.h"

#include <GL/glew.h>
#include <SDL.h>

namespace TestSupport {

void GLContextFixture::SetUp()
{
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << "SDL_Init failed: " << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  mWindow = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(mWindow, nullptr) << "SDL_CreateWindow failed: " << SDL_GetError();
  mContext = SDL_GL_CreateContext(mWindow);
  ASSERT_NE(mContext, nullptr) << "SDL_GL_CreateContext (3.2 core) failed: " << SDL_GetError();
  ASSERT_EQ(SDL_GL_MakeCurrent(mWindow, mContext), 0) << SDL_GetError();

  const GLenum glewResult = glewInit();
  ASSERT_EQ(glewResult, static_cast<GLenum>(GLEW_OK)) << "glewInit failed: " << glewGetErrorString(glewResult);
  // glewInit on a core context leaves a stray GL_INVALID_ENUM behind.
  while (glGetError() != GL_NO_ERROR) {
  }
  glViewport(0, 0, kWidth, kHeight);
}

void GLContextFixture::TearDown()
{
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
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

}  // namespace TestSupport

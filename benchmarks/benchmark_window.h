#ifndef BENCHMARKS_BENCHMARK_WINDOW_H
#define BENCHMARKS_BENCHMARK_WINDOW_H

// A hidden window with an OpenGL 3.2 core context (llvmpipe here) and the
// renderer initialised on it, for the drawing benchmarks. Needs an X display
// (DISPLAY, or scripts/with-display for one of its own); IsReady tells
// whether everything came up.

#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

class BenchmarkWindow
{
public:
  BenchmarkWindow(const char* title, int width, int height)
  {
    if (!StartVideoOnce()) {
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    mWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    mContext = mWindow != nullptr ? SDL_GL_CreateContext(mWindow) : nullptr;
    if (mContext == nullptr || glewInit() != GLEW_OK) {
      std::fprintf(stderr, "no OpenGL 3.2 core context: %s\n", SDL_GetError());
      return;
    }
    glViewport(0, 0, width, height);
    mqImplementation::SetScreenSize(width, height);
    mqImplementation::Renderer::InitializeBasicRenderer();
  }

  ~BenchmarkWindow()
  {
    if (mqiRendererInitialized) {
      mqImplementation::Renderer::CleanupBasicRenderer();
    }
    if (mContext != nullptr) {
      SDL_GL_DeleteContext(mContext);
    }
    if (mWindow != nullptr) {
      SDL_DestroyWindow(mWindow);
    }
  }

  BenchmarkWindow(const BenchmarkWindow&) = delete;
  BenchmarkWindow& operator=(const BenchmarkWindow&) = delete;

  bool IsReady() const { return mqiRendererInitialized; }

private:
  // Google Benchmark makes a window for every run of a benchmark, and
  // several runs of each. SDL's video stays up from the first to the end of
  // the program: quitting it in between would leave the X display without a
  // client for a moment, and a server that resets then drops the next run's
  // connection ("x11 not available").
  static bool StartVideoOnce()
  {
    static const bool started = [] {
      if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return false;
      }
      std::atexit(SDL_Quit);
      return true;
    }();
    return started;
  }

  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
};

#endif

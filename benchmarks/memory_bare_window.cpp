// The peer of the start-up memory measurement (benchmarks/memory_at_start):
// the least a program with a window needs, an SDL window of the game's
// default size with an OpenGL 3.2 core context, cleared and swapped for the
// given number of frames (argument 1), then closed. Nothing of ours is
// linked in.

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

const int kWindowWidth = 1280;
const int kWindowHeight = 720;

int RunFrames(SDL_Window* window, long frames)
{
  for (long frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
  const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 300;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_Window* window = SDL_CreateWindow("Bare window", 100, 100, kWindowWidth, kWindowHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "no OpenGL 3.2 core context: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  const int result = RunFrames(window, frames);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return result;
}

// The peer of the start-up memory measurement (benchmarks/memory_at_start):
// the least a program with a window needs, an SDL window of the game's
// default size with an OpenGL 3.2 core context, cleared and swapped for the
// given number of frames (argument 1), then closed. With "textured" as
// argument 2 it also draws what the framework's default scene draws, one
// 256 x 256 texture on a blended quad with the framework's 2D shader, to
// show what the GL driver itself takes for drawing anything. Nothing of ours
// runs but the shader's text; GL entry points come from SDL.

#include "moonquill/graphics/implementation/built_in_shaders.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int kWindowWidth = 1280;
const int kWindowHeight = 720;
const int kTextureSize = 256;

// The GL 2.0 and 3.0 entry points the textured quad needs.
struct DrawingFunctions
{
  PFNGLCREATESHADERPROC createShader;
  PFNGLSHADERSOURCEPROC shaderSource;
  PFNGLCOMPILESHADERPROC compileShader;
  PFNGLCREATEPROGRAMPROC createProgram;
  PFNGLATTACHSHADERPROC attachShader;
  PFNGLBINDATTRIBLOCATIONPROC bindAttribLocation;
  PFNGLLINKPROGRAMPROC linkProgram;
  PFNGLUSEPROGRAMPROC useProgram;
  PFNGLGETUNIFORMLOCATIONPROC getUniformLocation;
  PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv;
  PFNGLGENVERTEXARRAYSPROC genVertexArrays;
  PFNGLBINDVERTEXARRAYPROC bindVertexArray;
  PFNGLGENBUFFERSPROC genBuffers;
  PFNGLBINDBUFFERPROC bindBuffer;
  PFNGLBUFFERDATAPROC bufferData;
  PFNGLENABLEVERTEXATTRIBARRAYPROC enableVertexAttribArray;
  PFNGLVERTEXATTRIBPOINTERPROC vertexAttribPointer;
};

template<typename Function>
void Load(Function& function, const char* name)
{
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

DrawingFunctions LoadDrawingFunctions()
{
  DrawingFunctions gl{};
  Load(gl.createShader, "glCreateShader");
  Load(gl.shaderSource, "glShaderSource");
  Load(gl.compileShader, "glCompileShader");
  Load(gl.createProgram, "glCreateProgram");
  Load(gl.attachShader, "glAttachShader");
  Load(gl.bindAttribLocation, "glBindAttribLocation");
  Load(gl.linkProgram, "glLinkProgram");
  Load(gl.useProgram, "glUseProgram");
  Load(gl.getUniformLocation, "glGetUniformLocation");
  Load(gl.uniformMatrix4fv, "glUniformMatrix4fv");
  Load(gl.genVertexArrays, "glGenVertexArrays");
  Load(gl.bindVertexArray, "glBindVertexArray");
  Load(gl.genBuffers, "glGenBuffers");
  Load(gl.bindBuffer, "glBindBuffer");
  Load(gl.bufferData, "glBufferData");
  Load(gl.enableVertexAttribArray, "glEnableVertexAttribArray");
  Load(gl.vertexAttribPointer, "glVertexAttribPointer");
  return gl;
}

GLuint CompileShader(const DrawingFunctions& gl, GLenum kind, const std::string& source)
{
  const GLuint shader = gl.createShader(kind);
  const char* text = source.c_str();
  gl.shaderSource(shader, 1, &text, nullptr);
  gl.compileShader(shader);
  return shader;
}

// The framework's 2D program with identity matrices, a white texture, and a
// quad of position, colour and texture coordinates in its vertex layout.
void PrepareTexturedQuad()
{
  using namespace mqImplementation::Renderer;
  const DrawingFunctions gl = LoadDrawingFunctions();
  const GLuint program = gl.createProgram();
  gl.attachShader(program, CompileShader(gl, GL_VERTEX_SHADER, BasicVertexShaderSource(false)));
  gl.attachShader(program, CompileShader(gl, GL_FRAGMENT_SHADER, BasicFragmentShaderSource(false)));
  gl.bindAttribLocation(program, 0, "vertexPosition");
  gl.bindAttribLocation(program, 1, "vertexColor");
  gl.bindAttribLocation(program, 2, "vertexTextureUV");
  gl.linkProgram(program);
  gl.useProgram(program);
  const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  gl.uniformMatrix4fv(gl.getUniformLocation(program, "mvpMatrix"), 1, GL_FALSE, identity);
  gl.uniformMatrix4fv(gl.getUniformLocation(program, "colorMatrix"), 1, GL_FALSE, identity);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const std::vector<unsigned char> pixels(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4, 0xFF);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

  struct Vertex
  {
    GLfloat x, y;
    GLubyte rgba[4];
    GLfloat u, v;
  };
  const Vertex quad[] = {{-0.2f, -0.2f, {255, 255, 255, 255}, 0.0f, 0.0f},
                         {0.2f, -0.2f, {255, 255, 255, 255}, 1.0f, 0.0f},
                         {-0.2f, 0.2f, {255, 255, 255, 255}, 0.0f, 1.0f},
                         {0.2f, 0.2f, {255, 255, 255, 255}, 1.0f, 1.0f}};
  GLuint vertexArray = 0;
  gl.genVertexArrays(1, &vertexArray);
  gl.bindVertexArray(vertexArray);
  GLuint buffer = 0;
  gl.genBuffers(1, &buffer);
  gl.bindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.bufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  gl.enableVertexAttribArray(1);
  gl.vertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
  gl.enableVertexAttribArray(2);
  gl.vertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void RunFrames(SDL_Window* window, long frames, bool textured)
{
  for (long frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (textured) {
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(window);
  }
}

}  // namespace

int main(int argc, char* argv[])
{
  const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 300;
  const bool textured = argc > 2 && std::strcmp(argv[2], "textured") == 0;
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
  if (textured) {
    PrepareTexturedQuad();
  }
  RunFrames(window, frames, textured);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

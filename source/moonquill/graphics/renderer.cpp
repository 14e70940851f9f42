/*
 * Holds the context-kind flags, the built-in shader program and the draining of the GL error
 * queue. InitializeBasicRenderer bumps the generation counter and hooks debug output. It then
 * drops stale errors, builds and binds the program (or selects the model-view matrix on legacy),
 * and only then sets mqiRendererInitialized. CleanupBasicRenderer clears that flag first, releases
 * the program and the vertex stream, then waits for the GPU. The shader status checks read an info
 * log only on failure.
 */
#include "moonquill/graphics/renderer.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/implementation/built_in_shaders.h"
#include "moonquill/graphics/implementation/gl_debug_output.h"

#include <cstdio>
#include <iostream>
#include <vector>

bool mqiRendererInitialized = false;

namespace mqImplementation::Renderer {

// The order must match the PrimitiveType enumerators, since the enum's value is used as the index.
const std::uint32_t mqiPrimitiveModes[7] = {
    GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP, GL_POINTS,
};

}  // namespace mqImplementation::Renderer

namespace {

// A driver without a context, or a broken one, may never stop returning
// errors; draining stops after this many so that nothing can hang.
constexpr int kMaximumErrorsDrained = 100;

bool mqiLegacyOpenGL = false;
bool mqiESContext = false;
// Starts at 0 and the first initialisation makes it 1, so a generation of 0 never names a live
// context.
std::uint64_t sRendererGeneration = 0;
GLuint mqiBasicVertexShader = 0;
GLuint mqiBasicFragmentShader = 0;
GLuint mqiBasicShaderProgram = 0;

// Any code not listed, such as a driver-specific one, reads as "unknown".
const char* GLErrorName(GLenum error)
{
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_TABLE_TOO_LARGE: return "GL_TABLE_TOO_LARGE";
    default: return "unknown";
  }
}

void LogErrorsMayRemain()
{
  // LogIf with true always logs.
  Moonquill::Core::LogIf(true, "mqWarning: Some OpenGL errors may exist still, maximum reached.\n");
}

// Creates and compiles one shader of the built-in program.
GLuint CompileBasicShader(GLenum shaderType, const std::string& sourceText)
{
  const GLuint shader = glCreateShader(shaderType);
  const char* source = sourceText.c_str();
  glCall(glShaderSource(shader, 1, &source, nullptr));
  glCall(glCompileShader(shader));
  // A failed compile is reported but the shader is still returned, so linking goes ahead and
  // reports its own failure.
  mq_error_if(!mqImplementation::Renderer::DidShaderCompile(shader),
              "mqInternalError: Shader did not compile, what does log say?");
  return shader;
}

void BuildBasicShaderProgram()
{
  using namespace mqImplementation::Renderer;
  const bool es = IsESContext();
  mqiBasicVertexShader = CompileBasicShader(GL_VERTEX_SHADER, BasicVertexShaderSource(es));
  mqiBasicFragmentShader = CompileBasicShader(GL_FRAGMENT_SHADER, BasicFragmentShaderSource(es));

  mqiBasicShaderProgram = glCreateProgram();
  glCall(glAttachShader(mqiBasicShaderProgram, mqiBasicVertexShader));
  glCall(glAttachShader(mqiBasicShaderProgram, mqiBasicFragmentShader));
  // Attribute locations take effect only at link time, so they are bound before glLinkProgram; 0,
  // 1 and 2 match the layout that Render2D sets.
  glCall(glBindAttribLocation(mqiBasicShaderProgram, 0, "vertexPosition"));
  glCall(glBindAttribLocation(mqiBasicShaderProgram, 1, "vertexColor"));
  glCall(glBindAttribLocation(mqiBasicShaderProgram, 2, "vertexTextureUV"));
  glCall(glLinkProgram(mqiBasicShaderProgram));
  mq_error_if(!DidProgramLink(mqiBasicShaderProgram), "mqInternalError: Program did not link, what does log say?");
  // Left current so that later uniform uploads, which look up GL_CURRENT_PROGRAM, reach this
  // program.
  glCall(glUseProgram(mqiBasicShaderProgram));
}

void ReleaseBasicShaderProgram()
{
  // Unbinding first lets glDeleteProgram free the program at once instead of only marking it while
  // it is in use.
  glCall(glUseProgram(0));
  glCall(glDeleteProgram(mqiBasicShaderProgram));
  mqiBasicShaderProgram = 0;
  glCall(glDeleteShader(mqiBasicFragmentShader));
  mqiBasicFragmentShader = 0;
  glCall(glDeleteShader(mqiBasicVertexShader));
  mqiBasicVertexShader = 0;
}

// An info log as text. The buffer is one longer than the length GL gives
// and starts zeroed, so an empty log still reads as a terminated string.
std::string ReadInfoLog(GLuint object, bool isShader)
{
  GLint length = 0;
  if (isShader) {
    glCall(glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length));
  }
  else {
    glCall(glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length));
  }
  // A reported length of 0 gives a 1-byte buffer holding '\0', which is an empty string; a length
  // of 12 gives 13 bytes.
  std::vector<GLchar> infoLog(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  if (isShader) {
    glCall(glGetShaderInfoLog(object, static_cast<GLsizei>(infoLog.size()), nullptr, infoLog.data()));
  }
  else {
    glCall(glGetProgramInfoLog(object, static_cast<GLsizei>(infoLog.size()), nullptr, infoLog.data()));
  }
  return std::string(infoLog.data());
}

}  // namespace

namespace mqImplementation::Renderer {

void InitializeBasicRenderer()
{
  ++sRendererGeneration;
  RegisterDebugOutputCallback();
  // Drops errors left over from context creation, so the first checked call is not blamed for
  // them.
  ClearGLErrors("Initializing Basic Renderer");
  if (IsLegacyOpenGL()) {
    glMatrixMode(GL_MODELVIEW);
  }
  else {
    BuildBasicShaderProgram();
  }
  mqiRendererInitialized = true;
}

void CleanupBasicRenderer()
{
  // Cleared before anything is released, so render-target destruction from here on deletes no GL
  // objects.
  mqiRendererInitialized = false;
  if (!IsLegacyOpenGL()) {
    ReleaseBasicShaderProgram();
    ReleaseVertexStream();
  }
  glCall(glFlush());
  // glFinish blocks until every queued command has completed, before the context goes.
  glCall(glFinish());
}

std::uint64_t RendererGeneration()
{
  return sRendererGeneration;
}

bool IsLegacyOpenGL()
{
  return mqiLegacyOpenGL;
}

void SetLegacyOpenGL(bool isLegacy)
{
  mqiLegacyOpenGL = isLegacy;
}

bool IsESContext()
{
  return mqiESContext;
}

void SetESContext(bool isESContext)
{
  mqiESContext = isESContext;
}

void CheckGLError(const char* file, int line, const char* expression)
{
  int reported = 0;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    // Checked before reporting, so exactly 100 errors are reported and a 101st brings only the
    // warning.
    if (reported == kMaximumErrorsDrained) {
      LogErrorsMayRemain();
      return;
    }
    ++reported;
    // The error is raised at this file's location; the caller's line and file travel in the
    // message.
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqInternalError: glError[%s] calling: %s on line %d of file: %s\n",
                                         GLErrorName(error), expression, line, file);
  }
}

void ClearGLErrors(const std::string& reason)
{
  int count = 0;
  GLenum error = glGetError();
  while (error != GL_NO_ERROR && count < kMaximumErrorsDrained) {
    ++count;
    error = glGetError();
  }
  Moonquill::Core::LogIf(count > 0, "mqWarning: %d OpenGL errors cleared and ignored. Reason: \"%s\"\n", count,
                         reason.c_str());
  // Reaching the cap warns even if exactly 100 errors were queued and the queue is now empty,
  // hence "may".
  if (count == kMaximumErrorsDrained) {
    LogErrorsMayRemain();
  }
}

bool DidShaderCompile(std::uint32_t shader, std::string* infoLog)
{
  GLint status = GL_FALSE;
  glCall(glGetShaderiv(shader, GL_COMPILE_STATUS, &status));
  // Any non-false status counts as success.
  if (status != GL_FALSE) {
    return true;
  }
  const std::string compilerLog = ReadInfoLog(shader, true);
  // The compiler log goes out three ways: the framework log, std::cout and printf.
  Moonquill::Core::LogIf(true, "Shader Compiler Error: %s\n", compilerLog.c_str());
  std::cout << "Shader Compiler Error: " << compilerLog << std::endl;
  std::printf("Shader Compiler Error: %s\n", compilerLog.c_str());
  if (infoLog != nullptr) {
    *infoLog = compilerLog;
  }
  return false;
}

bool DidProgramLink(std::uint32_t program, std::string* infoLog)
{
  GLint status = GL_FALSE;
  glCall(glGetProgramiv(program, GL_LINK_STATUS, &status));
  if (status != GL_FALSE) {
    return true;
  }
  const std::string linkerLog = ReadInfoLog(program, false);
  Moonquill::Core::LogIf(true, "Shader Linker Error: %s\n", linkerLog.c_str());
  if (infoLog != nullptr) {
    *infoLog = linkerLog;
  }
  return false;
}

}  // namespace mqImplementation::Renderer

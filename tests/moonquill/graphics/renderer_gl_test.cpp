// The renderer on an OpenGL 3.2 core context: the built-in program, the
// checked-call convention, shader diagnostics and the driver's debug output.

#include "moonquill/core/log.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"

#include "support/gl_context_fixture.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>

#include <string>

namespace {

using namespace mqImplementation::Renderer;
using TestSupport::ReadFile;

// Each case logs to debug_log.txt, which LogText reads back whole, and mErrors records every
// reported error.
class RendererTest : public TestSupport::GLContextFixture
{
protected:
  void SetUp() override
  {
    GLContextFixture::SetUp();
    // Cases compare the entire log text, so each one expects this file to start empty.
    Moonquill::Core::OpenLog("debug_log.txt", false);
  }

  void TearDown() override
  {
    // The initialized flag is global, so a case that left the renderer running is cleaned up here
    // before the next case starts.
    if (mqiRendererInitialized) {
      CleanupBasicRenderer();
    }
    Moonquill::Core::CloseLog();
    GLContextFixture::TearDown();
  }

  // GL reports the bound program as a signed integer; it is returned as the unsigned name the
  // other program calls take.
  static GLuint CurrentProgram()
  {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return static_cast<GLuint>(program);
  }

  // Compiles one null-terminated source string and returns the shader name unchecked; each case
  // decides for itself whether it compiled.
  static GLuint CompileShader(GLenum type, const char* source)
  {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
  }

  std::string LogText() const { return ReadFile("debug_log.txt"); }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(RendererTest, InitializingBuildsTheBuiltInProgramWithFixedAttributeLocations)
{
  EXPECT_FALSE(mqiRendererInitialized);
  // Initializing leaves its program bound, which is how CurrentProgram finds it.
  InitializeBasicRenderer();

  EXPECT_TRUE(mqiRendererInitialized);
  const GLuint program = CurrentProgram();
  ASSERT_NE(program, 0u);
  // Position, colour and texture UV sit at locations 0, 1 and 2; code that feeds vertex attributes
  // by number relies on this.
  EXPECT_EQ(glGetAttribLocation(program, "vertexPosition"), 0);
  EXPECT_EQ(glGetAttribLocation(program, "vertexColor"), 1);
  EXPECT_EQ(glGetAttribLocation(program, "vertexTextureUV"), 2);
  for (const char* uniform : {"mvpMatrix", "diffuseTexture", "colorMatrix", "colorTint"}) {
    // -1 would mean no active uniform of that name, so each one must actually be used by the
    // built-in shaders.
    EXPECT_NE(glGetUniformLocation(program, uniform), -1) << uniform;
  }
  EXPECT_TRUE(mErrors.Messages().empty());
  // A clean build writes nothing at all to the log.
  EXPECT_EQ(LogText(), "");
}

TEST_F(RendererTest, CleanupReleasesTheProgramAndClearsTheFlag)
{
  InitializeBasicRenderer();
  const GLuint program = CurrentProgram();
  GLuint shaders[2] = {};
  // The shader names are fetched before cleanup, because they can no longer be asked for once the
  // program is gone.
  glGetAttachedShaders(program, 2, nullptr, shaders);

  CleanupBasicRenderer();

  EXPECT_FALSE(mqiRendererInitialized);
  EXPECT_EQ(CurrentProgram(), 0u);
  EXPECT_FALSE(glIsProgram(program));
  // Cleanup deletes both shaders as well as the program, and unbinds it.
  EXPECT_FALSE(glIsShader(shaders[0]));
  EXPECT_FALSE(glIsShader(shaders[1]));
  EXPECT_TRUE(mErrors.Messages().empty());

  // The window code runs both again around a new context.
  InitializeBasicRenderer();
  // Initialize and cleanup can run again on the same context.
  EXPECT_TRUE(mqiRendererInitialized);
  EXPECT_NE(CurrentProgram(), 0u);
}

TEST_F(RendererTest, CheckedCallReportsTheFailingCallWithItsLineAndFile)
{
  // glCall checks glGetError after the call; a valid width reports nothing.
  glCall(glLineWidth(1.0f));
  EXPECT_TRUE(mErrors.Messages().empty());

  // clang-format off
  const int line = __LINE__; glCall(glLineWidth(-1.0f));
  // clang-format on

  ASSERT_EQ(mErrors.Messages().size(), 1u);
  // The message names the error, quotes the call exactly as written, then gives the line and file;
  // the call shares its source line with __LINE__ so the two match.
  EXPECT_EQ(mErrors.Messages()[0], "mqInternalError: glError[GL_INVALID_VALUE] calling: glLineWidth(-1.0f) on line " +
                                        std::to_string(line) + " of file: " + __FILE__ + "\n");
  // The check consumes the error, so none is left over for later calls.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererTest, ShaderThatDoesNotCompileLogsAndPrintsTheCompilerLog)
{
  const GLuint shader = CompileShader(GL_FRAGMENT_SHADER, "#version 150\nvoid main() { undeclaredName = 1.0; }\n");
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null; the string is read at that size and then cut
  // at the first null.
  std::string infoLog(static_cast<std::size_t>(length), '\0');
  glGetShaderInfoLog(shader, length, nullptr, infoLog.data());
  infoLog.resize(infoLog.find('\0'));
  ASSERT_NE(infoLog.find("undeclaredName"), std::string::npos) << infoLog;

  ::testing::internal::CaptureStdout();
  // DidShaderCompile reads the compiler log itself; standard output is captured to count its
  // copies.
  EXPECT_FALSE(DidShaderCompile(shader));
  const std::string standardOutput = ::testing::internal::GetCapturedStdout();

  const std::string line = "Shader Compiler Error: " + infoLog + "\n";
  // The log file receives the line exactly once.
  EXPECT_EQ(LogText(), line);
  // Once through the log, then twice more straight to the standard output.
  EXPECT_EQ(standardOutput, line + line + line);
  glDeleteShader(shader);
}

TEST_F(RendererTest, ShaderThatCompilesPassesSilently)
{
  const GLuint shader = CompileShader(GL_VERTEX_SHADER, "#version 150\nvoid main() { gl_Position = vec4(0.0); }\n");
  // A shader that compiles writes nothing to the log.
  EXPECT_TRUE(DidShaderCompile(shader));
  EXPECT_EQ(LogText(), "");
  glDeleteShader(shader);
}

TEST_F(RendererTest, ProgramThatDoesNotLinkLogsTheLinkerLog)
{
  // Compiles on its own, but a program needs a main function to link.
  const GLuint shader = CompileShader(GL_VERTEX_SHADER, "#version 150\nvoid helper() {}\n");
  // ASSERT stops the case if compiling failed, so any link failure below comes only from the
  // missing main.
  ASSERT_TRUE(DidShaderCompile(shader));
  const GLuint program = glCreateProgram();
  glAttachShader(program, shader);
  glLinkProgram(program);

  EXPECT_FALSE(DidProgramLink(program));
  const std::string log = LogText();
  // rfind with position 0 only matches at the start, so this checks that the log begins with the
  // prefix.
  EXPECT_EQ(log.rfind("Shader Linker Error: ", 0), 0u) << log;
  // The log must be longer than the bare prefix and newline, so the linker's own text is present.
  EXPECT_GT(log.size(), std::string("Shader Linker Error: \n").size()) << "the linker's own text is missing";
  EXPECT_TRUE(mErrors.Messages().empty());
  glDeleteProgram(program);
  glDeleteShader(shader);
}

TEST_F(RendererTest, DebugMessagesAreLoggedButRepeatsDoNotFloodTheLog)
{
  // Debug output needs GL_ARB_debug_output; without it the case stops here.
  ASSERT_TRUE(GLEW_ARB_debug_output);
  InitializeBasicRenderer();
  // Synchronous output delivers each message before glDebugMessageInsert returns, so the log can
  // be read straight afterwards.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glEnable(GL_DEBUG_OUTPUT);

  for (int repeat = 0; repeat < 50; ++repeat) {
    // Fifty messages with the same source, type and id count as repeats of one message.
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 7, GL_DEBUG_SEVERITY_HIGH, -1, "buffer moved");
  }
  // A different type and id make a new message, which is logged in full even after the repeats
  // were cut off.
  glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 8, GL_DEBUG_SEVERITY_NOTIFICATION, -1,
                       "frame start");

  std::string expected;
  // Only the first 10 repeats are logged, then one warning; the other 40 are dropped. Source and
  // type are printed as hexadecimal numbers, while severity is printed by name.
  for (int repeat = 0; repeat < 10; ++repeat) {
    expected += "Source: 824a, Type: 8251, Id: 7, Severity: GL_DEBUG_SEVERITY_HIGH\n - buffer moved\n";
  }
  expected += "mqWarning: OpenGL debug message Source: 824a, Type: 8251, Id: 7 repeats; further ones are not logged.\n";
  expected += "Source: 824a, Type: 8268, Id: 8, Severity: GL_DEBUG_SEVERITY_NOTIFICATION\n - frame start\n";
  EXPECT_EQ(LogText(), expected);
}

}  // namespace

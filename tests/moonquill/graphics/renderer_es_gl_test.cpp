// The renderer on an OpenGL ES 2.0 context.

#include "moonquill/core/log.h"
#include "moonquill/graphics/renderer.h"

#include "support/fresh_process.h"
#include "support/gl_context_fixture.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace mqImplementation::Renderer;

class RendererESTest : public TestSupport::ESContextFixture
{
protected:
  void SetUp() override
  {
    ESContextFixture::SetUp();
    Moonquill::Core::OpenLog("debug_log.txt", false);
  }

  // The renderer's state is the whole process's: the next case starts
  // without a renderer, from a desktop core context, as a new process does.
  void TearDown() override
  {
    if (mqiRendererInitialized) {
      CleanupBasicRenderer();
    }
    SetESContext(false);
    Moonquill::Core::CloseLog();
    ESContextFixture::TearDown();
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(RendererESTest, InitializingBuildsTheProgramFromTheVersion100Sources)
{
  SetESContext(true);
  InitializeBasicRenderer();

  EXPECT_TRUE(mqiRendererInitialized);
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  ASSERT_NE(program, 0);
  GLuint shaders[2] = {};
  GLsizei shaderCount = 0;
  glGetAttachedShaders(static_cast<GLuint>(program), 2, &shaderCount, shaders);
  ASSERT_EQ(shaderCount, 2);
  for (GLuint shader : shaders) {
    char source[16] = {};
    glGetShaderSource(shader, sizeof(source), nullptr, source);
    EXPECT_EQ(std::string(source).rfind("#version 100\n", 0), 0u) << source;
  }
  EXPECT_EQ(glGetAttribLocation(static_cast<GLuint>(program), "vertexTextureUV"), 2);
  EXPECT_TRUE(mErrors.Messages().empty());

  CleanupBasicRenderer();
  EXPECT_FALSE(mqiRendererInitialized);
  EXPECT_FALSE(glIsProgram(static_cast<GLuint>(program)));
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(RendererESTest, InitializingDrainsEarlierErrorsWithAWarningOnly)
{
  // Without GL_ARB_debug_output nothing else reads the error first; GLEW
  // keeps what an earlier context of the process loaded, so only a process
  // whose first context this is shows it.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  glEnable(0x1234);
  SetESContext(true);
  InitializeBasicRenderer();

  EXPECT_EQ(TestSupport::ReadFile("debug_log.txt"),
            "mqWarning: 1 OpenGL errors cleared and ignored. Reason: \"Initializing Basic Renderer\"\n");
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(RendererESTest, DesktopSourcesOnAnESContextAreReported)
{
  // The window code forgot to say that it made an ES context. Mesa lets the
  // desktop sources through the compiler and fails them at link time.
  InitializeBasicRenderer();

  const std::vector<std::string>& messages = mErrors.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "mqInternalError: Program did not link, what does log say?"),
            messages.end());
  const std::string log = TestSupport::ReadFile("debug_log.txt");
  EXPECT_NE(log.find("Shader Linker Error: "), std::string::npos) << log;
}

}  // namespace

// The renderer on the legacy fixed-function fallback context.

#include "moonquill/graphics/renderer.h"

#include "support/gl_context_fixture.h"
#include "support/recording_error_handler.h"

#include <GL/glew.h>

namespace {

using namespace mqImplementation::Renderer;

class RendererLegacyTest : public TestSupport::LegacyContextFixture
{
protected:
  // The context kind is the whole process's: the next case starts from a
  // desktop core context, as a new process does.
  void TearDown() override
  {
    SetLegacyOpenGL(false);
    LegacyContextFixture::TearDown();
  }

  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(RendererLegacyTest, InitializingMakesNoProgramButSelectsTheModelViewMatrix)
{
  SetLegacyOpenGL(true);
  glMatrixMode(GL_PROJECTION);

  InitializeBasicRenderer();

  EXPECT_TRUE(mqiRendererInitialized);
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  GLint matrixMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  EXPECT_EQ(matrixMode, GL_MODELVIEW);

  CleanupBasicRenderer();
  EXPECT_FALSE(mqiRendererInitialized);
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace

// Proves that tests get a real OpenGL 3.2 core context on this machine.

#include "support/gl_context_fixture.h"

#include <GL/glew.h>

#include <cstring>

namespace {

using TestSupport::GLContextFixture;
using TestSupport::Rgba;

TEST_F(GLContextFixture, ProvidesACoreContextOfAtLeastVersion32)
{
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Major and minor fold into one number, 3.2 as 32 and 4.1 as 41, so one comparison covers both.
  EXPECT_GE(major * 10 + minor, 32);

  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
}

TEST_F(GLContextFixture, ClearedColourReadsBack)
{
  // 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153: exact in 8 bits.
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear must raise no GL error before the pixels are read.
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(ReadPixel(0, 0), (Rgba{51, 102, 153, 255}));
  // Both opposite corners of the kWidth by kHeight surface must hold the clear colour.
  EXPECT_EQ(ReadPixel(kWidth - 1, kHeight - 1), (Rgba{51, 102, 153, 255}));
}

}  // namespace

// Which OpenGL context the window gets. The driver's version overrides
// make the versioned attempts fail one after the other. The driver reads
// them once per process, so the cases that set them run in a process of
// their own and set them before opening.

#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/renderer.h"

#include "support/fresh_process.h"
#include "support/recording_application_handler.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Moonquill::Application;
using mqImplementation::Renderer::IsESContext;
using mqImplementation::Renderer::IsLegacyOpenGL;

class OpenGLContextTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("debug_log.txt", false);
    mHandler.mWanted.width = 320;
    mHandler.mWanted.height = 240;
  }

  void Open()
  {
    mOpened = true;
    mApplication.Open();
    mVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    mLog = TestSupport::ReadFile("debug_log.txt");
  }

  void TearDown() override
  {
    // A case that ran in a process of its own opened nothing here.
    if (mOpened) {
      mApplication.Close();
    }
    Moonquill::Core::CloseLog();
  }

  bool Logged(const std::string& line) const { return mLog.find(line) != std::string::npos; }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
  TestSupport::RecordingApplicationHandler mHandler;
  RealtimeApplication mApplication{mHandler};
  bool mOpened = false;
  std::string mVersion;
  std::string mLog;
};

TEST_F(OpenGLContextTest, FullDriverGivesTheCoreContext)
{
  Open();
  EXPECT_TRUE(Logged("mqApplication Info: Created an OpenGL 3.2 Core context.\n")) << mLog;
  EXPECT_FALSE(IsESContext());
  EXPECT_FALSE(IsLegacyOpenGL());
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0) << mVersion;
  EXPECT_TRUE(mqiRendererInitialized);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
}

TEST_F(OpenGLContextTest, DriverWithoutVersion32FallsBackToTheESContext)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
  setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
  Open();
  EXPECT_TRUE(Logged("mqApplication Info: Created an OpenGL 2.0 ES context.\n")) << mLog;
  EXPECT_FALSE(Logged("Core context")) << mLog;
  EXPECT_TRUE(IsESContext());
  EXPECT_FALSE(IsLegacyOpenGL());
  EXPECT_EQ(mVersion.rfind("OpenGL ES 2.0", 0), 0u) << mVersion;
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
}

TEST_F(OpenGLContextTest, DriverRefusingEveryVersionedContextKeepsTheLegacyOne)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
  setenv("MESA_GLES_VERSION_OVERRIDE", "1.1", 1);
  Open();
  EXPECT_TRUE(Logged("mqWarning: Unable to setup an OpenGL 3.2 Context, using Legacy OpenGL which may not be fully "
                     "supported.\n"))
      << mLog;
  EXPECT_FALSE(Logged("mqApplication Info: Created")) << mLog;
  EXPECT_TRUE(IsLegacyOpenGL());
  EXPECT_FALSE(IsESContext());
  EXPECT_EQ(mVersion.rfind("2.1", 0), 0u) << mVersion;
  // The renderer runs on the legacy context all the same.
  EXPECT_TRUE(mqiRendererInitialized);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
}

}  // namespace

// Draining of the GL error queue. Mesa keeps a single error flag, so a queue
// of several errors, codes no driver here returns and a driver that never
// stops returning errors cannot be produced with a real context. This
// program (and only this one, hence its own folder) replaces glGetError with
// a scripted queue; the renderer's calls bind to it at link time.

#include "moonquill/core/log.h"
#include "moonquill/graphics/renderer.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

std::deque<GLenum> sQueuedErrors;
bool sErrorsNeverStop = false;

}  // namespace

extern "C" GLenum GLAPIENTRY glGetError(void)
{
  if (sErrorsNeverStop) {
    return GL_INVALID_OPERATION;
  }
  if (sQueuedErrors.empty()) {
    return GL_NO_ERROR;
  }
  const GLenum error = sQueuedErrors.front();
  sQueuedErrors.pop_front();
  return error;
}

namespace {

using mqImplementation::Renderer::CheckGLError;
using mqImplementation::Renderer::ClearGLErrors;
using TestSupport::ReadFile;

class GLErrorQueueTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("debug_log.txt", false); }
  // The scripted queue is the program's: what a case left in it goes.
  void TearDown() override
  {
    Moonquill::Core::CloseLog();
    sQueuedErrors.clear();
    sErrorsNeverStop = false;
  }

  void QueueErrors(std::size_t count, GLenum error)
  {
    sQueuedErrors.insert(sQueuedErrors.end(), count, error);
  }

  std::string LogText() const { return ReadFile("debug_log.txt"); }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

std::string ExpectedReport(const std::string& code)
{
  return "mqInternalError: glError[" + code + "] calling: glDrawArrays(mode, 0, 3) on line 42 of file: sprite.cpp\n";
}

TEST_F(GLErrorQueueTest, ReportsEveryQueuedErrorOnceByItsName)
{
  const std::vector<std::pair<GLenum, std::string>> codes = {
      {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
      {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
      {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
      {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
      {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
      {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
      {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
      {GL_TABLE_TOO_LARGE, "GL_TABLE_TOO_LARGE"},
      {0x1234, "unknown"},
  };
  std::vector<std::string> expected;
  for (const auto& [code, name] : codes) {
    sQueuedErrors.push_back(code);
    expected.push_back(ExpectedReport(name));
  }

  CheckGLError("sprite.cpp", 42, "glDrawArrays(mode, 0, 3)");

  EXPECT_EQ(mErrors.Messages(), expected);
  EXPECT_TRUE(sQueuedErrors.empty());
}

TEST_F(GLErrorQueueTest, CleanQueueReportsNothing)
{
  CheckGLError("sprite.cpp", 42, "glDrawArrays(mode, 0, 3)");
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(GLErrorQueueTest, ClearingCountsTheErrorsAndLogsTheReasonWithoutReporting)
{
  QueueErrors(3, GL_INVALID_ENUM);
  ClearGLErrors("Loading Textures");

  EXPECT_EQ(LogText(), "mqWarning: 3 OpenGL errors cleared and ignored. Reason: \"Loading Textures\"\n");
  EXPECT_TRUE(mErrors.Messages().empty());
  EXPECT_TRUE(sQueuedErrors.empty());
}

TEST_F(GLErrorQueueTest, ClearingAnEmptyQueueLogsNothing)
{
  ClearGLErrors("Loading Textures");
  EXPECT_EQ(LogText(), "");
}

TEST_F(GLErrorQueueTest, ClearingStopsAtTheMaximumAndSaysSo)
{
  QueueErrors(150, GL_OUT_OF_MEMORY);
  ClearGLErrors("Initializing Basic Renderer");

  EXPECT_EQ(LogText(),
            "mqWarning: 100 OpenGL errors cleared and ignored. Reason: \"Initializing Basic Renderer\"\n"
            "mqWarning: Some OpenGL errors may exist still, maximum reached.\n");
  // 100 counted and one more consumed uncounted.
  EXPECT_EQ(sQueuedErrors.size(), 49u);
}

TEST_F(GLErrorQueueTest, EndlessErrorsNeitherHangClearingNorChecking)
{
  sErrorsNeverStop = true;
  ClearGLErrors("Initializing Basic Renderer");
  CheckGLError("sprite.cpp", 42, "glDrawArrays(mode, 0, 3)");
  sErrorsNeverStop = false;

  EXPECT_EQ(mErrors.Messages().size(), 100u);
  const std::string warning = "mqWarning: Some OpenGL errors may exist still, maximum reached.\n";
  const std::string log = LogText();
  std::size_t warnings = 0;
  for (std::size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 2u);
}

}  // namespace

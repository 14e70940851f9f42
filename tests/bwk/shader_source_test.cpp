// Reading shader source files: the whole text whatever its size, nothing
// for what cannot be read, and one report for a file that is not ASCII.

#include "bwk/shader_source.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Brasswick::LoadShaderSource;
using TestSupport::WriteFile;

class ShaderSourceTest : public ::testing::Test
{
protected:
  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(ShaderSourceTest, ReadsTheWholeTextOfAFile)
{
  // Every ASCII character, many times over: far beyond any buffer a
  // reader might size up front.
  std::string text;
  for (int round = 0; round < 2000; ++round) {
    for (int code = 1; code < 128; ++code) {
      text += static_cast<char>(code);
    }
  }
  WriteFile("long.frag", text);
  EXPECT_EQ(LoadShaderSource("long.frag"), text);
  WriteFile("empty.frag", "");
  EXPECT_EQ(LoadShaderSource("empty.frag"), "");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ShaderSourceTest, GivesNothingForWhatCannotBeRead)
{
  std::filesystem::create_directory("folder.vert");
  EXPECT_EQ(LoadShaderSource("missing.vert"), "");
  EXPECT_EQ(LoadShaderSource("folder.vert"), "");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ShaderSourceTest, ReportsTheFirstByteAbove127OnceWithTheFileAndOffset)
{
  const std::string text = "#version 150\n// na\xC3\xAFve \xE2\x80\x94 comment\nvoid main() {}\n";
  WriteFile("accented.vert", text);
  EXPECT_EQ(LoadShaderSource("accented.vert"), text);
  ASSERT_EQ(mErrors.Messages().size(), 1u) << mErrors.AllMessages();
  EXPECT_EQ(mErrors.Messages()[0], "Error: What follows is an unsafe casting! Shader file \"accented.vert\" holds "
                                   "the byte 0xC3 at offset 18; shader sources are ASCII.");
}

}  // namespace

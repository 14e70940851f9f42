// The generator run for real: it rewrites the committed data byte for byte,
// and a file it cannot write or a failed run of the Ogg encoder stops it
// with a message naming the file, leaving no file half-written.

#include "game_data_files.h"

#include "support/command_output.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using TestSupport::ReadFile;

struct GeneratorRun
{
  int status;
  std::string output;  // standard output and error
};

// Runs the generator on root, after the shell words in environment.
GeneratorRun RunGenerator(const std::string& root, const std::string& environment = "")
{
  const std::string marker = "status=";
  const std::string output =
      TestSupport::CommandOutput("(" + environment + " '" DATAGEN_PATH "' '" + root + "' 2>&1; echo " + marker + "$?)");
  const std::size_t at = output.rfind(marker);
  if (at == std::string::npos) {
    return {-1, output};
  }
  return {std::stoi(output.substr(at + marker.size())), output.substr(0, at)};
}

// Every file under the working folder, by its path from there.
std::set<std::string> FilesHere()
{
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    if (entry.is_regular_file()) {
      files.insert(entry.path().lexically_relative(".").string());
    }
  }
  return files;
}

class RegenerationTest : public ::testing::Test
{
protected:
  // Every file left is one the generator makes, whole: the committed bytes.
  static void ExpectOnlyWholeFiles()
  {
    const std::vector<std::string>& generated = GameDataFiles::GeneratedFiles();
    for (const std::string& file : FilesHere()) {
      if (file.rfind("bin/", 0) == 0) {
        continue;
      }
      ASSERT_NE(std::find(generated.begin(), generated.end(), file), generated.end()) << "left behind: " << file;
      EXPECT_TRUE(ReadFile(file) == ReadFile(GameDataFiles::RepositoryPath(file))) << file << " differs";
    }
  }

  TestSupport::TemporaryDirectory mFolder;
};

TEST_F(RegenerationTest, RewritesTheCommittedDataByteForByte)
{
  const GeneratorRun run = RunGenerator(mFolder.Path());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string>& generated = GameDataFiles::GeneratedFiles();
  EXPECT_EQ(FilesHere(), std::set<std::string>(generated.begin(), generated.end()));
  ExpectOnlyWholeFiles();
}

TEST_F(RegenerationTest, StopsNamingAFileItCannotWrite)
{
  std::filesystem::create_directories("data/meshes/rocket.msh");  // a folder where the file goes
  const GeneratorRun run = RunGenerator(mFolder.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("could not write \"" + mFolder.Path() + "/data/meshes/rocket.msh\""), std::string::npos)
      << run.output;
  std::filesystem::remove("data/meshes/rocket.msh");
  ExpectOnlyWholeFiles();
  EXPECT_TRUE(std::filesystem::exists("data/audio/engine.ogg")) << "what came before was written";
}

TEST_F(RegenerationTest, StopsNamingAFailedEncoderRun)
{
  // An encoder that writes half a file and fails.
  std::filesystem::create_directory("bin");
  TestSupport::WriteFile("bin/oggenc", "#!/bin/sh\n"
                                       "while [ $# -gt 0 ]; do\n"
                                       "  if [ \"$1\" = --output ]; then printf OggS > \"$2\"; fi\n"
                                       "  shift\n"
                                       "done\n"
                                       "exit 3\n");
  std::filesystem::permissions("bin/oggenc", std::filesystem::perms::owner_all);
  const GeneratorRun run = RunGenerator(mFolder.Path(), "PATH=\"" + mFolder.Path() + "/bin:$PATH\"");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("oggenc exited with status 3 encoding \"" + mFolder.Path() + "/data/audio/engine.ogg\""),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists("data/audio/engine.ogg"));
  ExpectOnlyWholeFiles();
}

}  // namespace

// The user's two commands, read from make's dry run, which prints what a
// command would do without doing any of it: `make run` builds the game and
// what it needs before starting it, so that a new player waits for the game
// alone, while `make test` builds everything.

#include "support/command_output.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct MakeCommand
{
  const char* name;
  const char* buildArguments;  // what follows the build folder on the line that builds
};

void PrintTo(const MakeCommand& command, std::ostream* stream)
{
  *stream << command.name;
}

// The lines of make's dry run of command that build in buildFolder.
std::vector<std::string> BuildLines(const std::string& command, const std::string& buildFolder)
{
  const std::string plan = TestSupport::CommandOutput("make --no-print-directory --dry-run -C " REPOSITORY_ROOT
                                                      " BUILD_DIR=" + buildFolder + " JOBS=4 " + command);
  std::vector<std::string> builds;
  std::istringstream lines(plan);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("cmake --build " + buildFolder) == 0) {
      builds.push_back(line);
    }
  }
  return builds;
}

class MakeCommands : public ::testing::TestWithParam<MakeCommand>
{
};

TEST_P(MakeCommands, BuildWhatTheyNeed)
{
  TestSupport::TemporaryDirectory folder;
  const std::string buildFolder = folder.Path() + "/build";
  const std::vector<std::string> builds = BuildLines(GetParam().name, buildFolder);
  ASSERT_EQ(builds.size(), 1u) << "one build, then the command's own work";
  EXPECT_EQ(builds[0], "cmake --build " + buildFolder + GetParam().buildArguments);
}

INSTANTIATE_TEST_SUITE_P(
    Commands,
    MakeCommands,
    ::testing::Values(MakeCommand{"run", " -j 4 --target dunehowler"}, MakeCommand{"test", " -j 4"}),
    [](const ::testing::TestParamInfo<MakeCommand>& info) { return std::string(info.param.name); });

}  // namespace

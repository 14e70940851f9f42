#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

namespace {

// The folder the program started in, where the new process starts too:
// by the time a case asks, its fixture may have moved into a folder of its
// own.
const std::string sStartFolder = std::filesystem::current_path().string();

bool RunsAlone()
{
  return ::testing::UnitTest::GetInstance()->test_to_run_count() == 1 && GTEST_FLAG_GET(repeat) == 1;
}

std::string CurrentCaseName()
{
  const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info.test_suite_name()) + "." + info.name();
}

// Runs this program with arguments in the start folder; its exit status,
// or -1 when it could not be started or did not end normally.
int RunThisProgram(std::vector<std::string> arguments)
{
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  const std::string caseFolder = std::filesystem::current_path().string();
  std::filesystem::current_path(sStartFolder);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  std::filesystem::current_path(caseFolder);
  if (spawned != 0) {
    return -1;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

bool RanInAFreshProcess()
{
  if (RunsAlone()) {
    return false;
  }
  const std::string name = CurrentCaseName();
  // Whatever this process printed so far comes before the new one's output.
  std::fflush(stdout);
  std::fflush(stderr);
  const int status = RunThisProgram({"--gtest_filter=" + name, "--gtest_brief=1"});
  EXPECT_EQ(status, 0) << name << " failed in a process of its own; its output is above";
  return true;
}

}  // namespace TestSupport

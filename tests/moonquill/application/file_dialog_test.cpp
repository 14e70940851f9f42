// The file choosers with a stand-in "zenity" on PATH: a script that records
// its arguments and prints a path, or fails the way the real one does.

#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using Moonquill::Application::ApplicationHandlerInterface;
using Moonquill::Application::RealtimeApplication;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Derives from the handler interface and overrides nothing, so it only compiles if every interface
// method has a default; the dialogs under test need no window callbacks.
class IdleHandler : public ApplicationHandlerInterface
{
};

class FileDialogTest : public ::testing::Test
{
protected:
  // PATH is changed for the whole process, so SetUp and TearDown must pair up or later tests would
  // find this folder's chooser.
  void SetUp() override
  {
    // getenv's pointer may be invalidated by the setenv below, so its text is copied; an unset
    // PATH is kept as an empty string.
    mPreviousPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (mFolder.Path() + ":" + mPreviousPath).c_str(), 1);
    // Relative names such as debug_log.txt and levels resolve against the working directory, which
    // the open-file test expects to be mFolder's path.
    Moonquill::Core::OpenLog("debug_log.txt", false);
  }

  void TearDown() override
  {
    // Restores PATH even when a test replaced it wholesale, as the missing-chooser test does.
    setenv("PATH", mPreviousPath.c_str(), 1);
    Moonquill::Core::CloseLog();
  }

  // Installs a stand-in chooser whose body runs after it has written its
  // arguments, one a line, to zenity_arguments.txt.
  void InstallChooser(const std::string& body)
  {
    const std::string script = mFolder.Path() + "/zenity";
    // In the script, printf '%s\n' "$@" writes each argument on its own line, overwriting the file
    // on every run before the body decides the output and exit status.
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + mFolder.Path() + "/zenity_arguments.txt\"\n" + body + "\n");
    // Without the execute bit the PATH lookup would not start the script.
    chmod(script.c_str(), 0755);
  }

  std::string Arguments() const { return ReadFile(mFolder.Path() + "/zenity_arguments.txt"); }

  TestSupport::TemporaryDirectory mFolder;
  std::string mPreviousPath;
  IdleHandler mHandler;
  RealtimeApplication mApplication{mHandler};
};

TEST_F(FileDialogTest, OpenReturnsTheChosenExistingFileWithForwardSlashes)
{
  mkdir("levels", 0755);
  WriteFile("levels/level.json", "{}");
  // The C++ literal puts "$PWD\\levels\\level.json" in the script, so sh prints backslashes; the
  // dialog must turn these into forward slashes to match the expected path.
  InstallChooser("printf '%s\\n' \"$PWD\\\\levels\\\\level.json\"");

  std::string path = "previous.json";
  ASSERT_TRUE(mApplication.OpenFileDialog(path, "*.json"));
  EXPECT_EQ(path, mFolder.Path() + "/levels/level.json");
  // The "*.json" filter does not appear among the chooser's arguments.
  EXPECT_EQ(Arguments(), "--file-selection\n");
}

TEST_F(FileDialogTest, SaveReturnsTheNamedFileEvenWhenItDoesNotExistYet)
{
  InstallChooser("echo 'C:\\data\\level.json'");

  std::string path = "previous.json";
  ASSERT_TRUE(mApplication.SaveFileDialog(path, ""));
  // A path that names no existing file is still accepted for saving, with backslashes converted.
  EXPECT_EQ(path, "C:/data/level.json");
  // The chooser, not the caller, asks before an existing file is replaced.
  EXPECT_EQ(Arguments(), "--file-selection\n--save\n--confirm-overwrite\n");
}

TEST_F(FileDialogTest, CancelOrFailureLeavesThePathUntouched)
{
  mkdir("a_folder", 0755);
  struct Case
  {
    const char* what;
    const char* chooserBody;
    bool forSaving;
  };
  // Exit 1 is a cancel and 255 a failure; the last three exit 0 but name a missing file, a folder,
  // or an empty line.
  const Case cases[] = {
    {"open cancelled", "exit 1", false},
    {"save cancelled", "exit 1", true},
    {"chooser failed", "echo broken; exit 255", false},
    {"open of a missing file", "echo \"$PWD/missing.json\"", false},
    {"open of a folder", "echo \"$PWD/a_folder\"", false},
    {"nothing named", "echo", true},
  };
  for (const Case& testCase : cases) {
    // Each case overwrites the same script, so the cases share one fixture and PATH.
    InstallChooser(testCase.chooserBody);
    std::string path = "previous.json";
    const bool chosen = testCase.forSaving ? mApplication.SaveFileDialog(path, "") : mApplication.OpenFileDialog(path, "");
    EXPECT_FALSE(chosen) << testCase.what;
    EXPECT_EQ(path, "previous.json") << testCase.what;
  }
}

TEST_F(FileDialogTest, WithoutAChooserProgramTheDialogFailsAndLogsWhy)
{
  // Only the folder is searched, and it holds no zenity script in this test, so the chooser cannot
  // start at all.
  setenv("PATH", mFolder.Path().c_str(), 1);
  std::string path = "previous.json";
  EXPECT_FALSE(mApplication.OpenFileDialog(path, ""));
  EXPECT_EQ(path, "previous.json");
  EXPECT_NE(ReadFile("debug_log.txt").find("could not start \"zenity\""), std::string::npos) << ReadFile("debug_log.txt");
}

}  // namespace

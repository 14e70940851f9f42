// The polling watcher behind hot reloading, on real files whose times the
// tests set explicitly.

#include "moonquill/core/directory_watcher.h"

#include "moonquill/core/log.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using mqImplementation::DirectoryWatcher;
using TestSupport::TemporaryDirectory;
using TestSupport::WriteFile;
using Strings = std::vector<std::string>;

namespace fs = std::filesystem;

// Shifts a file's last-write time by offset from what it is now.
void ShiftTime(const std::string& path, std::chrono::nanoseconds offset)
{
  // Moving the time relative to its current value keeps each test independent of the clock and of
  // when the file was written.
  fs::last_write_time(path, fs::last_write_time(path) + offset);
}

TEST(DirectoryWatcher, WatcherWithoutFilesReportsNothing)
{
  DirectoryWatcher watcher;
  EXPECT_TRUE(watcher.GetChangedFiles().empty());
}

TEST(DirectoryWatcher, ReportsARewrittenFileOncePerChange)
{
  TemporaryDirectory directory;
  WriteFile("a.json", "{}");
  DirectoryWatcher watcher;
  watcher.WatchFile("a.json");
  // WatchFile stores the file's current time, so the first poll after it is empty.
  EXPECT_TRUE(watcher.GetChangedFiles().empty());

  ShiftTime("a.json", std::chrono::seconds(1));
  EXPECT_EQ(watcher.GetChangedFiles(), Strings{"a.json"});
  // Reporting stores the new time, so an unchanged file is reported once rather than on every
  // poll.
  EXPECT_TRUE(watcher.GetChangedFiles().empty());

  ShiftTime("a.json", std::chrono::seconds(1));
  EXPECT_EQ(watcher.GetChangedFiles(), Strings{"a.json"});
}

// Any change of the time counts: a write within the same millisecond, and a
// file replaced by an older copy (time going backwards).
class DirectoryWatcherTimeChange : public ::testing::TestWithParam<std::chrono::nanoseconds>
{
};

TEST_P(DirectoryWatcherTimeChange, IsReportedOnce)
{
  TemporaryDirectory directory;
  WriteFile("a.json", "{}");
  DirectoryWatcher watcher;
  watcher.WatchFile("a.json");
  ShiftTime("a.json", GetParam());
  EXPECT_EQ(watcher.GetChangedFiles(), Strings{"a.json"});
  EXPECT_TRUE(watcher.GetChangedFiles().empty());
}

// The 10-microsecond offsets are finer than a millisecond; the 400-day ones move the time far in
// either direction.
INSTANTIATE_TEST_SUITE_P(Offsets, DirectoryWatcherTimeChange,
                         ::testing::Values(std::chrono::microseconds(10), -std::chrono::microseconds(10),
                                           -std::chrono::hours(24 * 400), std::chrono::hours(24 * 400)));

TEST(DirectoryWatcher, ReturnsChangedFilesInPathOrder)
{
  TemporaryDirectory directory;
  WriteFile("b.json", "{}");
  WriteFile("a.json", "{}");
  WriteFile("c.json", "{}");
  DirectoryWatcher watcher;
  watcher.WatchFile("c.json");
  watcher.WatchFile("b.json");
  watcher.WatchFile("a.json");
  ShiftTime("c.json", std::chrono::seconds(1));
  ShiftTime("a.json", std::chrono::seconds(2));
  // Files are watched as c, b, a and changed c then a, yet come back sorted by path; the unchanged
  // b is left out.
  EXPECT_EQ(watcher.GetChangedFiles(), (Strings{"a.json", "c.json"}));
}

TEST(DirectoryWatcher, SkipsADeletedFileUntilItComesBack)
{
  TemporaryDirectory directory;
  WriteFile("a.json", "{}");
  DirectoryWatcher watcher;
  watcher.WatchFile("a.json");
  // The recreated file gets this time plus five seconds, so its time differs from the stored one
  // however fast the test runs.
  const fs::file_time_type watchedTime = fs::last_write_time("a.json");
  fs::remove("a.json");
  // A missing file is skipped, not dropped from the watch list, since it is reported once it comes
  // back.
  EXPECT_TRUE(watcher.GetChangedFiles().empty());
  EXPECT_TRUE(watcher.GetChangedFiles().empty());

  WriteFile("a.json", "{\"b\":1}");
  fs::last_write_time("a.json", watchedTime + std::chrono::seconds(5));
  EXPECT_EQ(watcher.GetChangedFiles(), Strings{"a.json"});
}

TEST(DirectoryWatcher, WatchingTwiceKeepsTheFirstTimeAndLogsOnce)
{
  TemporaryDirectory directory;
  Moonquill::Core::OpenLog("log.txt", false);
  WriteFile("a.json", "{}");
  DirectoryWatcher watcher;
  watcher.WatchFile("a.json");
  ShiftTime("a.json", std::chrono::seconds(1));
  // The second WatchFile neither logs nor replaces the stored time, so the shift made between the
  // two calls is still reported.
  watcher.WatchFile("a.json");
  Moonquill::Core::CloseLog();

  EXPECT_EQ(watcher.GetChangedFiles(), Strings{"a.json"});
  EXPECT_EQ(TestSupport::ReadFile("log.txt"), "Now watching file: a.json\n");
}

TEST(DirectoryWatcher, DoesNotWatchAPathThatIsMissing)
{
  TemporaryDirectory directory;
  DirectoryWatcher watcher;
  // A path that does not exist when watched is never added, so it stays unwatched after being
  // created.
  watcher.WatchFile("later.json");
  WriteFile("later.json", "{}");
  ShiftTime("later.json", std::chrono::seconds(1));
  EXPECT_TRUE(watcher.GetChangedFiles().empty());
}

TEST(DirectoryWatcher, WatchesADirectoryByExtensionAndRecursesIntoMatchingFolders)
{
  TemporaryDirectory directory;
  // "data/sheets.json" is a folder whose name ends in the extension, which lets the recursive
  // watcher enter it; "data/other" does not match and is not entered.
  fs::create_directories("data/sheets.json");
  fs::create_directories("data/other");
  const Strings files = {"data/a.json", "data/b.JSON", "data/c.txt", "data/sheets.json/d.json", "data/other/e.json"};
  for (const std::string& file : files) {
    WriteFile(file, "{}");
  }

  // All three watchers are built before the times shift, so every file they hold has a change to
  // report.
  DirectoryWatcher recursive("data/", ".json", true);
  DirectoryWatcher flat("data/", ".json", false);
  DirectoryWatcher everything("data/", "", false);
  for (const std::string& file : files) {
    ShiftTime(file, std::chrono::seconds(1));
  }
  EXPECT_EQ(recursive.GetChangedFiles(), (Strings{"data/a.json", "data/sheets.json/d.json"}));
  EXPECT_EQ(flat.GetChangedFiles(), Strings{"data/a.json"});
  // Matching is case-sensitive, so b.JSON is found only by the empty extension, which matches
  // every file.
  EXPECT_EQ(everything.GetChangedFiles(), (Strings{"data/a.json", "data/b.JSON", "data/c.txt"}));
}

TEST(DirectoryWatcher, RecursionDoesNotFollowLinksToFoldersButWatchesLinksToFiles)
{
  TemporaryDirectory directory;
  fs::create_directories("data/sub");
  fs::create_directories("elsewhere");
  WriteFile("data/a.json", "{}");
  WriteFile("elsewhere/b.json", "{}");
  // data/self points back at data and would loop if followed; data/sub/elsewhere leads out of the
  // tree.
  fs::create_directory_symlink(".", "data/self");
  fs::create_directory_symlink("../elsewhere", "data/sub/elsewhere");
  fs::create_symlink("../a.json", "data/sub/link.json");
  Moonquill::Core::OpenLog("log.txt", false);
  DirectoryWatcher watcher("data/", "", true);
  Moonquill::Core::CloseLog();

  // With an empty extension recursion enters data/sub and watches the file link under its own
  // path, but enters neither folder link.
  EXPECT_EQ(TestSupport::ReadFile("log.txt"),
      "Now watching file: data/a.json\nNow watching file: data/sub/link.json\n");
  ShiftTime("data/a.json", std::chrono::seconds(1));
  ShiftTime("elsewhere/b.json", std::chrono::seconds(1));
  // Shifting data/a.json also changes the time read through link.json, so both are reported;
  // elsewhere/b.json was never watched.
  EXPECT_EQ(watcher.GetChangedFiles(), (Strings{"data/a.json", "data/sub/link.json"}));
}

TEST(DirectoryWatcher, DirectoryThatCannotBeReadAddsNothing)
{
  TemporaryDirectory directory;
  // A folder that cannot be read adds nothing, and polling stays empty.
  DirectoryWatcher watcher("missing/", ".json", true);
  EXPECT_TRUE(watcher.GetChangedFiles().empty());
}

}  // namespace

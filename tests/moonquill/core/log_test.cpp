/*
 * Tests the global log: OpenLog points it at a file, Log and LogIf copy printf-style text to
 * standard output and to that file, SaveLog leaves the file usable for further lines, and CloseLog
 * returns output to the console alone. The log state lives outside any test, so the fixture closes
 * it after each test and gives each test its own folder. Lines appear exactly as written and must
 * be whole in the file as soon as Log returns. They must also stay whole when several threads
 * write at once.
 */
#include "moonquill/core/log.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Moonquill::Core::CloseLog;
using Moonquill::Core::Log;
using Moonquill::Core::LogIf;
using Moonquill::Core::OpenLog;
using Moonquill::Core::SaveLog;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

class LogTest : public ::testing::Test
{
protected:
  // An open log survives from one test to the next, and a second OpenLog keeps the first file.
  // Without this close, the next test's OpenLog would be ignored.
  void TearDown() override { CloseLog(); }

  TestSupport::TemporaryDirectory mFolder;
};

TEST_F(LogTest, WritesLinesToFileAndStandardOutputWithoutAddingNewlines)
{
  OpenLog("debug_log.txt", false);
  ::testing::internal::CaptureStdout();
  Log("first %d", 1);
  // Log adds no newline, so " continued" joins the first line.
  Log(" continued\n");
  Log("second\n");
  const std::string standardOutput = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(standardOutput, "first 1 continued\nsecond\n");
  // Every line is flushed at once, so the file holds it before any close.
  EXPECT_EQ(ReadFile("debug_log.txt"), "first 1 continued\nsecond\n");
}

TEST_F(LogTest, FalseConditionWritesNothingAnywhere)
{
  OpenLog("debug_log.txt", false);
  ::testing::internal::CaptureStdout();
  LogIf(false, "hidden %s\n", "text");
  LogIf(true, "shown\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shown\n");
  EXPECT_EQ(ReadFile("debug_log.txt"), "shown\n");
}

TEST_F(LogTest, OpeningTruncatesAnEarlierLog)
{
  WriteFile("debug_log.txt", "left over from the last run\n");
  OpenLog("debug_log.txt", true);
  Log("Started\n");
  EXPECT_EQ(ReadFile("debug_log.txt"), "Started\n");
}

TEST_F(LogTest, SecondOpenKeepsTheFirstFile)
{
  OpenLog("first.txt", false);
  // A log that is already open keeps its file, so this call changes nothing.
  OpenLog("second.txt", false);
  Log("line\n");
  EXPECT_EQ(ReadFile("first.txt"), "line\n");
  EXPECT_EQ(ReadFile("second.txt"), "");
}

TEST_F(LogTest, SaveKeepsEverythingAndLaterLinesAppend)
{
  OpenLog("debug_log.txt", false);
  Log("before\n");
  // Saving does not truncate, and lines logged after a save append to the same file.
  SaveLog();
  EXPECT_EQ(ReadFile("debug_log.txt"), "before\n");
  Log("after\n");
  SaveLog();
  Log("last\n");
  EXPECT_EQ(ReadFile("debug_log.txt"), "before\nafter\nlast\n");
}

TEST_F(LogTest, CloseStopsFileOutputAndIsHarmlessTwice)
{
  CloseLog();  // never opened: nothing to do
  OpenLog("debug_log.txt", false);
  Log("kept\n");
  CloseLog();
  CloseLog();
  ::testing::internal::CaptureStdout();
  Log("console only\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "console only\n");
  EXPECT_EQ(ReadFile("debug_log.txt"), "kept\n");
}

TEST_F(LogTest, ReopeningAfterCloseTruncatesTheNewPath)
{
  OpenLog("one.txt", false);
  Log("a\n");
  CloseLog();
  OpenLog("two.txt", false);
  Log("b\n");
  EXPECT_EQ(ReadFile("one.txt"), "a\n");
  EXPECT_EQ(ReadFile("two.txt"), "b\n");
}

TEST_F(LogTest, UnopenableFileIsReportedOnStandardOutput)
{
  ::testing::internal::CaptureStdout();
  // The failure is reported on standard output, and later lines still reach the console.
  OpenLog("no_such_folder/debug_log.txt", false);
  Log("still works\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Failed to open file for log: \"no_such_folder/debug_log.txt\".\n"
            "still works\n");
}

TEST_F(LogTest, OverlongLineIsCutAtTheBufferLimit)
{
  OpenLog("debug_log.txt", false);
  const std::string longText(10000, 'x');
  ::testing::internal::CaptureStdout();
  Log("%s", longText.c_str());
  ::testing::internal::GetCapturedStdout();
  // Only 8191 of the 10000 bytes reach the file, and no newline is added.
  EXPECT_EQ(ReadFile("debug_log.txt"), std::string(8191, 'x'));
}

TEST_F(LogTest, LinesFromSeveralThreadsNeverInterleave)
{
  OpenLog("debug_log.txt", false);
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  ::testing::internal::CaptureStdout();
  std::vector<std::thread> writers;
  for (int thread = 0; thread < kThreads; ++thread) {
    writers.emplace_back([thread] {
      for (int line = 0; line < kLines; ++line) {
        // Each line is "thread N line NNNN " (19 bytes) followed by 200 copies of the thread's
        // letter, which makes 219 bytes.
        Log("thread %d line %04d %s\n", thread, line, std::string(200, static_cast<char>('a' + thread)).c_str());
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  ::testing::internal::GetCapturedStdout();

  std::istringstream file(ReadFile("debug_log.txt"));
  std::string text;
  int lineCount = 0;
  while (std::getline(file, text)) {
    ++lineCount;
    ASSERT_EQ(text.size(), 219u) << "a line was torn: " << text;
    // Byte 7 is the thread digit, and the rest of the line must be that thread's letter only.
    const char marker = static_cast<char>('a' + (text[7] - '0'));
    EXPECT_EQ(text.substr(19), std::string(200, marker));
  }
  EXPECT_EQ(lineCount, kThreads * kLines);
}

}  // namespace

/*
 * Checks the fixed-size text builder that crash reports are written into, and the helpers that
 * compose a report with it: stack lines, the header, the report file name and the closing notice.
 * Each test lends a char array and its size to a CrashReportText, runs one helper or a few
 * appends, and compares Text() with the whole expected string. These strings pin the format
 * exactly: tab padding before the line column, -1 for an unknown line, the date in UTC, and text
 * cut to fit while keeping its terminator.
 */
#include "moonquill/core/implementation/crash_report_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

namespace {

using mqImplementation::CrashReportFrame;
using mqImplementation::CrashReportText;

// Formats one frame into a local buffer large enough for the 120-character name below, and copies
// the text out before the buffer goes out of scope.
std::string StackLine(const CrashReportFrame& frame)
{
  char buffer[4096];
  CrashReportText text(buffer, sizeof(buffer));
  mqImplementation::AppendStackLine(&text, frame);
  return text.Text();
}

TEST(CrashReportTextTest, AlignsTheLineColumnWithTabsByNameLength)
{
  struct Case
  {
    std::size_t nameLength;
    int tabs;
  };
  // The tabs pad "name()" toward column 56 with tab stops every 8, so tabs = 7 - (nameLength + 2)
  // / 8, never below zero. For example, 6 characters give "ffffff()" of length 8, 8 / 8 = 1, so 6
  // tabs; 54 characters give 56 / 8 = 7, so none.
  const Case cases[] = {{1, 7}, {5, 7}, {6, 6}, {13, 6}, {14, 5}, {53, 1}, {54, 0}, {120, 0}};
  for (const Case& testCase : cases) {
    const std::string name(testCase.nameLength, 'f');
    CrashReportFrame frame;
    frame.name = name.c_str();
    frame.file = "/home/dev/dunehowler/source/player.cpp";
    frame.line = 42;
    frame.module = "dunehowler";
    EXPECT_EQ(StackLine(frame), name + "()" + std::string(testCase.tabs, '\t') + " At line 42 in player.cpp [dunehowler]\n")
        << "name of " << testCase.nameLength << " characters";
  }
}

TEST(CrashReportTextTest, FrameWithoutNameShowsItsAddressAndModuleOffset)
{
  CrashReportFrame frame;
  frame.address = 0x7f0012345678;
  frame.module = "libc.so.6";
  frame.moduleOffset = 0x2a3b4;
  // An unnamed frame shows its address in lowercase hex without "()"; "0x7f0012345678" is 14
  // characters, so 6 tabs by the same rule. The unset line shows as -1, the unset file as nothing,
  // and the offset is joined to the module with "+".
  EXPECT_EQ(StackLine(frame), "0x7f0012345678\t\t\t\t\t\t At line -1 in  [libc.so.6+0x2a3b4]\n");
}

TEST(CrashReportTextTest, FrameWithoutFileOrModuleLeavesThemOut)
{
  CrashReportFrame frame;
  frame.name = "Update";
  // "Update()" is 8 characters, hence 6 tabs, and with no module the bracketed part is left out.
  EXPECT_EQ(StackLine(frame), "Update()\t\t\t\t\t\t At line -1 in \n");

  CrashReportFrame unknown;
  unknown.address = 0x10;
  // "0x10" is 4 characters, so 7 tabs.
  EXPECT_EQ(StackLine(unknown), "0x10\t\t\t\t\t\t\t At line -1 in \n");
}

// The date and time come from the report's own arithmetic; the C library's
// calendar is the oracle.
TEST(CrashReportTextTest, HeaderCarriesDateTimePathAndExceptionName)
{
  // Fields run seconds, minutes, hour, day, zero-based month, years since 1900; the cases cross
  // the 2000 leap day, the non-leap 2100 and a time before 1970 whose seconds are negative.
  const std::tm dates[] = {
      {9, 8, 7, 5, 2, 126, 0, 0, 0, 0, nullptr},     // 2026-03-05 07:08:09
      {59, 59, 23, 31, 11, 99, 0, 0, 0, 0, nullptr},  // 1999-12-31 23:59:59
      {0, 0, 12, 29, 1, 100, 0, 0, 0, 0, nullptr},    // 2000-02-29 12:00:00
      {1, 0, 0, 1, 2, 200, 0, 0, 0, 0, nullptr},      // 2100-03-01 00:00:01
      {0, 30, 23, 31, 11, 69, 0, 0, 0, 0, nullptr},   // 1969-12-31 23:30:00
  };
  for (std::tm date : dates) {
    // timegm reads the date as UTC, so the strftime text only matches if the header renders the
    // seconds in UTC too.
    const std::time_t seconds = timegm(&date);
    char expectedDate[32];
    std::strftime(expectedDate, sizeof(expectedDate), "%m/%d/%y %H:%M:%S", &date);

    char buffer[1024];
    CrashReportText report(buffer, sizeof(buffer));
    mqImplementation::AppendCrashReportHeader(&report, seconds, "/opt/games/dunehowler", "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_EQ(std::string(report.Text()), std::string("Crash Log\n-----------------------\n\nOn: ") + expectedDate +
                                              "\nBy: /opt/games/dunehowler\nType: EXCEPTION_ACCESS_VIOLATION\n\n"
                                              "Stack Trace:\n-----------------------\n");
  }
}

TEST(CrashReportTextTest, ReportIsNamedAfterTheExecutableFileWithoutItsExtension)
{
  struct Case
  {
    const char* executablePath;
    const char* reportName;
  };
  const Case cases[] = {
      {"/opt/games/dunehowler", "dunehowler_crash.log"},
      {"/opt/games/dunehowler.bin", "dunehowler_crash.log"},
      // A dot in a folder name is no extension of the file.
      {"/home/dev/dune.howler/build/dunehowler", "dunehowler_crash.log"},
      {"/opt/game.v2/run.x86_64", "run_crash.log"},
      {"dunehowler", "dunehowler_crash.log"},
      {"/opt/games/.hidden", ".hidden_crash.log"},
  };
  for (const Case& testCase : cases) {
    char buffer[256];
    CrashReportText name(buffer, sizeof(buffer));
    mqImplementation::MakeCrashReportFileName(testCase.executablePath, &name);
    EXPECT_STREQ(name.Text(), testCase.reportName) << testCase.executablePath;
  }
}

TEST(CrashReportTextTest, NoticeSaysWhetherTheReportWasWritten)
{
  char buffer[256];
  CrashReportText written(buffer, sizeof(buffer));
  mqImplementation::AppendCrashReportNotice(&written, "dunehowler_crash.log", true);
  EXPECT_STREQ(written.Text(), "Critical Failure: Crash report written to: \"dunehowler_crash.log\"\n");

  CrashReportText failed(buffer, sizeof(buffer));
  mqImplementation::AppendCrashReportNotice(&failed, "dunehowler_crash.log", false);
  EXPECT_STREQ(failed.Text(), "Critical Failure: Crash report could not be written to: \"dunehowler_crash.log\"\n");
}

TEST(CrashReportTextTest, TextThatDoesNotFitIsCutAndStaysTerminated)
{
  char buffer[8];
  // Eight bytes hold seven characters and the terminator; the last byte is preset so the check
  // fails unless the builder writes the terminator there itself.
  buffer[7] = 'x';
  CrashReportText text(buffer, sizeof(buffer));
  text.Append("abcd");
  text.AppendInteger(123456);
  // "abcd" plus "123456" is cut after seven characters, so only "123" of the number fits.
  EXPECT_STREQ(text.Text(), "abcd123");
  EXPECT_EQ(text.Length(), 7u);
  text.Append("more");
  EXPECT_STREQ(text.Text(), "abcd123");
}

TEST(CrashReportTextTest, WritesNumbersAtTheirLimits)
{
  char buffer[128];
  CrashReportText text(buffer, sizeof(buffer));
  // LLONG_MIN cannot be negated within long long, so it is the hardest value for the digit writer;
  // zero must still print a digit in both forms.
  text.AppendInteger(LLONG_MIN);
  text.Append(" ");
  text.AppendInteger(0);
  text.Append(" ");
  text.AppendHexadecimal(0);
  text.Append(" ");
  text.AppendHexadecimal(UINT64_MAX);
  EXPECT_STREQ(text.Text(), "-9223372036854775808 0 0x0 0xffffffffffffffff");
}

}  // namespace

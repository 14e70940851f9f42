/*
 * Formats printf-style messages into single lines and hands each line to WriteLine, which appends
 * it to the results file and echoes it to the standard output. ReportTestMessage prefixes the
 * shortened source path and line number. ReportErrorIf does the same only when its condition
 * holds, and then fails the running test.
 */
#include "moonquill/tests/test_report.h"

#include "moonquill/tests/test_case_interface.h"

#include <cstdio>

namespace {

constexpr std::size_t kReportLineBufferSize = 4096;

std::string FormatLine(const char* format, va_list arguments)
{
  char buffer[kReportLineBufferSize] = {};
  std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  return std::string(buffer);
}

// Source paths differ between machines up to the framework's own folder, so
// the report names files from there on.
std::string CutPathAtFramework(const std::string& path)
{
  // rfind picks the last "moonquill", so "/build/moonquill/source/moonquill/tests/a.cpp" becomes
  // "moonquill/tests/a.cpp".
  const std::size_t start = path.rfind("moonquill");
  return (start == std::string::npos) ? path : path.substr(start);
}

void WriteLine(const std::string& line)
{
  // The file is opened in append mode; RunAllTests empties it once at the start of a run.
  FILE* file = std::fopen(Moonquill::Core::UnitTest::kTestResultsFilename.c_str(), "a");
  if (file == nullptr) {
    return;
  }
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  std::fflush(file);
  std::fclose(file);
}

}  // namespace

namespace Moonquill::Core::UnitTest {

const std::string kTestResultsFilename = "test_results.txt";

void ReportErrorIf(bool condition, const char* file, int line, const char* format, ...)
{
  if (!condition) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  // The report line is written before the test is failed, and FailRunningTest adds no failure text
  // of its own.
  ReportTestMessage(file, line, format, arguments);
  va_end(arguments);
  FailRunningTest();
}

void ReportTestMessage(const char* file, int line, const char* format, va_list arguments)
{
  const std::string message = FormatLine(format, arguments);
  WriteLine(CutPathAtFramework(file) + ": " + std::to_string(line) + ": " + message);
}

void ReportTestMessage(const char* file, int line, const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  ReportTestMessage(file, line, format, arguments);
  va_end(arguments);
}

void PrintTestOutput(const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  const std::string line = FormatLine(format, arguments);
  // The arguments are consumed by FormatLine, so va_end can come before the line is written.
  va_end(arguments);
  WriteLine(line);
}

}  // namespace Moonquill::Core::UnitTest

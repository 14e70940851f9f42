#ifndef MOONQUILL_TESTS_TEST_REPORT_H
#define MOONQUILL_TESTS_TEST_REPORT_H

// The self-tests' plain-text report: every line goes to the standard output
// and is appended to "test_results.txt" in the working folder, which is
// opened, flushed and closed for each line so that a crash loses nothing.
// When the file cannot be opened (a folder of that name, a read-only working
// folder) the line is dropped from both outputs and the run goes on. Lines
// are cut to 4095 characters.

#include <cstdarg>
#include <string>

namespace Moonquill::Core::UnitTest {

// "test_results.txt", relative to the working folder.
extern const std::string kTestResultsFilename;

// When condition holds: writes one report line naming file and line (see
// ReportTestMessage) and, when a test body is running, fails that test
// without adding to its failure text. Callers pass their own __FILE__ and
// __LINE__.
void ReportErrorIf(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Writes "file: line: message", the file cut to the part from its last
// "moonquill" on (a path without it stays whole).
void ReportTestMessage(const char* file, int line, const char* format, va_list arguments);
void ReportTestMessage(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Writes the formatted message as one line.
void PrintTestOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Moonquill::Core::UnitTest

#endif

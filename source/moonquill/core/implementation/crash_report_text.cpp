/*
 * Builds a crash report's text in fixed buffers the caller owns: CrashReportText appends with
 * silent truncation, and the free functions write the header with date, executable and exception
 * name, one aligned line per stack frame, the closing rule, the log notice and the report's file
 * name. Dates, decimal and hexadecimal numbers are turned into digits by hand in plain integer
 * arithmetic. A report is built by calling the header, then the stack line for each frame, then
 * the footer on the same CrashReportText.
 */
#include "moonquill/core/implementation/crash_report_text.h"

#include <cstring>

namespace {

constexpr const char* kRule = "-----------------------\n";
constexpr int kTabWidth = 8;
constexpr int kNameColumnTabs = 7;
constexpr std::int64_t kSecondsPerDay = 86400;

const char* OrEmpty(const char* text)
{
  return text != nullptr ? text : "";
}

const char* AfterLastSlash(const char* path)
{
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Keeps the last two decimal digits: 7 gives "07" and 123 gives "23".
void AppendTwoDigits(mqImplementation::CrashReportText* report, int value)
{
  const char digits[2] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  report->Append(digits, 2);
}

struct CivilDate
{
  int year;
  int month;
  int day;
};

// Days since 1970-01-01 to the proleptic Gregorian calendar, in plain integer
// arithmetic: the C library's conversions may take locks.
CivilDate CivilDateFromDays(std::int64_t days)
{
  // Traced for days 0: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, monthIndex 10, which
  // yields day 1, month 1, year 1970.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// "MM/DD/YY HH:MM:SS"
void AppendDateAndTime(mqImplementation::CrashReportText* report, std::int64_t localSeconds)
{
  // Integer division truncates toward zero, so times before 1970 are corrected below: -1 second
  // becomes day -1 at second 86399, that is 12/31/69 23:59:59.
  std::int64_t days = localSeconds / kSecondsPerDay;
  std::int64_t secondOfDay = localSeconds % kSecondsPerDay;
  if (secondOfDay < 0) {
    secondOfDay += kSecondsPerDay;
    --days;
  }
  const CivilDate date = CivilDateFromDays(days);
  AppendTwoDigits(report, date.month);
  report->Append("/");
  AppendTwoDigits(report, date.day);
  report->Append("/");
  // Keeps the two-digit year non-negative: 2024 gives 24 and year -1 gives 99.
  AppendTwoDigits(report, (date.year % 100 + 100) % 100);
  report->Append(" ");
  AppendTwoDigits(report, static_cast<int>(secondOfDay / 3600));
  report->Append(":");
  AppendTwoDigits(report, static_cast<int>(secondOfDay / 60 % 60));
  report->Append(":");
  AppendTwoDigits(report, static_cast<int>(secondOfDay % 60));
}

}  // namespace

namespace mqImplementation {

CrashReportText::CrashReportText(char* buffer, std::size_t capacity)
  : mBuffer(buffer)
  , mCapacity(capacity)
{
  // With zero capacity the buffer is never touched, and every Append returns at once.
  if (mCapacity > 0) {
    mBuffer[0] = '\0';
  }
}

void CrashReportText::Append(const char* text)
{
  Append(text, std::strlen(text));
}

void CrashReportText::Append(const char* text, std::size_t length)
{
  if (mCapacity == 0) {
    return;
  }
  // One byte stays reserved for the terminator, so room cannot underflow; with capacity 8 and
  // length 5, appending "abc" keeps only "ab".
  const std::size_t room = mCapacity - 1 - mLength;
  const std::size_t count = length < room ? length : room;
  std::memcpy(mBuffer + mLength, text, count);
  mLength += count;
  mBuffer[mLength] = '\0';
}

void CrashReportText::AppendInteger(long long value)
{
  char digits[24];
  std::size_t start = sizeof(digits);
  // Negated digit by digit, so that the smallest value does not overflow.
  const bool negative = value < 0;
  // The do-while writes a single "0" for zero; 24 bytes hold the 19 digits and the sign of any
  // long long, for example -123 gives digit -3, negated to '3'.
  do {
    const int digit = static_cast<int>(value % 10);
    digits[--start] = static_cast<char>('0' + (negative ? -digit : digit));
    value /= 10;
  } while (value != 0);
  if (negative) {
    digits[--start] = '-';
  }
  Append(digits + start, sizeof(digits) - start);
}

void CrashReportText::AppendHexadecimal(std::uint64_t value)
{
  char digits[18];
  std::size_t start = sizeof(digits);
  // Sixteen hexadecimal digits plus "0x" fill at most the 18 bytes; 255 gives "0xff" and 0 gives
  // "0x0".
  do {
    digits[--start] = "0123456789abcdef"[value & 0xFu];
    value >>= 4;
  } while (value != 0);
  digits[--start] = 'x';
  digits[--start] = '0';
  Append(digits + start, sizeof(digits) - start);
}

void AppendCrashReportHeader(CrashReportText* report, std::int64_t localSeconds, const char* executablePath,
                             const char* exceptionName)
{
  report->Append("Crash Log\n");
  report->Append(kRule);
  report->Append("\nOn: ");
  AppendDateAndTime(report, localSeconds);
  report->Append("\nBy: ");
  report->Append(OrEmpty(executablePath));
  report->Append("\nType: ");
  report->Append(OrEmpty(exceptionName));
  report->Append("\n\nStack Trace:\n");
  report->Append(kRule);
}

void AppendStackLine(CrashReportText* report, const CrashReportFrame& frame)
{
  const std::size_t lengthBefore = report->Length();
  const char* name = OrEmpty(frame.name);
  const bool named = name[0] != '\0';
  if (named) {
    report->Append(name);
    report->Append("()");
  } else {
    report->AppendHexadecimal(frame.address);
  }
  // The column's width in eight-wide tabs is subtracted from seven: "main()" is 6 characters and
  // gets 7 tabs, a 20-character name gets 5, and a name of 56 or more gets none because the loop
  // then never runs.
  const int tabs = kNameColumnTabs - static_cast<int>((report->Length() - lengthBefore) / kTabWidth);
  for (int tab = 0; tab < tabs; ++tab) {
    report->Append("\t");
  }
  report->Append(" At line ");
  report->AppendInteger(frame.line);
  report->Append(" in ");
  report->Append(AfterLastSlash(OrEmpty(frame.file)));
  const char* module = OrEmpty(frame.module);
  if (module[0] != '\0') {
    report->Append(" [");
    report->Append(module);
    // Only an unnamed frame shows its offset into the module, since the name already identifies a
    // named one.
    if (!named) {
      report->Append("+");
      report->AppendHexadecimal(frame.moduleOffset);
    }
    report->Append("]");
  }
  report->Append("\n");
}

void AppendCrashReportFooter(CrashReportText* report)
{
  report->Append(kRule);
}

void AppendCrashReportNotice(CrashReportText* notice, const char* fileName, bool written)
{
  notice->Append(written ? "Critical Failure: Crash report written to: \""
                         : "Critical Failure: Crash report could not be written to: \"");
  notice->Append(OrEmpty(fileName));
  notice->Append("\"\n");
}

void MakeCrashReportFileName(const char* executablePath, CrashReportText* fileName)
{
  const char* name = AfterLastSlash(OrEmpty(executablePath));
  // The dot is searched only after the last slash: "/opt/game.v2/run.x86" gives "run_crash.log",
  // ".hidden" gives ".hidden_crash.log".
  const char* dot = std::strrchr(name, '.');
  // A leading dot marks a hidden file, not an extension.
  const std::size_t length = (dot != nullptr && dot != name) ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  fileName->Append(name, length);
  fileName->Append("_crash.log");
}

}  // namespace mqImplementation

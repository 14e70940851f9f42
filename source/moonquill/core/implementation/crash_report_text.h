#ifndef MOONQUILL_CORE_IMPLEMENTATION_CRASH_REPORT_TEXT_H
#define MOONQUILL_CORE_IMPLEMENTATION_CRASH_REPORT_TEXT_H

// The text of a crash report, built without touching the heap: the report is
// written from a fault handler, possibly while another thread holds the
// allocator's lock or the crashing thread has corrupted it.

#include <cstddef>
#include <cstdint>

namespace mqImplementation {

// Text appended into a buffer the caller owns. What does not fit is dropped;
// the text always stays terminated.
class CrashReportText
{
public:
  CrashReportText(char* buffer, std::size_t capacity);

  void Append(const char* text);
  void Append(const char* text, std::size_t length);
  void AppendInteger(long long value);
  // "0x" followed by lower-case hexadecimal digits without leading zeros.
  void AppendHexadecimal(std::uint64_t value);

  const char* Text() const { return mBuffer; }
  std::size_t Length() const { return mLength; }

private:
  char* mBuffer;
  std::size_t mCapacity;
  std::size_t mLength = 0;
};

// One frame of a crash report's stack trace. Null texts count as empty.
struct CrashReportFrame
{
  const char* name = nullptr;
  const char* file = nullptr;
  int line = -1;
  const char* module = nullptr;
  std::uint64_t address = 0;
  std::uint64_t moduleOffset = 0;
};

// The lines from "Crash Log" down to the stack trace's opening rule.
// localSeconds counts seconds since 1970-01-01 00:00:00 in local time.
void AppendCrashReportHeader(CrashReportText* report, std::int64_t localSeconds, const char* executablePath,
                             const char* exceptionName);

// "name()", tabs that align the next column, " At line N in file" with the
// file's folders removed, and " [module]" when the module is known. A frame
// without a name shows its address instead and its module with the offset
// into it, so that it can still be looked up later.
void AppendStackLine(CrashReportText* report, const CrashReportFrame& frame);

// The rule that closes the stack trace.
void AppendCrashReportFooter(CrashReportText* report);

// The log line that tells where the report went, or that it could not be
// written to fileName.
void AppendCrashReportNotice(CrashReportText* notice, const char* fileName, bool written);

// The report's file name for an executable path: the executable's file name
// without its extension, followed by "_crash.log". Dots in folder names do
// not count.
void MakeCrashReportFileName(const char* executablePath, CrashReportText* fileName);

}  // namespace mqImplementation

#endif

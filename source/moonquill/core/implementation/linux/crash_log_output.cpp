/*
 * Sends crash report text to standard output and, after SetCrashLogFile, also to that file's
 * descriptor, through raw write calls rather than the FILE's buffer.
 */
#include "moonquill/core/implementation/crash_log_output.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> sLogFileDescriptor{-1};

void WriteAll(int descriptor, const char* text, std::size_t length)
{
  while (length > 0) {
    const ssize_t written = write(descriptor, text, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A failed or zero-byte write drops the rest, so output may be cut short but never loops
    // forever.
    if (written <= 0) {
      return;
    }
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace

namespace mqImplementation {

void SetCrashLogFile(std::FILE* file)
{
  sLogFileDescriptor.store(file != nullptr ? fileno(file) : -1);
}

void WriteCrashLogText(const char* text, std::size_t length)
{
  WriteAll(STDOUT_FILENO, text, length);
  const int descriptor = sLogFileDescriptor.load();
  if (descriptor >= 0) {
    WriteAll(descriptor, text, length);
  }
}

}  // namespace mqImplementation

/*
 * Sends each formatted line to standard output, the debugger channel and an optional log file, and
 * opens, saves and closes that file. The file handle and its path are process-wide statics reached
 * through accessor functions. Every write and every file operation holds the shared diagnostics
 * recursive mutex. Each change of the handle is handed on to the crash-log output.
 */
#include "moonquill/core/log.h"

#include "moonquill/core/implementation/console.h"
#include "moonquill/core/implementation/crash_log_output.h"
#include "moonquill/core/implementation/diagnostics_lock.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr std::size_t kLogLineBufferSize = 8192;

// Function-local statics: the log is used by other static initialisers.
FILE*& LogFile()
{
  static FILE* file = nullptr;
  return file;
}

std::string& LogPath()
{
  static std::string path;
  return path;
}

void WriteLine(const char* format, va_list arguments)
{
  // Formatting happens before the lock is taken, so the lock covers only the writes. vsnprintf
  // cuts the text to 8191 characters plus the terminator.
  char buffer[kLogLineBufferSize] = {};
  std::vsnprintf(buffer, sizeof(buffer), format, arguments);

  // The mutex is recursive because OpenLog and SaveLog call Log while they already hold it.
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  std::fputs(buffer, stdout);
  mqImplementation::WriteDebuggerOutput(buffer);
  if (FILE* file = LogFile()) {
    std::fputs(buffer, file);
    // The file is flushed after every line, so text written before a crash is on disk.
    std::fflush(file);
  }
}

}  // namespace

namespace Moonquill::Core {

void OpenLog(const std::string& filepath, bool createConsole)
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  if (createConsole) {
    mqImplementation::OpenConsoleWindow();
  }
  if (LogFile() != nullptr) {
    return;
  }
  LogPath() = filepath;
  // Mode "w" truncates any earlier log at this path.
  LogFile() = std::fopen(filepath.c_str(), "w");
  // The crash-log output receives the handle even when fopen failed and it is null.
  mqImplementation::SetCrashLogFile(LogFile());
  if (LogFile() == nullptr) {
    Log("Failed to open file for log: \"%s\".\n", filepath.c_str());
  }
}

void Log(const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  WriteLine(format, arguments);
  va_end(arguments);
}

void LogIf(bool condition, const char* format, ...)
{
  if (!condition) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  WriteLine(format, arguments);
  va_end(arguments);
}

void SaveLog()
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  if (FILE* file = LogFile()) {
    // The crash-log output is detached before fclose, so it is never left holding a closed FILE.
    mqImplementation::SetCrashLogFile(nullptr);
    std::fflush(file);
    std::fclose(file);
    // Reopening in mode "a" keeps everything just flushed and appends after it.
    LogFile() = std::fopen(LogPath().c_str(), "a");
    mqImplementation::SetCrashLogFile(LogFile());
    if (LogFile() == nullptr) {
      Log("Failed to open Log: \"%s\" after saving.\n", LogPath().c_str());
    }
  }
  std::fflush(stdout);
}

void CloseLog()
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  if (FILE* file = LogFile()) {
    mqImplementation::SetCrashLogFile(nullptr);
    std::fflush(file);
    std::fclose(file);
    LogFile() = nullptr;
  }
}

void SetLogTextAttribute(std::uint16_t attribute)
{
  std::lock_guard<std::recursive_mutex> lock(mqImplementation::DiagnosticsMutex());
  mqImplementation::SetConsoleTextAttribute(attribute);
}

}  // namespace Moonquill::Core

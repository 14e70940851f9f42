#ifndef MOONQUILL_CORE_IMPLEMENTATION_CRASH_LOG_OUTPUT_H
#define MOONQUILL_CORE_IMPLEMENTATION_CRASH_LOG_OUTPUT_H

#include <cstddef>
#include <cstdio>

// The crash report's way into the log. A fault handler cannot use Log: it
// formats into buffers, takes the log's lock and goes through the standard
// streams, any of which the crashing program may hold or have corrupted.
namespace mqImplementation {

// Tells the crash path which file the log writes to (null for none). The log
// calls it whenever it opens, reopens or closes its file.
void SetCrashLogFile(std::FILE* file);

// Writes text to the standard output and the log file directly, without
// locks, buffers or allocation. The log flushes every line, so the text lands
// behind everything logged before.
void WriteCrashLogText(const char* text, std::size_t length);

}  // namespace mqImplementation

#endif

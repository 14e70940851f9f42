#ifndef MOONQUILL_CORE_LOG_H
#define MOONQUILL_CORE_LOG_H

// The framework's one diagnostic output. Every line goes to the standard
// output, the debugger channel (none on this platform, so it is dropped) and
// the log file when one is open. There are no levels: a line's prefix
// ("mqError:", "mqWarning:", ...) tells its kind. No newline is added.
//
// All operations are safe to call from several threads: the outputs and the
// open/save/close operations share one lock, so lines never interleave
// inside the file.

#include <cstdint>
#include <string>

namespace Moonquill::Core {

// Creates the console first when createConsole is true; then, unless a log
// file is already open, remembers filepath and opens it with truncation.
// A second call while open leaves the first file in force.
void OpenLog(const std::string& filepath, bool createConsole);

// Formats printf-style (at most 8191 characters; longer text is cut) and
// writes the text to every output, flushing the file.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Nothing at all, not even formatting, unless condition holds; then as Log.
void LogIf(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Flushes and closes the log file and reopens it for appending, so that all
// written so far is on disk; always flushes the standard output.
void SaveLog();

// Flushes and closes the log file; does nothing when none is open.
void CloseLog();

// Sets the colour of later standard-output text from a console attribute
// word: bits 0-2 blue, green, red of the text, bit 3 bright, bits 4-7 the
// same for the background. Ignored when standard output is no terminal.
void SetLogTextAttribute(std::uint16_t attribute);

}  // namespace Moonquill::Core

#endif

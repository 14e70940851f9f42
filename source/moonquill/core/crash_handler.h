#ifndef MOONQUILL_CORE_CRASH_HANDLER_H
#define MOONQUILL_CORE_CRASH_HANDLER_H

// The guard around the game's main function. When a hardware or system fault
// (invalid memory access, integer division by zero, stack overflow, illegal
// instruction, abort) happens on the guarded thread and no debugger is
// attached, the guard writes a crash report named after the executable
// ("<name>_crash.log" in the working directory) with the fault's name, the
// date and time, the executable's path and a symbolised stack trace, copies
// it into the log and ends the process with exit code 10. With a debugger
// attached the fault is left to the debugger.

#include <exception>

namespace mqImplementation {
// The platform's description of a fault.
struct ExceptionInformation;
}  // namespace mqImplementation

namespace Moonquill::Core {

// The exit code of a process that the guard ended after a crash.
constexpr int kCrashExitCode = 10;

// Runs gameMain(argc, argv) inside the guard and returns its result. Guards
// only the calling thread; faults on other threads keep their default
// effect. Guards do not nest.
int RunWithCrashHandler(int (*gameMain)(int, char**), int argc, char** argv);

// The same guard around a function without arguments or result.
void RunWithCrashHandler(void (*function)());

// Writes the crash report for a fault and copies it into the log, without
// allocating or taking locks (it runs inside the fault handler). Logs whether
// the report file could be written. Returns true: the report is in the log
// either way.
bool WriteCrashReport(const mqImplementation::ExceptionInformation& information);

// Writes the short report "crash_report.txt" in the working directory for a
// caught standard exception and logs where it went.
void WriteExceptionReport(const std::exception& exception);

}  // namespace Moonquill::Core

#endif

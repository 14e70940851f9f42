#ifndef MOONQUILL_CORE_IMPLEMENTATION_LINUX_EXCEPTION_INFORMATION_H
#define MOONQUILL_CORE_IMPLEMENTATION_LINUX_EXCEPTION_INFORMATION_H

#include "moonquill/core/implementation/stack_tracer.h"

#include <signal.h>
#include <ucontext.h>

namespace mqImplementation {

// A fault as the kernel delivered it to the signal handler.
struct ExceptionInformation
{
  int signalNumber = 0;
  const siginfo_t* signal = nullptr;
  const ucontext_t* context = nullptr;
};

// The fault's name: the signal and its code mapped to the names the crash
// report uses ("EXCEPTION_ACCESS_VIOLATION", ...); "UNKNOWN" for the rest.
const char* ExceptionName(const ExceptionInformation& information);

// The program counter, frame pointer and stack pointer saved in context.
StackTracer::ThreadContext ThreadContextOf(const ucontext_t& context);

}  // namespace mqImplementation

#endif

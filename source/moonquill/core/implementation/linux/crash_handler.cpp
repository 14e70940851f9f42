// The crash guard on Linux: signal handlers on an alternate stack of their
// own. Everything the handler needs from the heap is prepared before the
// guarded function runs, because the handler may neither allocate nor wait
// on a lock: the crashing thread, or another one, may hold the allocator's
// lock forever. The debug information is read only when a report needs it,
// by the symbol engine, which maps its own memory.

#include "moonquill/core/crash_handler.h"

#include "moonquill/core/implementation/crash_log_output.h"
#include "moonquill/core/implementation/crash_report_text.h"
#include "moonquill/core/implementation/linux/exception_information.h"
#include "moonquill/core/implementation/linux/symbol_lookup.h"
#include "moonquill/core/log.h"
#include "moonquill/core/noncopyable.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

using namespace mqImplementation;

constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kGuardedSignalCount = sizeof(kGuardedSignals) / sizeof(kGuardedSignals[0]);
constexpr std::size_t kAlternateStackSize = 256 * 1024;
// The kernel keeps this much unmapped below a stack (its default
// stack_guard_gap); a fault in there is the stack running out.
constexpr std::uintptr_t kStackGuardGap = 1024 * 1024;

// What the handler reads, filled before the guarded function runs.
struct GuardState
{
  char reportFileName[1100] = {};
  long utcOffsetSeconds = 0;
  pid_t guardedThread = 0;
  std::uintptr_t stackLowest = 0;  // the lowest address the guarded stack may reach
  std::uintptr_t pageSize = 4096;
};

GuardState sGuard;
// Static, so that even the deepest trace needs no allocation.
char sReportBuffer[1024 * 1024];

StackTracer& CrashTracer()
{
  static StackTracer tracer;
  return tracer;
}

bool IsNearStackLimit(std::uintptr_t address)
{
  return sGuard.stackLowest != 0 && address + kStackGuardGap >= sGuard.stackLowest &&
         address < sGuard.stackLowest + sGuard.pageSize;
}

bool IsStackOverflow(const ExceptionInformation& information)
{
  if (information.signal == nullptr) {
    return false;
  }
  const auto faultAddress = reinterpret_cast<std::uintptr_t>(information.signal->si_addr);
  return IsNearStackLimit(faultAddress) ||
         (information.context != nullptr && IsNearStackLimit(ThreadContextOf(*information.context).stackPointer));
}

const char* FloatingPointExceptionName(int code)
{
  switch (code) {
    case FPE_INTDIV: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case FPE_INTOVF: return "EXCEPTION_INT_OVERFLOW";
    case FPE_FLTDIV: return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
    case FPE_FLTOVF: return "EXCEPTION_FLT_OVERFLOW";
    case FPE_FLTUND: return "EXCEPTION_FLT_UNDERFLOW";
    case FPE_FLTRES: return "EXCEPTION_FLT_INEXACT_RESULT";
    case FPE_FLTINV: return "EXCEPTION_FLT_INVALID_OPERATION";
    case FPE_FLTSUB: return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    default: return "UNKNOWN";
  }
}

std::int64_t LocalSecondsNow()
{
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The offset was taken at start-up: localtime_r takes the time zone lock.
  return static_cast<std::int64_t>(now.tv_sec) + sGuard.utcOffsetSeconds;
}

bool WriteReportFile(const char* fileName, const CrashReportText& report)
{
  const int descriptor = open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    return false;
  }
  const char* text = report.Text();
  std::size_t remaining = report.Length();
  bool complete = true;
  while (remaining > 0) {
    const ssize_t written = write(descriptor, text, remaining);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      complete = false;
      break;
    }
    text += written;
    remaining -= static_cast<std::size_t>(written);
  }
  return close(descriptor) == 0 && complete;
}

// One line at a time, as the log takes its lines.
void CopyReportIntoLog(const CrashReportText& report)
{
  const char* line = report.Text();
  const char* end = line + report.Length();
  while (line < end) {
    const char* newline = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    const char* lineEnd = newline != nullptr ? newline + 1 : end;
    WriteCrashLogText(line, static_cast<std::size_t>(lineEnd - line));
    line = lineEnd;
  }
}

void AppendStackTrace(CrashReportText* report, const StackTracer::ThreadContext& context)
{
  StackTracer& tracer = CrashTracer();
  tracer.CaptureStack(context, 0);
  FrameSymbol symbol;
  for (const StackTracer::RawStackEntry& raw : tracer.RawEntries()) {
    LookUpFrame(raw.address, true, true, &symbol);
    CrashReportFrame frame;
    frame.name = symbol.name;
    frame.file = symbol.file;
    frame.line = symbol.line;
    frame.module = symbol.module;
    frame.address = raw.address;
    frame.moduleOffset = symbol.moduleOffset;
    AppendStackLine(report, frame);
  }
}

bool IsDebuggerAttached()
{
  const int descriptor = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  char status[8192];
  std::size_t length = 0;
  while (length < sizeof(status) - 1) {
    const ssize_t count = read(descriptor, status + length, sizeof(status) - 1 - length);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    length += static_cast<std::size_t>(count);
  }
  close(descriptor);
  status[length] = '\0';
  const char* field = std::strstr(status, "TracerPid:");
  if (field == nullptr) {
    return false;
  }
  for (const char* character = field + std::strlen("TracerPid:"); *character != '\n' && *character != '\0';
       ++character) {
    if (*character >= '1' && *character <= '9') {
      return true;
    }
  }
  return false;
}

// Leaves the fault to its default effect (or to the debugger): a fault comes
// back when the instruction is retried after the handler returns, a signal
// that was sent has to be sent again.
void StepAside(int signalNumber, const siginfo_t* signal)
{
  struct sigaction defaultAction = {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signalNumber, &defaultAction, nullptr);
  if (signal->si_code <= 0) {
    raise(signalNumber);
  }
}

void OnFault(int signalNumber, siginfo_t* signal, void* context)
{
  ExceptionInformation information;
  information.signalNumber = signalNumber;
  information.signal = signal;
  information.context = static_cast<const ucontext_t*>(context);
  if (gettid() == sGuard.guardedThread && !IsDebuggerAttached() && Moonquill::Core::WriteCrashReport(information)) {
    // Static destructors and stream flushing are not safe in a corrupted
    // process, nor is exit in a signal handler; the log is already on disk.
    _exit(Moonquill::Core::kCrashExitCode);
  }
  StepAside(signalNumber, signal);
}

class CrashGuard : Moonquill::Core::Noncopyable
{
public:
  CrashGuard()
  {
    Prepare();
    InstallAlternateStack();
    InstallHandlers();
  }

  ~CrashGuard()
  {
    for (std::size_t index = 0; index < kGuardedSignalCount; ++index) {
      sigaction(kGuardedSignals[index], &mPreviousActions[index], nullptr);
    }
    if (mAlternateStack != nullptr) {
      sigaltstack(&mPreviousAlternateStack, nullptr);
      munmap(mAlternateStack, mAlternateStackMappingSize);
    }
    sGuard.guardedThread = 0;
  }

private:
  static void Prepare()
  {
    StackTracer::InitializeSymbols();
    CrashTracer();
    sGuard = GuardState();
    CrashReportText fileName(sGuard.reportFileName, sizeof(sGuard.reportFileName));
    MakeCrashReportFileName(ExecutablePath(), &fileName);

    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    sGuard.utcOffsetSeconds = local.tm_gmtoff;

    sGuard.pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    sGuard.guardedThread = gettid();
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      void* lowest = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
        sGuard.stackLowest = reinterpret_cast<std::uintptr_t>(lowest);
      }
      pthread_attr_destroy(&attributes);
    }
  }

  void InstallAlternateStack()
  {
    mAlternateStackMappingSize = kAlternateStackSize + sGuard.pageSize;
    void* mapping = mmap(nullptr, mAlternateStackMappingSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
      Moonquill::Core::Log("mqInternalWarning: Crash guard: no stack for the fault handler (%s); a stack overflow "
                           "will not be reported.\n",
                           std::strerror(errno));
      return;
    }
    // The lowest page stays inaccessible, so that a handler running out of
    // stack faults instead of writing over whatever lies below.
    mprotect(mapping, sGuard.pageSize, PROT_NONE);
    stack_t stack = {};
    stack.ss_sp = static_cast<char*>(mapping) + sGuard.pageSize;
    stack.ss_size = kAlternateStackSize;
    sigaltstack(&stack, &mPreviousAlternateStack);
    mAlternateStack = mapping;
  }

  void InstallHandlers()
  {
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A fault inside the handler then ends the process at once instead of
    // entering the handler again.
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kGuardedSignals) {
      sigaddset(&action.sa_mask, signalNumber);
    }
    for (std::size_t index = 0; index < kGuardedSignalCount; ++index) {
      sigaction(kGuardedSignals[index], &action, &mPreviousActions[index]);
    }
  }

  struct sigaction mPreviousActions[kGuardedSignalCount] = {};
  stack_t mPreviousAlternateStack = {};
  void* mAlternateStack = nullptr;
  std::size_t mAlternateStackMappingSize = 0;
};

}  // namespace

namespace mqImplementation {

const char* ExceptionName(const ExceptionInformation& information)
{
  const int code = information.signal != nullptr ? information.signal->si_code : 0;
  switch (information.signalNumber) {
    case SIGSEGV:
      return IsStackOverflow(information) ? "EXCEPTION_STACK_OVERFLOW" : "EXCEPTION_ACCESS_VIOLATION";
    case SIGBUS:
      return code == BUS_ADRALN ? "EXCEPTION_DATATYPE_MISALIGNMENT" : "EXCEPTION_IN_PAGE_ERROR";
    case SIGFPE:
      return FloatingPointExceptionName(code);
    case SIGILL:
      return (code == ILL_PRVOPC || code == ILL_PRVREG) ? "EXCEPTION_PRIV_INSTRUCTION"
                                                        : "EXCEPTION_ILLEGAL_INSTRUCTION";
    default:
      return "UNKNOWN";
  }
}

StackTracer::ThreadContext ThreadContextOf(const ucontext_t& context)
{
  StackTracer::ThreadContext thread;
#if defined(__x86_64__)
  thread.programCounter = static_cast<std::uint64_t>(context.uc_mcontext.gregs[REG_RIP]);
  thread.framePointer = static_cast<std::uint64_t>(context.uc_mcontext.gregs[REG_RBP]);
  thread.stackPointer = static_cast<std::uint64_t>(context.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  thread.programCounter = context.uc_mcontext.pc;
  thread.framePointer = context.uc_mcontext.regs[29];
  thread.stackPointer = context.uc_mcontext.sp;
#else
#error "The crash guard knows the registers of x86-64 and AArch64 only."
#endif
  return thread;
}

}  // namespace mqImplementation

namespace Moonquill::Core {

int RunWithCrashHandler(int (*gameMain)(int, char**), int argc, char** argv)
{
  CrashGuard guard;
  return gameMain(argc, argv);
}

void RunWithCrashHandler(void (*function)())
{
  CrashGuard guard;
  function();
}

bool WriteCrashReport(const mqImplementation::ExceptionInformation& information)
{
  CrashReportText report(sReportBuffer, sizeof(sReportBuffer));
  AppendCrashReportHeader(&report, LocalSecondsNow(), ExecutablePath(), ExceptionName(information));
  if (information.context != nullptr) {
    AppendStackTrace(&report, ThreadContextOf(*information.context));
  }
  AppendCrashReportFooter(&report);

  const bool written = WriteReportFile(sGuard.reportFileName, report);
  char noticeBuffer[sizeof(sGuard.reportFileName) + 128];
  CrashReportText notice(noticeBuffer, sizeof(noticeBuffer));
  AppendCrashReportNotice(&notice, sGuard.reportFileName, written);
  WriteCrashLogText(notice.Text(), notice.Length());
  CopyReportIntoLog(report);
  return true;
}

}  // namespace Moonquill::Core

/*
 * Tests the crash guard by running a guarded game main in a forked child that faults on purpose,
 * waiting for it with a timeout, and then reading the crash report named after the executable and
 * the debug log it leaves behind. Each crash case checks the exit code, the exception type and
 * that the faulting function appears in the stack with a line inside its own body in this file.
 * Further tests cover a clean return, signal state restored after the guard, debug information
 * read only when a stack is resolved, a report that cannot be written, a frame without a symbol, a
 * tracing debugger, a fault on another thread, and exception reports written in this process.
 */
#include "moonquill/core/crash_handler.h"

#include "moonquill/core/implementation/stack_tracer.h"
#include "moonquill/core/log.h"
#include "support/fresh_process.h"
#include "support/temporary_directory.h"
#include "support/unnamed_frame.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Moonquill::Core::CloseLog;
using Moonquill::Core::Log;
using Moonquill::Core::OpenLog;
using Moonquill::Core::RunWithCrashHandler;
using TestSupport::ReadFile;

// [SECTION] Programs that crash on purpose

volatile std::uintptr_t sNullAddress = 0;
// Volatile, so the compiler can neither fold the division nor see the zero or the null address,
// and the fault happens at run time; sSink keeps the quotient from being dropped.
volatile int sNumerator = 7;
volatile int sZero = 0;
volatile int sSink = 0;
// Read on every call, so the recursion keeps a way out that the compiler must honour, and each
// level stays a real call.
volatile bool sStopRecursion = false;

// The undefined-behaviour checks of the sanitized build would report these
// two before the processor faults; the guard is about the fault itself.
#define MQ_REAL_FAULT __attribute__((noinline, no_sanitize("undefined")))

// __LINE__ is this line, so the constant is the next line, where the faulting write sits; the
// report's line for that frame must match it.
constexpr int kNullWriteLine = __LINE__ + 1;
MQ_REAL_FAULT void WriteThroughNullPointer() { *reinterpret_cast<volatile int*>(sNullAddress) = 1; }

constexpr int kDivisionLine = __LINE__ + 1;
MQ_REAL_FAULT void DivideByZero() { sSink = sNumerator / sZero; }

constexpr int kAbortLine = __LINE__ + 1;
// No inline, so the call keeps a frame of its own; the signal is raised inside the C library, so
// this frame need not be the innermost one.
__attribute__((noinline)) void CallAbort() { std::abort(); }

// With 460 this brackets the whole function, 451 to 459, because the overflow may fault on any of
// its lines.
constexpr int kRecursionFirstLine = __LINE__ + 1;
__attribute__((noinline)) int RecurseWithoutEnd(int depth)
{
  // 256 bytes per level use up the stack quickly; frame[0] is read after the recursive call, which
  // keeps the call from being a tail call that would not grow the stack.
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (sStopRecursion) {
    return 0;
  }
  return RecurseWithoutEnd(depth + 1) + frame[0];
}
constexpr int kRecursionLastLine = __LINE__ - 1;

// The state of a thread ('R', 'S', ...), read without allocating: the
// allocator's lock may be held already.
char ThreadState(pid_t thread)
{
  char path[64];
  // The task id comes from gettid, so the per-thread stat file is read rather than the process's.
  std::snprintf(path, sizeof(path), "/proc/self/task/%d/stat", static_cast<int>(thread));
  const int descriptor = open(path, O_RDONLY);
  if (descriptor < 0) {
    return '?';
  }
  // Zeroed and read one byte short, so the text is always terminated for strrchr.
  char stat[512] = {};
  const ssize_t length = read(descriptor, stat, sizeof(stat) - 1);
  close(descriptor);
  // The state follows the last ')' because the thread name in parentheses may itself hold ')' or
  // spaces.
  const char* nameEnd = length > 0 ? std::strrchr(stat, ')') : nullptr;
  return nameEnd != nullptr && nameEnd[1] == ' ' ? nameEnd[2] : '?';
}

// Zero until the detached thread has stored its own id.
std::atomic<pid_t> sLockHolder{0};

// Leaves another thread blocked for good inside the allocator with its main
// arena locked: malloc_stats prints to the standard error while it holds the
// lock, and the standard error is made a pipe that is full.
bool HoldAllocatorLockInAnotherThread()
{
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return false;
  }
  // Non-blocking only while filling, so the loop ends when the pipe is full instead of blocking
  // here.
  fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  char block[4096] = {};
  while (write(pipeEnds[1], block, sizeof(block)) > 0) {
  }
  // Blocking again, so the write inside malloc_stats blocks rather than failing; the read end
  // stays open, so the write does not fail with a broken pipe either.
  fcntl(pipeEnds[1], F_SETFL, 0);
  dup2(pipeEnds[1], STDERR_FILENO);
  std::thread([] {
    sLockHolder = gettid();
    malloc_stats();
  }).detach();
  // Polls for about two seconds at 1 ms per try; 'S' means the holder is asleep in the blocked
  // write.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    const pid_t holder = sLockHolder.load();
    if (holder != 0 && ThreadState(holder) == 'S') {
      return true;
    }
    usleep(1000);
  }
  return false;
}

// An exit code no crash case produces, so a failed set-up is told apart from the guard's outcome.
constexpr int kSetUpFailed = 77;

int NullWriteMain(int /*argc*/, char** /*argv*/)
{
  WriteThroughNullPointer();
  return 0;
}

int DivisionMain(int /*argc*/, char** /*argv*/)
{
  DivideByZero();
  return 0;
}

int AbortMain(int /*argc*/, char** /*argv*/)
{
  CallAbort();
  return 0;
}

int RecursionMain(int /*argc*/, char** /*argv*/)
{
  return RecurseWithoutEnd(0);
}

int AllocatorLockMain(int /*argc*/, char** /*argv*/)
{
  if (!HoldAllocatorLockInAnotherThread()) {
    return kSetUpFailed;
  }
  WriteThroughNullPointer();
  return 0;
}

int UnnamedFrameMain(int /*argc*/, char** /*argv*/)
{
  TestSupport::CallThroughUnnamedFrame(WriteThroughNullPointer);
  return 0;
}

// Returns a value that the clean-run test checks comes back through the guard unchanged.
int ReturnSeven(int /*argc*/, char** /*argv*/)
{
  return 7;
}

// The program's entry as the game has it, around the given main function.
int GuardedProgram(int (*gameMain)(int, char**))
{
  // The line after the guarded call is logged only on a normal return, so the crash tests check
  // that it is absent.
  OpenLog("debug_log.txt", false);
  Log("Started: DuneHowler\n");
  const int result = RunWithCrashHandler(gameMain, 0, nullptr);
  Log("Clean shutdown.\n");
  CloseLog();
  return result;
}

// [SECTION] Child processes

constexpr auto kChildTimeout = std::chrono::seconds(10);

struct ChildOutcome
{
  // Stays false when the child outlives the timeout and is killed.
  bool finished = false;
  int status = 0;
};

std::string Describe(const ChildOutcome& outcome)
{
  if (!outcome.finished) {
    return "hung and was killed";
  }
  if (WIFEXITED(outcome.status)) {
    return "exited with " + std::to_string(WEXITSTATUS(outcome.status));
  }
  return "was killed by signal " + std::to_string(WTERMSIG(outcome.status));
}

pid_t StartChild(const std::function<int()>& program)
{
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // No core files from the deliberate crashes.
    const rlimit noCoreFile = {0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    // _exit ends the child without running the exit handlers and destructors of the copied test
    // process.
    _exit(program());
  }
  return child;
}

// Waits for the child at most kChildTimeout, so that a hang fails the test
// instead of blocking it. onStop, when given, handles the stops of a traced
// child.
ChildOutcome WaitForChild(pid_t child, const std::function<void(int)>& onStop = nullptr)
{
  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG lets the loop poll every 5 ms and watch the deadline; stops are reported only for
    // traced children, since WUNTRACED is not passed.
    if (waitpid(child, &status, WNOHANG) != child) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (WIFSTOPPED(status) && onStop) {
      onStop(WSTOPSIG(status));
      continue;
    }
    outcome.finished = true;
    outcome.status = status;
    return outcome;
  }
  // After the deadline the child is killed and reaped, so no zombie remains; finished stays false.
  kill(child, SIGKILL);
  waitpid(child, &outcome.status, 0);
  return outcome;
}

ChildOutcome RunInChild(const std::function<int()>& program)
{
  const pid_t child = StartChild(program);
  // fork returns -1 when it fails.
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  return WaitForChild(child);
}

// [SECTION] Reading the report

std::string ProgramPath()
{
  char path[1024] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string ProgramName()
{
  const std::string path = ProgramPath();
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is returned.
  return path.substr(path.rfind('/') + 1);
}

std::string ReportFileName()
{
  // For an executable named crash_tests this is "crash_tests_crash.log".
  return ProgramName() + "_crash.log";
}

bool Exists(const std::string& path)
{
  struct stat status = {};
  return stat(path.c_str(), &status) == 0;
}

std::vector<std::string> StackLines(const std::string& report)
{
  const std::string rule = "-----------------------\n";
  const std::string opening = "Stack Trace:\n" + rule;
  std::vector<std::string> lines;
  std::size_t start = report.find(opening);
  if (start == std::string::npos) {
    return lines;
  }
  start += opening.size();
  // When the closing rule is missing, rfind finds the opening's own rule, which lies before start,
  // so no lines are returned.
  const std::size_t end = report.rfind(rule);
  while (start < end) {
    const std::size_t newline = report.find('\n', start);
    lines.push_back(report.substr(start, newline - start));
    start = newline + 1;
  }
  return lines;
}

// The index of the first stack line naming function, or -1.
int FindFrame(const std::vector<std::string>& stack, const std::string& function)
{
  for (std::size_t index = 0; index < stack.size(); ++index) {
    // rfind at position 0 is a prefix test; the "()" keeps a name from matching a longer name that
    // begins the same way.
    if (stack[index].rfind(function + "()", 0) == 0) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

// The line number of a stack line that points into this file of this
// program, or -1 when it points elsewhere.
int LineInThisFile(const std::string& stackLine)
{
  const std::string marker = " At line ";
  const std::size_t at = stackLine.find(marker);
  if (at == std::string::npos) {
    return -1;
  }
  std::size_t digits = 0;
  // stoi reads a sign, so a line of -1 parses; the rest must match exactly, so a frame in any
  // other file or program yields -1.
  const int line = std::stoi(stackLine.substr(at + marker.size()), &digits);
  const std::string rest = stackLine.substr(at + marker.size() + digits);
  return rest == " in crash_handler_test.cpp [" + ProgramName() + "]" ? line : -1;
}

std::string CrashNotice(const std::string& verb)
{
  return "Critical Failure: Crash report " + verb + " to: \"" + ReportFileName() + "\"\n";
}

// AddressSanitizer replaces the allocator, so the case of a thread that holds
// the allocator's lock runs only in the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
// Derived from the compiler's macro, which is defined only when AddressSanitizer is on.
constexpr bool kSanitizedBuild = false;
#endif

// [SECTION] Crashes

struct CrashCase
{
  const char* label;
  int (*gameMain)(int, char**);
  const char* exceptionName;
  const char* function;
  int firstLine;
  int lastLine;
  bool faultsInFunction;  // the function itself faults, so it is the innermost frame
  // Cases marked so are skipped in the sanitized build.
  bool plainBuildOnly;
};

void PrintTo(const CrashCase& crash, std::ostream* stream)
{
  *stream << crash.label;
}

// Abort reports the type "UNKNOWN" and is not the innermost frame; the allocator-lock case faults
// in the same function as the null write.
const CrashCase kCrashCases[] = {
    {"NullWrite", NullWriteMain, "EXCEPTION_ACCESS_VIOLATION", "WriteThroughNullPointer", kNullWriteLine,
     kNullWriteLine, true, false},
    {"IntegerDivisionByZero", DivisionMain, "EXCEPTION_INT_DIVIDE_BY_ZERO", "DivideByZero", kDivisionLine,
     kDivisionLine, true, false},
    {"UnboundedRecursion", RecursionMain, "EXCEPTION_STACK_OVERFLOW", "RecurseWithoutEnd", kRecursionFirstLine,
     kRecursionLastLine, true, false},
    {"Abort", AbortMain, "UNKNOWN", "CallAbort", kAbortLine, kAbortLine, false, false},
    {"WhileAnotherThreadHoldsTheAllocatorLock", AllocatorLockMain, "EXCEPTION_ACCESS_VIOLATION",
     "WriteThroughNullPointer", kNullWriteLine, kNullWriteLine, true, true},
};

class CrashTest : public ::testing::TestWithParam<CrashCase>
{
protected:
  TestSupport::TemporaryDirectory mFolder;
};

TEST_P(CrashTest, EndsWithCodeTenAndReportsTheFaultingFunction)
{
  const CrashCase& crash = GetParam();
  // Only the allocator-lock case depends on the plain allocator.
  if (kSanitizedBuild && crash.plainBuildOnly) {
    GTEST_SKIP() << "the sanitized build has an allocator of its own; runs in the plain build";
  }
  const ChildOutcome outcome = RunInChild([&crash] { return GuardedProgram(crash.gameMain); });
  // A death by signal here means the guard did not catch the fault.
  ASSERT_TRUE(outcome.finished && WIFEXITED(outcome.status)) << "the program " << Describe(outcome);
  ASSERT_NE(WEXITSTATUS(outcome.status), kSetUpFailed) << "the crash could not be set up";
  EXPECT_EQ(WEXITSTATUS(outcome.status), Moonquill::Core::kCrashExitCode);

  const std::string report = ReadFile(ReportFileName());
  EXPECT_EQ(report.rfind("Crash Log\n-----------------------\n\nOn: ", 0), 0u) << report;
  EXPECT_NE(report.find("\nBy: " + ProgramPath() + "\nType: " + crash.exceptionName + "\n\nStack Trace:\n"),
            std::string::npos)
      << report;

  const std::vector<std::string> stack = StackLines(report);
  // The test functions live in the unnamed namespace, which the report names as "(anonymous
  // namespace)::".
  const int frame = FindFrame(stack, std::string("(anonymous namespace)::") + crash.function);
  ASSERT_GE(frame, 0) << report;
  if (crash.faultsInFunction) {
    EXPECT_EQ(frame, 0) << report;
  }
  // frame was asserted non-negative above, so the index is valid.
  const int line = LineInThisFile(stack[static_cast<std::size_t>(frame)]);
  EXPECT_GE(line, crash.firstLine) << stack[static_cast<std::size_t>(frame)];
  EXPECT_LE(line, crash.lastLine) << stack[static_cast<std::size_t>(frame)];

  // The log holds everything logged before, the notice and the whole report,
  // and nothing that would have followed a return.
  EXPECT_EQ(ReadFile("debug_log.txt"), "Started: DuneHowler\n" + CrashNotice("written") + report);
}

// Tests are named after each case's label, and PrintTo shows the same label in failure messages.
INSTANTIATE_TEST_SUITE_P(Faults, CrashTest, ::testing::ValuesIn(kCrashCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.label; });

class CrashGuardTest : public ::testing::Test
{
protected:
  TestSupport::TemporaryDirectory mFolder;
};

TEST_F(CrashGuardTest, CleanRunReturnsTheMainFunctionsValueAndWritesNoReport)
{
  const ChildOutcome outcome = RunInChild([] { return GuardedProgram(ReturnSeven); });
  ASSERT_TRUE(outcome.finished && WIFEXITED(outcome.status)) << "the program " << Describe(outcome);
  EXPECT_EQ(WEXITSTATUS(outcome.status), 7);
  EXPECT_FALSE(Exists(ReportFileName()));
  EXPECT_EQ(ReadFile("debug_log.txt"), "Started: DuneHowler\nClean shutdown.\n");
}

TEST_F(CrashGuardTest, LeavesTheFaultHandlingAsItFoundIt)
{
  // Runs in this process, not a child, because it compares this process's SIGSEGV action and
  // alternate stack before and after the guard.
  struct sigaction before = {};
  sigaction(SIGSEGV, nullptr, &before);
  stack_t stackBefore = {};
  sigaltstack(nullptr, &stackBefore);

  EXPECT_EQ(RunWithCrashHandler(ReturnSeven, 0, nullptr), 7);

  struct sigaction after = {};
  sigaction(SIGSEGV, nullptr, &after);
  stack_t stackAfter = {};
  sigaltstack(nullptr, &stackAfter);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
  EXPECT_EQ(stackAfter.ss_sp, stackBefore.ss_sp);
  EXPECT_EQ(stackAfter.ss_flags, stackBefore.ss_flags);
}

// The bytes of this program's file mapped into the process: the loader's
// segments, and whatever the symbol engine has read of the file since.
std::size_t MappedBytesOfProgramFile()
{
  std::ifstream maps("/proc/self/maps");
  const std::string program = ProgramPath();
  std::size_t bytes = 0;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path == std::string::npos || line.compare(path, std::string::npos, program) != 0) {
      continue;
    }
    std::size_t dash = 0;
    // stoull stops at the '-' and stores its index in dash; for "55d0a000-55d0c000 r--p ..." the
    // bytes are 0x2000, that is 8192.
    const unsigned long long start = std::stoull(line, &dash, 16);
    const unsigned long long end = std::stoull(line.substr(dash + 1), nullptr, 16);
    bytes += static_cast<std::size_t>(end - start);
  }
  return bytes;
}

std::size_t sMappedWhileGuarded = 0;

// A program that never crashes never pays for its debug information, which
// is tens of MB in a build that has it; the first resolve reads it.
TEST_F(CrashGuardTest, ReadsTheDebugInformationOnlyWhenAStackIsResolved)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  const std::size_t loaded = MappedBytesOfProgramFile();
  ASSERT_GT(loaded, 0u);
  // The count taken while guarded must equal the one before, so guarding alone maps nothing more
  // of the file.
  RunWithCrashHandler([] { sMappedWhileGuarded = MappedBytesOfProgramFile(); });
  EXPECT_EQ(sMappedWhileGuarded, loaded);

  mqImplementation::StackTracer tracer;
  tracer.CaptureStack(mqImplementation::StackTracer::ThreadContext(), 0);
  // Only this resolve may map more of the file, which the last check expects.
  tracer.ResolveStack(nullptr, true, true);
  ASSERT_FALSE(tracer.Entries().empty());
  EXPECT_FALSE(tracer.Entries().front().name.empty());
  EXPECT_GT(MappedBytesOfProgramFile(), loaded);
}

// A wrapper without arguments, to go through the guard's form that takes none.
void WriteThroughNullPointerVoid()
{
  WriteThroughNullPointer();
}

TEST_F(CrashGuardTest, GuardsFunctionsWithoutArgumentsToo)
{
  const ChildOutcome outcome = RunInChild([] {
    OpenLog("debug_log.txt", false);
    RunWithCrashHandler(WriteThroughNullPointerVoid);
    return 0;
  });
  ASSERT_TRUE(outcome.finished && WIFEXITED(outcome.status)) << "the program " << Describe(outcome);
  EXPECT_EQ(WEXITSTATUS(outcome.status), Moonquill::Core::kCrashExitCode);
  const std::vector<std::string> stack = StackLines(ReadFile(ReportFileName()));
  EXPECT_EQ(FindFrame(stack, "(anonymous namespace)::WriteThroughNullPointer"), 0);
}

TEST_F(CrashGuardTest, ReportThatCannotBeWrittenStillReachesTheLog)
{
  // A directory in the report's place makes writing the report fail.
  ASSERT_EQ(mkdir(ReportFileName().c_str(), 0755), 0);
  const ChildOutcome outcome = RunInChild([] { return GuardedProgram(NullWriteMain); });
  ASSERT_TRUE(outcome.finished && WIFEXITED(outcome.status)) << "the program " << Describe(outcome);
  EXPECT_EQ(WEXITSTATUS(outcome.status), Moonquill::Core::kCrashExitCode);

  const std::string log = ReadFile("debug_log.txt");
  const std::string expectedStart = "Started: DuneHowler\n" + CrashNotice("could not be written") + "Crash Log\n";
  EXPECT_EQ(log.rfind(expectedStart, 0), 0u) << log;
  EXPECT_EQ(FindFrame(StackLines(log), "(anonymous namespace)::WriteThroughNullPointer"), 0) << log;
}

TEST_F(CrashGuardTest, FrameWithoutSymbolShowsItsAddressAndTheTraceGoesOn)
{
  if (!TestSupport::HasUnnamedFrame()) {
    GTEST_SKIP() << "no unnamed frame on this processor";
  }
  const ChildOutcome outcome = RunInChild([] { return GuardedProgram(UnnamedFrameMain); });
  ASSERT_TRUE(outcome.finished && WIFEXITED(outcome.status)) << "the program " << Describe(outcome);
  const std::string report = ReadFile(ReportFileName());
  const std::vector<std::string> stack = StackLines(report);
  ASSERT_GE(stack.size(), 3u) << report;
  EXPECT_EQ(FindFrame(stack, "(anonymous namespace)::WriteThroughNullPointer"), 0) << report;
  EXPECT_EQ(stack[1].rfind("0x", 0), 0u) << report;
  // A frame without a symbol gives line -1, an empty file name, and the module plus an offset.
  EXPECT_NE(stack[1].find(" At line -1 in  [" + ProgramName() + "+0x"), std::string::npos) << report;
  EXPECT_EQ(FindFrame(stack, "TestSupport::CallThroughUnnamedFrame"), 2) << report;
}

TEST_F(CrashGuardTest, StepsAsideWhileADebuggerIsAttached)
{
  constexpr int kCannotBeTraced = 78;
  const pid_t child = StartChild([] {
    // Makes the parent this child's tracer; failure returns its own code, so the test is skipped
    // rather than failed.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      return kCannotBeTraced;
    }
    return GuardedProgram(NullWriteMain);
  });
  ASSERT_GT(child, 0);
  // This test is the debugger: it sees each signal first and passes it on,
  // as a debugger does when told to continue.
  int faultsSeen = 0;
  const ChildOutcome outcome = WaitForChild(child, [child, &faultsSeen](int signalNumber) {
    faultsSeen += signalNumber == SIGSEGV ? 1 : 0;
    // Continuing with the stop's signal number delivers that signal to the child, as a debugger
    // does.
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<std::intptr_t>(signalNumber)));
  });
  ASSERT_TRUE(outcome.finished) << "the program " << Describe(outcome);
  if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == kCannotBeTraced) {
    GTEST_SKIP() << "tracing is not permitted here";
  }
  EXPECT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGSEGV)
      << "the program " << Describe(outcome);
  // Once before the guard stepped aside and once when the write was retried.
  EXPECT_EQ(faultsSeen, 2);
  EXPECT_FALSE(Exists(ReportFileName()));
  EXPECT_EQ(ReadFile("debug_log.txt"), "Started: DuneHowler\n");
}

int FaultOnAnotherThreadMain(int /*argc*/, char** /*argv*/)
{
  // The fault happens on a thread other than the one running the guard.
  std::thread(WriteThroughNullPointer).join();
  return 0;
}

TEST_F(CrashGuardTest, FaultOnAnotherThreadKeepsItsDefaultEffect)
{
  const ChildOutcome outcome = RunInChild([] { return GuardedProgram(FaultOnAnotherThreadMain); });
  ASSERT_TRUE(outcome.finished) << "the program " << Describe(outcome);
  EXPECT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGSEGV)
      << "the program " << Describe(outcome);
  EXPECT_FALSE(Exists(ReportFileName()));
}

// [SECTION] Exception reports

TEST_F(CrashGuardTest, ExceptionReportCarriesTheDateAndTheExceptionText)
{
  OpenLog("debug_log.txt", false);
  Moonquill::Core::WriteExceptionReport(std::runtime_error("the map has no start line"));
  CloseLog();

  const std::string report = ReadFile("crash_report.txt");
  const std::string header = "---------\nCrash Log\n---------\n\nOn: ";
  ASSERT_EQ(report.rfind(header, 0), 0u) << report;
  // The seventeen characters after the header are the date and time, checked as six two-digit
  // fields.
  const std::string dateAndTime = report.substr(header.size(), 17);
  int numbers[6] = {};
  EXPECT_EQ(std::sscanf(dateAndTime.c_str(), "%2d/%2d/%2d %2d:%2d:%2d", &numbers[0], &numbers[1], &numbers[2],
                        &numbers[3], &numbers[4], &numbers[5]),
            6)
      << dateAndTime;
  EXPECT_EQ(report.substr(header.size() + 17), "\nReport: the map has no start line\n");
  EXPECT_EQ(ReadFile("debug_log.txt"), "Critical Failure: Crash report written to: \"crash_report.txt\"\n");
}

TEST_F(CrashGuardTest, ExceptionReportThatCannotBeWrittenSaysSo)
{
  // A directory named like the report makes it impossible to write.
  ASSERT_EQ(mkdir("crash_report.txt", 0755), 0);
  OpenLog("debug_log.txt", false);
  Moonquill::Core::WriteExceptionReport(std::runtime_error("lost"));
  CloseLog();
  EXPECT_EQ(ReadFile("debug_log.txt"), "Critical Failure: Crash report could not be written to: \"crash_report.txt\"\n");
}

}  // namespace

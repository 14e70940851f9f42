// SIGINT (Ctrl+C) and SIGTERM (logout, shutdown, kill) as a request to close
// the window, so the program ends the way it does through the close box:
// the game's close path runs and the log gets its last line. The handler only
// touches one lock-free atomic, which is all a signal handler may safely do;
// the run loop reads it once per pass.

#include "moonquill/application/implementation/linux/platform_window.h"

#include <signal.h>

#include <atomic>

namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM};

std::atomic<int> sPendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");

void OnTerminationSignal(int signalNumber)
{
  int none = 0;
  if (sPendingSignal.compare_exchange_strong(none, signalNumber)) {
    return;
  }
  // Asked twice: whoever sent it will not wait for the close any longer.
  // The signal is blocked while its handler runs, so the raised one takes its
  // default effect as soon as this returns.
  struct sigaction defaultAction = {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signalNumber, &defaultAction, nullptr);
  raise(signalNumber);
}

bool IsIgnored(int signalNumber)
{
  struct sigaction current = {};
  sigaction(signalNumber, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

namespace mqImplementation {

void ArmTerminationSignals()
{
  sPendingSignal = 0;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time, so that a SIGINT and a SIGTERM together count as
  // two requests; and calls the signal lands in go on rather than fail.
  for (const int signalNumber : kTerminationSignals) {
    sigaddset(&action.sa_mask, signalNumber);
  }
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : kTerminationSignals) {
    // A shell starts background jobs ignoring Ctrl+C; they keep doing so.
    if (!IsIgnored(signalNumber)) {
      sigaction(signalNumber, &action, nullptr);
    }
  }
}

int PendingTerminationSignal()
{
  return sPendingSignal.load();
}

}  // namespace mqImplementation

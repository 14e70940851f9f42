#ifndef TESTS_SUPPORT_FRESH_PROCESS_H
#define TESTS_SUPPORT_FRESH_PROCESS_H

namespace TestSupport {

// For the few cases that check what only a new process can show: the error
// record before any report, the first pass of the input state, settings
// that Mesa or OpenAL Soft read once per process, GLEW's entry points before
// any context loaded them. Everything else resets what it touched instead.
//
// When this case is the only one the program runs (as under CTest, which
// gives every case a process of its own), returns false: go on here. When
// the whole program runs in one process, runs this case again in a new
// process of the same program, filtered to it, records a failure when that
// run fails (its output comes first), and returns true: the case is done.
//
//   if (TestSupport::RanInAFreshProcess()) {
//     return;
//   }
bool RanInAFreshProcess();

}  // namespace TestSupport

#endif

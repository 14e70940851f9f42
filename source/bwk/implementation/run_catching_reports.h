#ifndef BWK_IMPLEMENTATION_RUN_CATCHING_REPORTS_H
#define BWK_IMPLEMENTATION_RUN_CATCHING_REPORTS_H

// Work whose error reports must not end the program: hot reloads, where a
// file may be half-written or broken for a moment while someone edits it.

#include <functional>
#include <string>

namespace bwkImplementation {

// Runs work in throw-on-error mode, so that the first report on this thread
// ends the work (unwinding what it built) instead of reaching the error
// handlers; reports on other threads meanwhile reach them as usual. True
// when no report came; otherwise false with the report's message in
// *report. The calling thread's mode is afterwards what it was before.
bool RunCatchingReports(const std::function<void()>& work, std::string* report);

}  // namespace bwkImplementation

#endif

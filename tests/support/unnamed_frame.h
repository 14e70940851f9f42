#ifndef TESTS_SUPPORT_UNNAMED_FRAME_H
#define TESTS_SUPPORT_UNNAMED_FRAME_H

namespace TestSupport {

// Whether CallThroughUnnamedFrame really puts an unnamed frame in between
// (only on x86-64; elsewhere it calls function directly).
bool HasUnnamedFrame();

// Calls function from code that has unwind information but neither a symbol
// nor line information, so that a stack trace passes through a frame that
// cannot be named.
void CallThroughUnnamedFrame(void (*function)());

}  // namespace TestSupport

#endif

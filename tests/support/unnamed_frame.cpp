#include "support/unnamed_frame.h"

#if defined(__x86_64__)

// The code sits behind a local label in a section of its own: no symbol and
// no line table covers it, while its call frame information lets an unwinder
// step through it to the caller.
asm(R"(
  .pushsection .text.mq_unnamed_frame, "ax", @progbits
.Lmq_unnamed_frame:
  .cfi_startproc
  subq $8, %rsp
  .cfi_adjust_cfa_offset 8
  call *%rdi
  addq $8, %rsp
  .cfi_adjust_cfa_offset -8
  ret
  .cfi_endproc
  .popsection
  .pushsection .data.rel.ro.mq_unnamed_frame, "aw", @progbits
  .balign 8
mq_unnamed_frame_entry:
  .quad .Lmq_unnamed_frame
  .popsection
)");

extern "C" void (*const mq_unnamed_frame_entry)(void (*)());

namespace TestSupport {

bool HasUnnamedFrame()
{
  return true;
}

void CallThroughUnnamedFrame(void (*function)())
{
  mq_unnamed_frame_entry(function);
  asm volatile("" ::: "memory");  // keeps this frame: no jump into the unnamed code
}

}  // namespace TestSupport

#else

namespace TestSupport {

bool HasUnnamedFrame()
{
  return false;
}

void CallThroughUnnamedFrame(void (*function)())
{
  function();
}

}  // namespace TestSupport

#endif

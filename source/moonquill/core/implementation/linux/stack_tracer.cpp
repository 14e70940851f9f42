#include "moonquill/core/implementation/stack_tracer.h"

#include "moonquill/core/implementation/linux/symbol_lookup.h"

#include <backtrace.h>

namespace {

using mqImplementation::StackTracer;

struct CaptureProgress
{
  std::vector<StackTracer::RawStackEntry>* entries;
  std::uint64_t startAddress;
  int skipCount;
  bool started;
};

// The unwinder reports the exact address for the frame a signal interrupted
// and the return address less one for every caller, so the interrupted
// frame's program counter matches exactly one frame even in deep recursion.
int OnFrame(void* data, std::uintptr_t address)
{
  auto* progress = static_cast<CaptureProgress*>(data);
  // The outermost frame returns to address zero, reported as zero less one.
  if (address == UINTPTR_MAX) {
    return 1;
  }
  if (!progress->started && address == progress->startAddress) {
    progress->started = true;
    progress->entries->clear();
  }
  if (progress->started && progress->skipCount > 0) {
    --progress->skipCount;
    return 0;
  }
  // Until the start is found every frame is kept, so that an unwind that
  // never reaches it still reports where it was.
  progress->entries->push_back({address});
  return progress->entries->size() >= static_cast<std::size_t>(StackTracer::kMaximumFrames) ? 1 : 0;
}

void IgnoreError(void* /*data*/, const char* /*message*/, int /*errorNumber*/) {}

}  // namespace

namespace mqImplementation {

StackTracer::StackTracer()
{
  // Reserved once, so that a capture in a fault handler never allocates.
  mRawEntries.reserve(kMaximumFrames);
}

StackTracer::~StackTracer() = default;

void StackTracer::InitializeSymbols()
{
  InitializeSymbolEngine();
}

void StackTracer::CaptureStack(const ThreadContext& context, int skipCount)
{
  mRawEntries.clear();
  mEntries.clear();
  InitializeSymbols();
  backtrace_state* state = SymbolEngine();
  if (state == nullptr) {
    return;
  }
  const bool fromCaller = context.programCounter == 0;
  CaptureProgress progress{&mRawEntries, context.programCounter, skipCount, fromCaller};
  // From the caller: the first frame the unwinder reports is this function.
  backtrace_simple(state, fromCaller ? 1 : 0, OnFrame, IgnoreError, &progress);
}

int StackTracer::ResolveStack(Cache* cache, bool withLines, bool withModules)
{
  mEntries.clear();
  if (cache == nullptr) {
    mEntries.reserve(mRawEntries.size());
  }
  InitializeSymbols();
  int lookups = 0;
  FrameSymbol symbol;
  for (const RawStackEntry& raw : mRawEntries) {
    StackEntry* entry = nullptr;
    if (cache != nullptr) {
      entry = &(*cache)[raw];
      if (!entry->name.empty()) {
        continue;
      }
    } else {
      entry = &mEntries.emplace_back();
    }
    ++lookups;
    LookUpFrame(raw.address, withLines, withModules, &symbol);
    entry->name = symbol.name;
    entry->file = symbol.file != nullptr ? symbol.file : "";
    entry->module = symbol.module != nullptr ? symbol.module : "";
    entry->line = symbol.line;
  }
  return lookups;
}

}  // namespace mqImplementation

#ifndef MOONQUILL_CORE_IMPLEMENTATION_STACK_TRACER_H
#define MOONQUILL_CORE_IMPLEMENTATION_STACK_TRACER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mqImplementation {

// Captures a thread's call stack as instruction addresses and resolves them
// to function names, source files and lines, and modules.
class StackTracer
{
public:
  // The processor state of a thread at one instruction.
  struct ThreadContext
  {
    std::uint64_t programCounter = 0;
    std::uint64_t framePointer = 0;
    std::uint64_t stackPointer = 0;
  };

  struct RawStackEntry
  {
    std::uint64_t address = 0;

    bool operator<(const RawStackEntry& other) const { return address < other.address; }
  };

  struct StackEntry
  {
    std::string name;
    std::string file;
    std::string module;
    int line = -1;
  };

  using Cache = std::map<RawStackEntry, StackEntry>;

  // The most frames one capture records.
  static constexpr int kMaximumFrames = 511;

  StackTracer();
  ~StackTracer();

  // Records the calling thread's stack from the frame that context's program
  // counter lies in outwards, dropping the first skipCount of those frames.
  // A zero program counter starts at the caller of CaptureStack. Allocates
  // nothing, so a fault handler may call it.
  void CaptureStack(const ThreadContext& context, int skipCount);

  // Resolves the captured addresses in order, innermost frame first. Without a
  // cache the resolved list gets one entry per address, with one the entries
  // go into the cache instead and addresses whose name it already holds are
  // skipped. An address without a symbol keeps an empty name and line -1, and
  // resolving goes on with the next one. Returns the number of lookups made.
  int ResolveStack(Cache* cache, bool withLines, bool withModules);

  const std::vector<RawStackEntry>& RawEntries() const { return mRawEntries; }
  const std::vector<StackEntry>& Entries() const { return mEntries; }

  // Prepares the symbol engine once per process; the symbols and line tables
  // of the loaded modules are read at the first resolve. Later calls do
  // nothing.
  static void InitializeSymbols();

private:
  std::vector<RawStackEntry> mRawEntries;
  std::vector<StackEntry> mEntries;
};

}  // namespace mqImplementation

#endif

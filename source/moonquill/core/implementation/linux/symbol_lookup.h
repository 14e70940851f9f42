#ifndef MOONQUILL_CORE_IMPLEMENTATION_LINUX_SYMBOL_LOOKUP_H
#define MOONQUILL_CORE_IMPLEMENTATION_LINUX_SYMBOL_LOOKUP_H

// The symbol engine behind StackTracer and the crash report: GCC's
// libbacktrace for frames, names and lines, the loader's module list for
// module names. Once initialised, nothing here allocates from the heap or
// waits on a lock the crashing thread could hold, so a fault handler can use
// it; the engine's own memory comes straight from mmap.

#include <cstddef>
#include <cstdint>

struct backtrace_state;

namespace mqImplementation {

constexpr std::size_t kMaximumSymbolNameLength = 2047;

// What is known about one instruction address. The texts other than the
// name belong to the engine or the loader and live as long as the module.
struct FrameSymbol
{
  char name[kMaximumSymbolNameLength + 1] = {};  // demangled, without parameters
  const char* file = nullptr;                    // full source path
  int line = -1;
  const char* module = nullptr;  // the module's file name
  std::uint64_t moduleOffset = 0;
};

// Creates the engine's state and runs the unwinder once, so that later
// captures and lookups need no set-up from the heap. The modules' symbols
// and line tables are read at the first lookup, those of the modules loaded
// by then. Once per process; thread-safe.
void InitializeSymbolEngine();

// The executable's full path as read at initialisation ("" before).
const char* ExecutablePath();

// The engine's state; null before InitializeSymbolEngine.
backtrace_state* SymbolEngine();

// Fills symbol for address. The name comes from the debug information, else
// from the module's symbol table; file and line only when withLines, module
// only when withModules. Returns whether a name was found.
bool LookUpFrame(std::uint64_t address, bool withLines, bool withModules, FrameSymbol* symbol);

}  // namespace mqImplementation

#endif

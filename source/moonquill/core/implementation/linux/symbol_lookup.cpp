#include "moonquill/core/implementation/linux/symbol_lookup.h"

#include <backtrace.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

// libiberty's header declares its own basename, which clashes with glibc's
// C++ overloads unless it is told that one is declared already.
#define HAVE_DECL_BASENAME 1
#include <libiberty/demangle.h>

namespace {

std::atomic<backtrace_state*> sState{nullptr};
char sExecutableName[1024] = {};

// Missing debug information is no error: the lookup falls back to the symbol
// table or leaves the frame unnamed.
void IgnoreError(void* /*data*/, const char* /*message*/, int /*errorNumber*/) {}

const char* AfterLastSlash(const char* path)
{
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

void CopyName(const char* text, std::size_t length, mqImplementation::FrameSymbol* symbol)
{
  const std::size_t used = std::strlen(symbol->name);
  const std::size_t room = mqImplementation::kMaximumSymbolNameLength - used;
  const std::size_t count = length < room ? length : room;
  std::memcpy(symbol->name + used, text, count);
  symbol->name[used + count] = '\0';
}

void AppendDemangled(const char* text, std::size_t length, void* data)
{
  CopyName(text, length, static_cast<mqImplementation::FrameSymbol*>(data));
}

// The callback demangler works on the stack only. Without DMGL_PARAMS the name
// comes without its parameter list, as the report adds "()" itself.
void StoreName(const char* name, mqImplementation::FrameSymbol* symbol)
{
  symbol->name[0] = '\0';
  if (cplus_demangle_v3_callback(name, DMGL_NO_OPTS, AppendDemangled, symbol) == 0) {
    symbol->name[0] = '\0';
    CopyName(name, std::strlen(name), symbol);
  }
}

struct LineLookup
{
  const char* function = nullptr;
  const char* file = nullptr;
  int line = -1;
  int functionLevels = 0;  // more than one when the address lies in inlined code
};

// Called for the innermost inlined function first: that one is where the
// address is.
int OnLineFound(void* data, std::uintptr_t /*address*/, const char* file, int line, const char* function)
{
  auto* lookup = static_cast<LineLookup*>(data);
  if (function == nullptr) {
    return 0;
  }
  if (lookup->functionLevels++ == 0) {
    lookup->function = function;
    lookup->file = file;
    lookup->line = line;
  }
  return 0;
}

void OnSymbolFound(void* data, std::uintptr_t /*address*/, const char* name, std::uintptr_t /*value*/,
                   std::uintptr_t /*size*/)
{
  *static_cast<const char**>(data) = name;
}

struct ModuleLookup
{
  std::uint64_t address = 0;
  const char* module = nullptr;
  std::uint64_t offset = 0;
};

int OnModule(dl_phdr_info* info, std::size_t /*size*/, void* data)
{
  auto* lookup = static_cast<ModuleLookup*>(data);
  for (int index = 0; index < info->dlpi_phnum; ++index) {
    const ElfW(Phdr)& header = info->dlpi_phdr[index];
    const std::uint64_t start = info->dlpi_addr + header.p_vaddr;
    if (header.p_type != PT_LOAD || lookup->address < start || lookup->address >= start + header.p_memsz) {
      continue;
    }
    // The program itself is listed without a name.
    const bool isProgram = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    lookup->module = isProgram ? AfterLastSlash(sExecutableName) : AfterLastSlash(info->dlpi_name);
    lookup->offset = lookup->address - info->dlpi_addr;
    return 1;
  }
  return 0;
}

__attribute__((noinline)) int PrimeUnwinder(void* /*data*/, std::uintptr_t /*address*/)
{
  return 0;
}

void CreateState()
{
  const ssize_t length = readlink("/proc/self/exe", sExecutableName, sizeof(sExecutableName) - 1);
  sExecutableName[length > 0 ? length : 0] = '\0';

  backtrace_state* state =
      backtrace_create_state(sExecutableName[0] != '\0' ? sExecutableName : nullptr, 1, IgnoreError, nullptr);
  sState.store(state);
  if (state == nullptr) {
    return;
  }
  // The first unwind sets up the unwinder's tables, which may allocate: that
  // must not happen in a fault handler. The modules' debug information is
  // left to the first lookup: the engine reads it into memory it maps itself,
  // which a fault handler may do, and read up front it would hold the whole
  // debug information of a program built with it (tens of MB) for the life
  // of every run that never crashes.
  backtrace_simple(state, 0, PrimeUnwinder, IgnoreError, nullptr);
}

}  // namespace

namespace mqImplementation {

void InitializeSymbolEngine()
{
  static std::once_flag once;
  std::call_once(once, CreateState);
}

const char* ExecutablePath()
{
  return sExecutableName;
}

backtrace_state* SymbolEngine()
{
  return sState.load();
}

bool LookUpFrame(std::uint64_t address, bool withLines, bool withModules, FrameSymbol* symbol)
{
  *symbol = FrameSymbol();
  backtrace_state* state = SymbolEngine();
  if (state == nullptr) {
    return false;
  }
  LineLookup lines;
  backtrace_pcinfo(state, address, OnLineFound, IgnoreError, &lines);
  // The debug information names functions without their namespaces and
  // classes; the symbol table has the full name, but only of the function
  // that code was inlined into.
  const char* name = nullptr;
  if (lines.functionLevels <= 1) {
    backtrace_syminfo(state, address, OnSymbolFound, IgnoreError, &name);
  }
  if (name == nullptr) {
    name = lines.function;
  }
  if (name != nullptr) {
    StoreName(name, symbol);
  }
  if (withLines && lines.function != nullptr && lines.file != nullptr) {
    symbol->file = lines.file;
    symbol->line = lines.line;
  }
  if (withModules) {
    ModuleLookup module;
    module.address = address;
    dl_iterate_phdr(OnModule, &module);
    symbol->module = module.module;
    symbol->moduleOffset = module.offset;
  }
  return symbol->name[0] != '\0';
}

}  // namespace mqImplementation

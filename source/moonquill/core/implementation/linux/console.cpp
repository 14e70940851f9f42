#include "moonquill/core/implementation/console.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace mqImplementation {

void OpenConsoleWindow()
{
  // A Linux process started from a terminal or a launcher already has its
  // standard streams; all that remains is to keep the C++ streams in step
  // with printf output, as a freshly created console would.
  std::ios::sync_with_stdio(true);
}

void WriteDebuggerOutput(const char* /*text*/)
{
  // There is no debugger output channel here: a debugger reads the terminal.
}

void SetConsoleTextAttribute(std::uint16_t attribute)
{
  if (!isatty(STDOUT_FILENO)) {
    return;
  }
  // Console attribute bits are blue, green, red, bright; ANSI colour numbers
  // are red, green, blue.
  auto ansiColor = [](unsigned bits) { return ((bits & 1u) << 2) | (bits & 2u) | ((bits & 4u) >> 2); };
  const unsigned foreground = attribute & 0x0Fu;
  const unsigned background = (attribute >> 4) & 0x0Fu;
  std::printf("\033[0;%u;%um", ((foreground & 8u) ? 90u : 30u) + ansiColor(foreground),
              ((background & 8u) ? 100u : 40u) + ansiColor(background));
  std::fflush(stdout);
}

}  // namespace mqImplementation

#include "support/command_output.h"

#include "support/temporary_directory.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace TestSupport {

std::string CommandOutput(const std::string& command)
{
  // Through a file, not a pipe: a process forked meanwhile by another thread
  // (SDL shows its message box from a forked child) would inherit the pipe's
  // write end and keep the reader waiting until that process ends.
  char path[] = "/tmp/command_output_XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) {
    return "";
  }
  close(descriptor);
  std::string output;
  if (std::system((command + " > " + path).c_str()) != -1) {
    output = ReadFile(path);
  }
  std::remove(path);
  return output;
}

}  // namespace TestSupport

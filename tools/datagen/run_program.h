#ifndef TOOLS_DATAGEN_RUN_PROGRAM_H
#define TOOLS_DATAGEN_RUN_PROGRAM_H

// Running another program (an encoder) and waiting for it.

#include <string>
#include <vector>

namespace Datagen {

// Runs arguments[0], found on PATH, with the rest as its arguments (no
// shell), and waits for it. "" when it exited with status 0; otherwise what
// went wrong ("exited with status 3", "could not be started: ...", "was
// ended by signal 9").
std::string RunProgram(const std::vector<std::string>& arguments);

}  // namespace Datagen

#endif

#ifndef TESTS_SUPPORT_COMMAND_OUTPUT_H
#define TESTS_SUPPORT_COMMAND_OUTPUT_H

#include <string>

namespace TestSupport {

// Runs command through the shell and returns what it wrote to its standard
// output ("" when it could not be started). For the display tools the
// end-to-end tests drive (xdotool, xwininfo).
std::string CommandOutput(const std::string& command);

}  // namespace TestSupport

#endif

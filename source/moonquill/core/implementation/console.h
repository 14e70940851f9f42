#ifndef MOONQUILL_CORE_IMPLEMENTATION_CONSOLE_H
#define MOONQUILL_CORE_IMPLEMENTATION_CONSOLE_H

#include <cstdint>

// The platform side of the log: the console and the debugger channel.
namespace mqImplementation {

// Makes sure the process has a console for its standard streams.
void OpenConsoleWindow();

// Sends text to the debugger's output channel, where the platform has one.
void WriteDebuggerOutput(const char* text);

// Switches the colour of later standard-output text (see SetLogTextAttribute).
void SetConsoleTextAttribute(std::uint16_t attribute);

}  // namespace mqImplementation

#endif

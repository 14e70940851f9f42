#ifndef TESTS_SUPPORT_PROGRAM_DRIVER_H
#define TESTS_SUPPORT_PROGRAM_DRIVER_H

// Drives a real program from outside on the project's virtual display, the
// way a user would: start it, find its window, close it, wait for its end.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

constexpr std::chrono::seconds kProgramPatience{30};

// Polls until condition holds or patience runs out; whether it held.
template<typename Condition>
bool Eventually(Condition condition)
{
  const auto deadline = std::chrono::steady_clock::now() + kProgramPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Starts the program at path, without arguments, in the working folder,
// with this process's environment (but for the leak checker, which a
// sanitizer build's program runs without); its standard error goes to the
// file errorFile when one is named. Its process id, or 0 when it could not
// be started.
pid_t StartProgram(const std::string& path, const std::string& errorFile = "");

// The window of process that has exactly this title, waited for; 0 when it
// never showed. Found by process and title because other tests share the
// display.
unsigned long FindProgramWindow(pid_t process, const std::string& title);

// The dialog with exactly this title that shows for owner (a top-level
// window marked transient for it, as message boxes are), or 0 when none
// shows now. Dialogs may carry no process id, so the owner ties them to
// their program.
unsigned long FindDialog(unsigned long owner, const std::string& title);

// What a window manager sends when the user clicks a window's close box.
void SendCloseRequest(unsigned long window);

// Presses (down) or lets go of the key with this X name ("a", "Escape") in
// window alone. Sent as an event to the window, never through the server's
// keyboard: a key held there (as xdotool does for the focused window) stays
// down for every later window on the shared display once its target is
// gone before the key comes up.
void SendKey(unsigned long window, const std::string& keyName, bool down);

// What a window shows, as the display holds it: red, green and blue bytes
// per pixel, row by row from the top.
struct WindowPicture
{
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// The window's picture; an empty one when the window is gone.
WindowPicture TakeWindowPicture(unsigned long window);

// Waits for the process to end; its exit status, or -1 when it did not end
// normally or in time (it is then killed).
int WaitForExit(pid_t process);

}  // namespace TestSupport

#endif

#include "support/program_driver.h"

#include "support/command_output.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

pid_t StartProgram(const std::string& path, const std::string& errorFile)
{
  char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // Signals as a shell gives them to a program in its foreground, whatever
  // this test program inherited (a background job ignores Ctrl+C).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t allSignals;
  sigfillset(&allSignals);
  posix_spawnattr_setsigdefault(&attributes, &allSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t process = 0;
  const int started = posix_spawn(&process, path.c_str(), &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? process : 0;
}

unsigned long FindProgramWindow(pid_t process, const std::string& title)
{
  const std::string search =
      "xdotool search --all --pid " + std::to_string(process) + " --name '^" + title + "$' 2>/dev/null";
  std::string window;
  if (!Eventually([&] { return !(window = CommandOutput(search)).empty(); })) {
    return 0;
  }
  return std::stoul(window);
}

void SendCloseRequest(unsigned long window)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

void SendKey(unsigned long window, const std::string& keyName, bool down)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return;
  }
  XEvent event{};
  event.xkey.type = down ? KeyPress : KeyRelease;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName.c_str()));
  // The window may be gone by now (the key ended its program): Xlib's
  // default answer to that would end this test program.
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
}

int WaitForExit(pid_t process)
{
  int status = 0;
  if (!Eventually([&] { return waitpid(process, &status, WNOHANG) == process; })) {
    kill(process, SIGKILL);
    waitpid(process, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace TestSupport

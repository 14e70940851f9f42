#include "support/program_driver.h"

#include "support/command_output.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// This process's environment for a started program. Under the leak checker
// the program's GL driver is unloaded before the check runs, so the
// driver's allocations can no longer be named or suppressed: the program
// runs without the check, and its code is leak-checked by the in-process
// tests instead.
std::vector<std::string> ProgramEnvironment()
{
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
    if (environment.back().rfind("ASAN_OPTIONS=", 0) == 0) {
      environment.back() += ":detect_leaks=0";
    }
  }
  return environment;
}

}  // namespace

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
  std::vector<std::string> environment = ProgramEnvironment();
  std::vector<char*> variables;
  for (std::string& variable : environment) {
    variables.push_back(variable.data());
  }
  variables.push_back(nullptr);
  pid_t process = 0;
  const int started = posix_spawn(&process, path.c_str(), &actions, &attributes, arguments, variables.data());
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

namespace {

// The window's title as UTF-8, from the modern property that every toolkit
// sets; empty when it has none.
std::string WindowTitle(Display* display, Window window)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) {
    XFree(data);
  }
  return title;
}

}  // namespace

unsigned long FindDialog(unsigned long owner, const std::string& title)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return 0;
  }
  // Windows may go while they are looked at.
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int index = 0; index < count && found == 0; ++index) {
      Window transientFor = 0;
      if (XGetTransientForHint(display, children[index], &transientFor) != 0 && transientFor == owner &&
          WindowTitle(display, children[index]) == title) {
        found = children[index];
      }
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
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

WindowPicture TakeWindowPicture(unsigned long window)
{
  WindowPicture picture;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return picture;
  }
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  if (image != nullptr) {
    picture.width = image->width;
    picture.height = image->height;
    picture.rgb.reserve(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 3);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        for (const unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask}) {
          // The channel's bits moved down to a byte, whatever the visual.
          const unsigned long lowest = mask & (~mask + 1);
          picture.rgb.push_back(static_cast<std::uint8_t>((pixel & mask) / lowest * 255 / (mask / lowest)));
        }
      }
    }
    XDestroyImage(image);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return picture;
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

// File choosers through the desktop's "zenity" program, started directly
// (never through a shell, so no path or argument is ever interpreted).

#include "moonquill/application/implementation/message_box.h"

#include "moonquill/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, passed to the chooser unchanged so it inherits the application's
// display and locale settings.
extern char** environ;

namespace {

// Exit status that RunChooser treats as the user cancelling, so that failure goes unlogged while
// any other non-zero status is logged.
constexpr int kChooserCancelled = 1;

// Reads everything the child writes until it closes the pipe.
std::string ReadAll(int descriptor)
{
  std::string text;
  char buffer[4096];
  // An interrupted read is retried; end of file or any other error ends the loop and returns
  // whatever text was read so far.
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof(buffer));
    if (count > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

int WaitForExit(pid_t child)
{
  int status = 0;
  // A wait interrupted by a signal is retried; any other wait error gives -1.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  // A chooser ended by a signal also gives -1, which differs from the cancel status and so is
  // logged as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the chooser and hands back the path it printed; false on cancel or
// failure, with the reason logged unless the user cancelled.
bool RunChooser(bool forSaving, std::string& chosen)
{
  std::vector<const char*> arguments = {"zenity", "--file-selection"};
  if (forSaving) {
    arguments.push_back("--save");
    arguments.push_back("--confirm-overwrite");
  }
  // posix_spawnp needs its argument vector to end with a null pointer.
  arguments.push_back(nullptr);

  int pipeEnds[2];
  // Close-on-exec keeps both ends out of the child except the write end that the dup2 action below
  // copies onto its standard output.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    Moonquill::Core::Log("mqExternalWarning: File dialog: could not make a pipe: %s\n", std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, const_cast<char* const*>(arguments.data()),
                                   environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end is closed at once, on success or failure; left open,
  // ReadAll would never see end of file.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    Moonquill::Core::Log("mqExternalWarning: File dialog: could not start \"zenity\": %s\n", std::strerror(spawned));
    return false;
  }

  // All output is read before waiting, so the child cannot block on a full pipe while the parent
  // blocks in waitpid.
  std::string output = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  const int exitCode = WaitForExit(child);
  if (exitCode != 0) {
    Moonquill::Core::LogIf(exitCode != kChooserCancelled,
                           "mqExternalWarning: File dialog: \"zenity\" ended with status %d.\n", exitCode);
    return false;
  }
  // Only one trailing newline is dropped, so the path itself keeps any other characters.
  if (!output.empty() && output.back() == '\n') {
    output.pop_back();
  }
  if (output.empty()) {
    Moonquill::Core::Log("mqExternalWarning: File dialog: \"zenity\" named no file.\n");
    return false;
  }
  chosen = output;
  return true;
}

bool IsRegularFile(const std::string& path)
{
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ChooseFile(bool forSaving, std::string& filePath)
{
  std::string chosen;
  if (!RunChooser(forSaving, chosen)) {
    return false;
  }
  // Backslashes become forward slashes, so a path printed with them reaches the caller in
  // forward-slash form.
  std::replace(chosen.begin(), chosen.end(), '\\', '/');
  // Only the open dialog requires an existing regular file; a save path may name a file not yet
  // made.
  if (!forSaving && !IsRegularFile(chosen)) {
    Moonquill::Core::Log("mqExternalWarning: File dialog: \"%s\" is not an existing regular file.\n", chosen.c_str());
    return false;
  }
  filePath = chosen;
  return true;
}

}  // namespace

namespace mqImplementation {

// The start path and filter are ignored; the chooser always opens with its own defaults.
bool ShowOpenFileDialog(std::string& filePath, const std::string& /*startPath*/, const std::string& /*filter*/)
{
  return ChooseFile(false, filePath);
}

bool ShowSaveFileDialog(std::string& filePath, const std::string& /*startPath*/, const std::string& /*filter*/)
{
  return ChooseFile(true, filePath);
}

}  // namespace mqImplementation

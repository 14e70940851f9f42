/*
 * Starts a program found on PATH with the given arguments and waits for it to end. It reports how
 * the program ended as text: empty when it exited with status 0, otherwise a short phrase that can
 * follow the program's name in a message.
 */
#include "datagen/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace Datagen {

std::string RunProgram(const std::vector<std::string>& arguments)
{
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  pid_t process = 0;
  const int spawnError = posix_spawnp(&process, argv[0], nullptr, nullptr, argv.data(), environ);
  if (spawnError != 0) {
    return std::string("could not be started: ") + std::strerror(spawnError);
  }
  int status = 0;
  // waitpid can be interrupted by a signal before the child ends, so EINTR means wait again rather
  // than a failure.
  while (waitpid(process, &status, 0) < 0) {
    if (errno != EINTR) {
      return std::string("could not be waited for: ") + std::strerror(errno);
    }
  }
  if (WIFSIGNALED(status)) {
    return "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  if (WEXITSTATUS(status) != 0) {
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  return "";
}

}  // namespace Datagen

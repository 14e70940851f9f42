// The program's entry: opens the log, runs the game inside the crash guard
// and closes the log.

#include "moonquill/core/crash_handler.h"
#include "moonquill/core/log.h"

namespace {

int GameMain(int /*argc*/, char* /*argv*/[])
{
  // The game itself is not built yet: the entry only proves the log, the
  // crash guard and the start-up and shutdown lines.
  return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
  Moonquill::Core::OpenLog("debug_log.txt", true);
  Moonquill::Core::Log("Started: DuneHowler\n");
  const int result = Moonquill::Core::RunWithCrashHandler(GameMain, argc, argv);
  Moonquill::Core::Log("Clean shutdown.\n");
  Moonquill::Core::CloseLog();
  return result;
}

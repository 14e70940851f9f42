// The program's entry: opens the log, runs the game inside the crash guard
// and closes the log.

#include "empty_scene.h"

#include "moonquill/core/crash_handler.h"
#include "moonquill/core/log.h"
#include "moonquill/game/game_application.h"
#include "moonquill/game/implementation/default_scene.h"

namespace {

int GameMain(int /*argc*/, char* /*argv*/[])
{
  Moonquill::Game::GameApplication application(Moonquill::Application::Windowed, 0, 0, true);
  application.SetWindowTitle("DuneHowler");
  // Until the game's own scenes exist, the framework's logo hands over to a
  // scene that waits for Escape.
  EmptyScene emptyScene;
  mqImplementation::DefaultScene::ShowBefore(&emptyScene);
  application.RunGame(mqImplementation::TheDefaultScene());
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

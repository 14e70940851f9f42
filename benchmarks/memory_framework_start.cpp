// The framework's side of the start-up memory measurement
// (benchmarks/memory_at_start): the program a game with nothing of its own
// loaded would be. It opens the log and starts the game application inside
// the crash guard as the game's entry does (window, context, renderer,
// input, audio thread) and runs the framework's default scene, the logo,
// for the given number of frames (argument 1), then closes.

#include "moonquill/core/crash_handler.h"
#include "moonquill/core/log.h"
#include "moonquill/game/game_application.h"
#include "moonquill/game/implementation/default_scene.h"

#include <cstdlib>

namespace {

long sFrames = 300;

// The default scene as the framework shows it, counting its frames.
class CountedDefaultScene : public mqImplementation::DefaultScene
{
public:
  void OnUpdate(float deltaTime) override
  {
    DefaultScene::OnUpdate(deltaTime);
    if (++mFrames == sFrames) {
      Moonquill::Game::GameApplication::MarkForClose();
    }
  }

private:
  long mFrames = 0;
};

int FrameworkMain(int /*argc*/, char* /*argv*/[])
{
  Moonquill::Game::GameApplication application(Moonquill::Application::Windowed, 0, 0, true);
  CountedDefaultScene scene;
  application.RunGame(scene);
  return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
  if (argc > 1) {
    sFrames = std::strtol(argv[1], nullptr, 10);
  }
  Moonquill::Core::OpenLog("debug_log.txt", true);
  const int result = Moonquill::Core::RunWithCrashHandler(FrameworkMain, argc, argv);
  Moonquill::Core::CloseLog();
  return result;
}

// The program's entry: opens the log, runs the game inside the crash guard
// and closes the log. GameMain fixes the order of start-up and teardown:
// everything that needs the window and its OpenGL context comes after the
// application object and goes before it.

#include "game_shaders.h"
#include "mq_imgui_implementation.h"
#include "scene_manager.h"

#include "moonquill/application/application_handler_interface.h"
#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/crash_handler.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/development/config_object.h"
#include "moonquill/game/game_application.h"
#include "moonquill/graphics/renderer.h"

namespace {

// The game starts in the race; the splash and title scenes are built but
// only reached through a scene change.
const SceneIdentifier kFirstScene = 2;

// The 3D engine's and the game's shaders take their matrices from the
// shader path's uniforms, which the legacy path never sets (it moves its
// matrices through fixed-function calls), and they do not compile as ES 2.0
// shaders: on either context the race would show a black window. A 3.2
// compatibility context runs the same shader path as a core one.
void RequireOpenGL32Context()
{
  namespace Renderer = mqImplementation::Renderer;
  const char* const context = Renderer::IsLegacyOpenGL() ? "a legacy OpenGL context"
                              : Renderer::IsESContext()  ? "an OpenGL ES 2.0 context"
                                                         : nullptr;
  mq_error_if(context != nullptr,
              "mqExternalError: DuneHowler needs an OpenGL 3.2 context (core or compatibility profile) for its 3D "
              "scene, but the driver gave %s.",
              context);
}

const char* const kAudioEventTable = "audio_events";

// The audio device closes with the window, inside RunGame, and warns of
// every table still loaded: the game's own table goes just before.
class WindowCloseHandler : public Moonquill::Application::ApplicationHandlerInterface
{
public:
  void OnWindowClose() override { Moonquill::Audio::theAudioManager.UnloadEventTable(kAudioEventTable); }
};

// For the whole program: the application may close its window as late as
// its destruction.
WindowCloseHandler theWindowCloseHandler;

int GameMain(int /*argc*/, char* /*argv*/[])
{
  Moonquill::Game::GameApplication application(Moonquill::Application::Windowed, 0, 0, true);
  application.SetWindowTitle("DuneHowler");
  RequireOpenGL32Context();
  application.SetApplicationHandler(&theWindowCloseHandler);
  InitializeImGuiBridge();
  CreateGameShaders();
  Moonquill::Audio::theAudioManager.LoadEventTable(kAudioEventTable, "data/audio/audio_events.json");
  Moonquill::Development::LoadConfigurationFile("data/runtime_configuration.json");
  SceneManager::Create();
  application.RunGame(SceneManager::GetScene(kFirstScene));
  SceneManager::Destroy();
  DestroyGameShaders();
  ShutdownImGuiBridge();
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

/*
 * Builds the game's application object. The constructor registers this instance with the shared
 * game application handler, fills the handler's window properties and opens the window. Only once
 * the window is open does it install itself as the error handler, and the destructor removes it
 * again. RunGame and MarkForClose only set GameScene's pending scene and close flag and then leave
 * the frame loop to the shell's Run. OnErrorFired turns a report into a message box and an
 * immediate exit.
 */
#include "moonquill/game/game_application.h"

#include "moonquill/core/log.h"
#include "moonquill/core/mq_defines.h"
#include "moonquill/game/game_scene.h"
#include "moonquill/game/implementation/game_application_handler.h"
#include "moonquill/graphics/gif_capture.h"

#include <cstdio>
#include <cstdlib>

namespace {

// No message box can be shown without a window, and whoever started the
// program from a terminal or a script reads the standard error.
[[noreturn]] void EndWithoutWindow(const std::string& failure)
{
  Moonquill::Core::Log("mqExternalError: The game cannot run without its window. %s\n", failure.c_str());
  // The log is saved before exiting so the reason it gives survives the end of the program.
  Moonquill::Core::SaveLog();
  std::fprintf(stderr, "%s\n", failure.c_str());
  std::exit(Moonquill::Game::kNoWindowExitCode);
}

}  // namespace

namespace Moonquill::Game {

using mqImplementation::TheGameApplicationHandler;

GameApplication::GameApplication(const Application::WindowMode& windowMode, const std::uint16_t& width,
    const std::uint16_t& height, bool vsync) :
  RealtimeApplication(TheGameApplicationHandler()),
  mMainThread(std::this_thread::get_id())
{
  mqImplementation::GameApplicationHandler& handler = TheGameApplicationHandler();
  // Only one GameApplication may register, since the handler keeps a single back pointer to it.
  mq_error_if(nullptr != handler.mGameApplication, "mqInternalError: GameApplication has already been set.");
  handler.mGameApplication = this;

  Application::WindowProperties& properties = handler.mWindowProperties;
  properties.windowMode = windowMode;
  // The window properties store sizes as int16, so the uint16 arguments are narrowed through
  // RangedCast.
  properties.width = Core::RangedCast<std::int16_t>(width);
  properties.height = Core::RangedCast<std::int16_t>(height);
  properties.vsync = vsync;
  // Only a windowed request with both sizes 0 takes the defaults: (Windowed, 0, 0) gets the
  // default position and size, while (Windowed, 800, 0) keeps 800 and 0.
  if (Application::Windowed == windowMode && 0 == width && 0 == height) {
    const Application::WindowProperties defaults;
    properties.windowX = defaults.windowX;
    properties.windowY = defaults.windowY;
    properties.width = defaults.width;
    properties.height = defaults.height;
  }

  Open();
  if (!IsWindowOpen()) {
    EndWithoutWindow(GetOpenFailure());
  }
  // Registered after Open, so reports raised while opening reach only the log and never a message
  // box.
  Core::Error::AddErrorHandler(this);
}

GameApplication::~GameApplication()
{
  Core::Error::RemoveErrorHandler(this);
}

void GameApplication::RunGame(GameScene& firstScene)
{
  GameScene::ChangeToScene(firstScene);
  Run();
}

void GameApplication::MarkForClose()
{
  GameScene::RequestClose();
}

bool GameApplication::IsWindowActive()
{
  return mqImplementation::GameWindowActive();
}

void GameApplication::SetApplicationHandler(Application::ApplicationHandlerInterface* handler)
{
  TheGameApplicationHandler().mForwardHandler = handler;
}

void GameApplication::OnErrorFired(const std::string& message)
{
  // The program ends here, so this is its last chance to keep the capture.
  if (std::this_thread::get_id() == mMainThread) {
    Graphics::FinishGifCapture();
  }
  const Core::Error::ErrorLocation location = Core::Error::GetLastErrorLocation();
  const std::string text = message + "\n\n" + location.file + "  LINE: " + std::to_string(location.line);
  MessageBoxOkay("Error Condition Triggered", text);
  // std::_Exit runs neither atexit handlers nor static destructors, so nothing else runs once the
  // box is answered.
  std::_Exit(kReportedErrorExitCode);
}

}  // namespace Moonquill::Game

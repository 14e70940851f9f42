#include "moonquill/game/game_application.h"

#include "moonquill/core/mq_defines.h"
#include "moonquill/game/game_scene.h"
#include "moonquill/game/implementation/game_application_handler.h"

#include <exception>

namespace Moonquill::Game {

using mqImplementation::TheGameApplicationHandler;

GameApplication::GameApplication(const Application::WindowMode& windowMode, const std::uint16_t& width,
    const std::uint16_t& height, bool vsync) :
  RealtimeApplication(TheGameApplicationHandler())
{
  mqImplementation::GameApplicationHandler& handler = TheGameApplicationHandler();
  mq_error_if(nullptr != handler.mGameApplication, "mqInternalError: GameApplication has already been set.");
  handler.mGameApplication = this;

  Application::WindowProperties& properties = handler.mWindowProperties;
  properties.windowMode = windowMode;
  properties.width = Core::RangedCast<std::int16_t>(width);
  properties.height = Core::RangedCast<std::int16_t>(height);
  properties.vsync = vsync;
  if (Application::Windowed == windowMode && 0 == width && 0 == height) {
    const Application::WindowProperties defaults;
    properties.windowX = defaults.windowX;
    properties.windowY = defaults.windowY;
    properties.width = defaults.width;
    properties.height = defaults.height;
  }

  Open();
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
  const Core::Error::ErrorLocation location = Core::Error::GetLastErrorLocation();
  const std::string text = message + "\n\n" + location.file + "  LINE: " + std::to_string(location.line);
  MessageBoxOkay("Error Condition Triggered", text);
  std::terminate();
}

}  // namespace Moonquill::Game

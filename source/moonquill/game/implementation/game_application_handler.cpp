/*
 * Receives the application shell's window events on behalf of GameApplication. Opening starts the
 * high-resolution timer, the frame clock and the audio thread. Each real-time pass measures the
 * frame time, clamps it and updates the current scene, then closes the game application if a scene
 * asked to close. Context creation and destruction reload and unload GPU resources in mirror
 * order. Close, menu and dialog events reach the optional mForwardHandler. mGameApplication must
 * be set before the window opens, and the focus flag lives in a function-local static shared with
 * game code.
 */
#include "moonquill/game/implementation/game_application_handler.h"

#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/error.h"
#include "moonquill/core/high_resolution_timer.h"
#include "moonquill/core/log.h"
#include "moonquill/game/game_application.h"
#include "moonquill/game/game_scene.h"
#include "moonquill/graphics/gif_capture.h"
#include "moonquill/graphics/render_target.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/text.h"
#include "moonquill/graphics/texture_manager.h"

namespace mqImplementation {

GameApplicationHandler::GameApplicationHandler() :
  mGameApplication(nullptr),
  mForwardHandler(nullptr)
{
}

GameApplicationHandler::~GameApplicationHandler() = default;

void GameApplicationHandler::OnWindowOpen()
{
  // Without the game application, the update loop has nothing to close.
  mq_error_if(nullptr == mGameApplication,
      "mqInternalError: Game Application has not been set before OnWindowOpen().");
  // Errors left in the queue by the start-up are not this frame's.
  Renderer::CheckGLError(__FILE__, __LINE__, "GameApplication::OnWindowOpen");
  // The high-resolution timer is initialised before the frame clock starts, so the first delta is
  // measured from window open.
  Moonquill::Core::HighResolutionTimer::Initialize();
  mFrameClock.Start();
  Moonquill::Audio::StartAudioThread();
  // A freshly opened window is treated as focused until the shell says otherwise.
  GameWindowActive() = true;
}

void GameApplicationHandler::OnWindowClose()
{
  // The forward handler runs before the audio thread stops, which lets the game release audio
  // while the thread still exists.
  if (nullptr != mForwardHandler) {
    mForwardHandler->OnWindowClose();
  }
  Moonquill::Audio::StopAudioThread();
  // Closing is the end of a capture too: the frames are already taken, so
  // the file can still be written without the context.
  Moonquill::Graphics::FinishGifCapture();
}

void GameApplicationHandler::OnBecomeActive()
{
  GameWindowActive() = true;
}

void GameApplicationHandler::OnBecomeInactive()
{
  GameWindowActive() = false;
}

void GameApplicationHandler::OnRealtimeUpdate()
{
  if (nullptr == mGameApplication) {
    // The error is reported and the pass returns, since going on would dereference the missing
    // application at the close step.
    mq_error_if(true, "mqInternalError: Game Application has not been set before OnRealtimeUpdate().");
    return;
  }
  mFrameClock.Update();
  float deltaTime = static_cast<float>(mFrameClock.GetDeltaTime());
  // For example, a 0.35 s stall from a dragged window reaches the scene as 0.1 s, so the
  // simulation does not leap ahead.
  if (deltaTime > kMaximumFrameTime) {
    deltaTime = kMaximumFrameTime;
  }
  Moonquill::Game::GameScene::UpdateCurrentScene(deltaTime);
  // Checking after the update means a close requested during this frame takes effect in the same
  // pass.
  if (Moonquill::Game::GameScene::IsCloseRequested()) {
    Moonquill::Core::Log("mqInfo: GameApplication marked for close, closing application window.\n");
    mGameApplication->Close();
  }
}

void GameApplicationHandler::OnMenuAction(const std::uint16_t& menuIdentifier, const std::uint16_t& itemIdentifier)
{
  if (nullptr != mForwardHandler) {
    mForwardHandler->OnMenuAction(menuIdentifier, itemIdentifier);
  }
}

void GameApplicationHandler::OnDialogAction(const std::uint16_t& dialogIdentifier,
    const std::uint16_t& controlIdentifier)
{
  if (nullptr != mForwardHandler) {
    mForwardHandler->OnDialogAction(dialogIdentifier, controlIdentifier);
  }
}

void GameApplicationHandler::CollectWindowProperties(Moonquill::Application::WindowProperties& properties)
{
  // The whole set of window properties held in mWindowProperties is copied out for the shell.
  properties = mWindowProperties;
}

void GameApplicationHandler::OnContextCreated()
{
  // Render targets and text draw into textures, so the textures come back
  // first.
  Moonquill::Graphics::theTextureManager.ReloadAllTextures();
  Moonquill::Graphics::ReloadAllRenderTargets();
  Moonquill::Graphics::ReloadAllTextObjects();
}

void GameApplicationHandler::OnContextDestroyed()
{
  // Text objects and render targets draw into textures, so they are released before the textures
  // they use. This is the reverse of the reload order.
  Moonquill::Graphics::UnloadAllTextObjects();
  Moonquill::Graphics::UnloadAllRenderTargets();
  Moonquill::Graphics::theTextureManager.UnloadAllTextures();
}

GameApplicationHandler& TheGameApplicationHandler()
{
  // There is one handler for the program, created on the first call.
  static GameApplicationHandler handler;
  return handler;
}

bool& GameWindowActive()
{
  // The flag starts false and becomes true in OnWindowOpen and OnBecomeActive.
  static bool active = false;
  return active;
}

}  // namespace mqImplementation

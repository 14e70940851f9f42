#ifndef MOONQUILL_GAME_IMPLEMENTATION_GAME_APPLICATION_HANDLER_H
#define MOONQUILL_GAME_IMPLEMENTATION_GAME_APPLICATION_HANDLER_H

// The application handler behind GameApplication: measures the frame time,
// drives the scenes once per pass of the run loop, keeps GPU resources alive
// across context changes, starts and stops the audio thread, and closes the
// window when the game asks to quit. One static instance. Main thread only.

#include "moonquill/application/application_handler_interface.h"
#include "moonquill/application/window_properties.h"
#include "moonquill/core/stopwatch.h"

namespace Moonquill::Game {
class GameApplication;
}

namespace mqImplementation {

class GameApplicationHandler : public Moonquill::Application::ApplicationHandlerInterface
{
public:
  // The longest frame time handed to a scene, in seconds: a frame that took
  // longer (loading, a dragged window) counts as this long.
  static constexpr float kMaximumFrameTime = 0.1f;

  GameApplicationHandler();
  ~GameApplicationHandler() override;

  // Starts the frame clock and the audio thread.
  void OnWindowOpen() override;

  // Passed on to the forward handler, when one is set, so that the game lets
  // go of what it keeps in the audio manager; then stops the audio thread
  // and writes a GIF capture still recording.
  void OnWindowClose() override;

  void OnBecomeActive() override;
  void OnBecomeInactive() override;

  // One frame of the game with the clamped frame time; closes the window
  // once the application was marked for close.
  void OnRealtimeUpdate() override;

  // Passed on to the forward handler, when one is set.
  void OnMenuAction(const std::uint16_t& menuIdentifier, const std::uint16_t& itemIdentifier) override;
  void OnDialogAction(const std::uint16_t& dialogIdentifier, const std::uint16_t& controlIdentifier) override;

  void CollectWindowProperties(Moonquill::Application::WindowProperties& properties) override;

  // Reload textures, render targets and text objects, in that order.
  void OnContextCreated() override;

  // Unload text objects, render targets and textures, in that order.
  void OnContextDestroyed() override;

  Moonquill::Game::GameApplication* mGameApplication;
  Moonquill::Application::ApplicationHandlerInterface* mForwardHandler;
  Moonquill::Core::Stopwatch mFrameClock;
  Moonquill::Application::WindowProperties mWindowProperties;
};

// The one handler.
GameApplicationHandler& TheGameApplicationHandler();

// Whether the window has the keyboard focus.
bool& GameWindowActive();

}  // namespace mqImplementation

#endif

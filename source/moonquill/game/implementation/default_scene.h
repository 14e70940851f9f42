#ifndef MOONQUILL_GAME_IMPLEMENTATION_DEFAULT_SCENE_H
#define MOONQUILL_GAME_IMPLEMENTATION_DEFAULT_SCENE_H

// The framework's own scene, run whenever no scene is current: the logo in
// the middle of the screen. Armed with ShowBefore, it plays the built-in
// jingle shortly after, fades the logo out and hands over to the next scene.
// One static instance. Main thread only.

#include "moonquill/game/game_scene.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/graphics/color.h"
#include "moonquill/graphics/texture_manager.h"

namespace mqImplementation {

class DefaultScene : public Moonquill::Game::GameScene
{
public:
  // The scene change is requested this long after arming.
  static constexpr std::uint32_t kShowMilliseconds = 2500;
  // The jingle plays this long after arming.
  static constexpr std::uint32_t kJingleMilliseconds = 250;
  // The logo fades out over the last part of the show.
  static constexpr std::uint32_t kFadeMilliseconds = 350;

  DefaultScene();
  ~DefaultScene() override;

  // Arms the default scene: the logo opaque, jingle after 250 ms, fade over
  // the last 350 ms, and the change to nextScene (none for null) after
  // 2500 ms of simulated time.
  static void ShowBefore(Moonquill::Game::GameScene* nextScene);

  // Nothing: entities and children are not updated.
  void OnUpdate(float deltaTime) override;

  // The logo, centred on the screen at its natural size in the logo colour.
  void OnRender() override;

  // Advances the change and jingle timers by one step.
  void OnSimulate() override;

  // Nothing.
  void OnOpen() override;

  // The tint of the logo (opaque white until the fade).
  const Moonquill::Graphics::Color& GetLogoColor() const { return mLogoColor; }

private:
  void PlayJingle();

  Moonquill::Game::GameScene* mNextScene;
  Moonquill::Game::GameTimer mChangeTimer;
  Moonquill::Game::GameTimer mJingleTimer;
  Moonquill::Graphics::Color mLogoColor;
  Moonquill::Graphics::TextureHandle mLogoTexture;
};

// The one default scene.
DefaultScene& TheDefaultScene();

}  // namespace mqImplementation

#endif

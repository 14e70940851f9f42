#ifndef DUNEHOWLER_SPLASH_SCENE_H
#define DUNEHOWLER_SPLASH_SCENE_H

// The studio's logo, faded in over a second, shown, and faded out in the
// last half second of four; then the title scene is asked for. Escape,
// Space or the left mouse button jumps to the fade-out. Every opening
// starts from the beginning.

#include "moonquill/game/game_scene.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/game/input_action.h"
#include "moonquill/graphics/sprite.h"

// The splash's times, in milliseconds from its opening.
extern const Moonquill::Game::GameTimer kSplashFadeInTime;
extern const Moonquill::Game::GameTimer kSplashFadeOutStart;
extern const Moonquill::Game::GameTimer kSplashEnd;

class SplashScene : public Moonquill::Game::GameScene
{
public:
  // The logo "data/copperleaf_logo_512.png" at half size, centred on the
  // screen.
  SplashScene();
  ~SplashScene() override;

  void OnUpdate(float deltaTime) override;
  void OnRender() override;
  void OnSimulate() override;
  void OnOpen() override;
  void OnClose() override;

private:
  // The scene's colour for the time since opening.
  void ShowFade();

  Moonquill::Graphics::Sprite mLogo;
  Moonquill::Game::GameTimer mTimer;
  Moonquill::Game::InputAction mSkipAction;
};

#endif

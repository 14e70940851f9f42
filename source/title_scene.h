#ifndef DUNEHOWLER_TITLE_SCENE_H
#define DUNEHOWLER_TITLE_SCENE_H

// The game's title logo at the top of the screen: it fades in over half a
// second, waits for Space or the left mouse button, fades out over half a
// second and asks for the gameplay scene. Escape quits the game, in any
// state. Every opening starts from the beginning.

#include "moonquill/game/game_scene.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/game/input_action.h"

// The title's fade times, in milliseconds.
extern const Moonquill::Game::GameTimer kTitleFadeInTime;
extern const Moonquill::Game::GameTimer kTitleFadeOutTime;

class TitleScene : public Moonquill::Game::GameScene
{
public:
  // The logo "data/dhw_title_logo.png", its top centre 20 pixels below the
  // screen's top centre, owned by the scene's 2D list.
  TitleScene();
  ~TitleScene() override;

  void OnUpdate(float deltaTime) override;
  void OnRender() override;
  void OnSimulate() override;
  void OnOpen() override;
  void OnClose() override;

private:
  void FadeIn();
  void FadeOutOnceStarted();

  Moonquill::Game::GameTimer mFadeInTimer;
  Moonquill::Game::GameTimer mFadeOutTimer;
  Moonquill::Game::InputAction mStartAction;
  Moonquill::Game::InputAction mQuitAction;
};

#endif

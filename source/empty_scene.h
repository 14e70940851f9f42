#ifndef DUNEHOWLER_EMPTY_SCENE_H
#define DUNEHOWLER_EMPTY_SCENE_H

// The scene the program hands over to after the framework's logo, until the
// game's own scenes exist: it shows nothing, and Escape quits.

#include "moonquill/game/game_scene.h"
#include "moonquill/game/input_action.h"

class EmptyScene : public Moonquill::Game::GameScene
{
public:
  EmptyScene();
  ~EmptyScene() override;

  // Escape marks the application for close.
  void OnSimulate() override;

private:
  Moonquill::Game::InputAction mQuitAction;
};

#endif

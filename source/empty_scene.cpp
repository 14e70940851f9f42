/*
 * Quits on Escape, checked once per simulation step, and leaves everything else to GameScene.
 */
#include "empty_scene.h"

#include "moonquill/game/game_application.h"

EmptyScene::EmptyScene() :
  mQuitAction(Moonquill::Application::KeyEscape)
{
}

EmptyScene::~EmptyScene() = default;

void EmptyScene::OnSimulate()
{
  if (mQuitAction.IsPressed()) {
    // The base step below still runs in the frame the close is marked.
    Moonquill::Game::GameApplication::MarkForClose();
  }
  GameScene::OnSimulate();
}

#ifndef DUNEHOWLER_SCENE_MANAGER_H
#define DUNEHOWLER_SCENE_MANAGER_H

// Owns the game's three scenes and switches between them by number: 0 the
// splash, 1 the title, 2 the gameplay scene. One manager exists between
// Create and Destroy, reached through theSceneManager; the scenes ask it to
// change scene or to quit. Every misuse is reported, and the call then does
// nothing harmful: a scene that cannot be found is the framework's default
// scene, a change to it or a quit without a manager is dropped. Main thread
// only.

#include "moonquill/core/noncopyable.h"
#include "moonquill/game/game_scene.h"

#include <cstdint>
#include <vector>

using SceneIdentifier = std::int32_t;

class SceneManager : Moonquill::Core::Noncopyable
{
public:
  // Builds the splash, title and gameplay scenes, in that order. A second
  // call while a manager exists is reported and keeps the first.
  static void Create();

  // Deletes the scenes, gameplay first and splash last, then the manager.
  // Reported and nothing done without a manager.
  static void Destroy();

  // The scene of that number; reported (and the framework's default scene
  // returned) without a manager or for a number out of range.
  static Moonquill::Game::GameScene& GetScene(const SceneIdentifier& sceneIdentifier);

  // The scene becomes current at the start of the next frame; the current
  // one runs to the end of this frame.
  static void ChangeToScene(const SceneIdentifier& sceneIdentifier);

  // The window closes at the end of the current frame.
  static void QuitGame();

private:
  SceneManager();
  ~SceneManager();

  // The scene of that number, or null after reporting why there is none.
  static Moonquill::Game::GameScene* FindScene(const SceneIdentifier& sceneIdentifier);

  std::vector<Moonquill::Game::GameScene*> mScenes;
};

extern SceneManager* theSceneManager;

#endif

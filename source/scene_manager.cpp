/*
 * Keeps the three scenes as heap objects in a vector indexed by SceneIdentifier. The static calls
 * reach them through the global pointer that Create sets and Destroy clears. FindScene is the one
 * place that checks the pointer and the range, and GetScene and ChangeToScene are built on it.
 * Each report is followed by its own guard, so every call still returns sensibly if the report
 * does not stop the program.
 */
#include "scene_manager.h"

#include "gameplay_scene.h"
#include "splash_scene.h"
#include "title_scene.h"

#include "moonquill/core/error.h"
#include "moonquill/game/game_application.h"
#include "moonquill/game/implementation/default_scene.h"

SceneManager* theSceneManager = nullptr;

namespace {

const char* const kNoManagerMessage =
    "Expected theSceneManager to be created and valid before ChangeToScene is called.";

}  // namespace

// Three null slots, filled in order; that order fixes the identifiers 0, 1 and 2.
SceneManager::SceneManager() : mScenes(3, nullptr)
{
  mScenes[0] = new SplashScene();
  mScenes[1] = new TitleScene();
  mScenes[2] = new GameplayScene();
}

SceneManager::~SceneManager()
{
  // Deleting from the back frees the scenes in the reverse of their creation.
  while (!mScenes.empty()) {
    delete mScenes.back();
    mScenes.pop_back();
  }
}

void SceneManager::Create()
{
  mq_error_if(nullptr != theSceneManager,
      "Expected theSceneManager to be null when calling create, seems create has been called twice.");
  if (nullptr == theSceneManager) {
    theSceneManager = new SceneManager();
  }
}

void SceneManager::Destroy()
{
  mq_error_if(nullptr == theSceneManager,
      "Expected theSceneManager to be a valid pointer when calling destroy, seems destroy has been called twice, or "
      "without create.");
  // Deleting a null pointer does nothing, so Destroy without Create only reports.
  delete theSceneManager;
  theSceneManager = nullptr;
}

Moonquill::Game::GameScene* SceneManager::FindScene(const SceneIdentifier& sceneIdentifier)
{
  if (nullptr == theSceneManager) {
    mq_error_if(true, "%s", kNoManagerMessage);
    return nullptr;
  }
  // Negatives are rejected before the cast to size_t, where -1 would become a huge index; this
  // also gives them their own message.
  if (sceneIdentifier < 0) {
    mq_error_if(true, "Expected a valid sceneIdentifier, below zero is out of range.");
    return nullptr;
  }
  if (static_cast<std::size_t>(sceneIdentifier) >= theSceneManager->mScenes.size()) {
    mq_error_if(true, "Expected a valid sceneIdentifier, out of range.  Was the scene added to manager?");
    return nullptr;
  }
  return theSceneManager->mScenes[static_cast<std::size_t>(sceneIdentifier)];
}

Moonquill::Game::GameScene& SceneManager::GetScene(const SceneIdentifier& sceneIdentifier)
{
  Moonquill::Game::GameScene* scene = FindScene(sceneIdentifier);
  // Falls back to the default scene so the caller always gets a usable reference.
  return (nullptr == scene) ? mqImplementation::TheDefaultScene() : *scene;
}

void SceneManager::ChangeToScene(const SceneIdentifier& sceneIdentifier)
{
  Moonquill::Game::GameScene* scene = FindScene(sceneIdentifier);
  if (nullptr != scene) {
    // An unknown identifier has already been reported and is simply ignored here.
    Moonquill::Game::GameScene::ChangeToScene(*scene);
  }
}

void SceneManager::QuitGame()
{
  mq_error_if(nullptr == theSceneManager, "%s", kNoManagerMessage);
  if (nullptr != theSceneManager) {
    Moonquill::Game::GameApplication::MarkForClose();
  }
}

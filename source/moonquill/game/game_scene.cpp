#include "moonquill/game/game_scene.h"

#include "moonquill/audio/audio_manager.h"
#include "moonquill/development/config_object.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/game/implementation/default_scene.h"
#include "moonquill/game/input.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

namespace Moonquill::Game {

namespace {

GameScene* sCurrentScene = nullptr;
GameScene* sPendingScene = nullptr;

// Seconds of frame time between two OnInterval calls.
const float kReloadInterval = 5.0f;

// Frame time since the last OnInterval, shared by all scenes and kept across
// scene changes.
float sIntervalAccumulator = 0.0f;

bool sCloseRequested = false;

}  // namespace

GameScene::GameScene() :
  mStepAccumulator(0.0f)
{
  // Touching the active-camera slot here makes it outlive every scene,
  // static ones included, since the destructor may have to clear it.
  Graphics::GetActiveCamera();
}

GameScene::~GameScene()
{
  if (sCurrentScene == this) {
    sCurrentScene = nullptr;
  }
  // A destroyed scene left pending would be opened at the next frame.
  if (sPendingScene == this) {
    sPendingScene = nullptr;
  }
  // Nor may the frame go on shaking a camera that is gone.
  if (&Graphics::GetActiveCamera() == &mSceneCamera) {
    Graphics::SetActiveCamera(nullptr);
  }
}

void GameScene::OnRender()
{
  using namespace mqImplementation::Renderer;
  const Math::Vector2 center = Graphics::ScreenCenter();
  PushMatrix();
  Translate(center.x, center.y, 0.0f);
  Rotate(-Graphics::GetActiveCamera().GetRotation(), 0.0f, 0.0f, 1.0f);
  Translate(-center.x, -center.y, 0.0f);
  EntityManager::OnRender();
  PopMatrix();
}

void GameScene::OnOpen()
{
  mStepAccumulator = 0.0f;
  Graphics::SetActiveCamera(mSceneCamera);
}

void GameScene::OnClose()
{
  Graphics::SetActiveCamera(nullptr);
}

void GameScene::OnInterval()
{
  Development::ReloadChangedConfigurationFiles();
}

void GameScene::ChangeToScene(GameScene& scene)
{
  sPendingScene = &scene;
}

GameScene* GameScene::GetCurrentScene()
{
  return sCurrentScene;
}

bool GameScene::IsCloseRequested()
{
  return sCloseRequested;
}

void GameScene::RequestClose()
{
  sCloseRequested = true;
}

void GameScene::UpdateCurrentScene(float deltaTime)
{
  if (nullptr != sPendingScene) {
    if (nullptr != sCurrentScene) {
      sCurrentScene->OnClose();
    }
    sCurrentScene = sPendingScene;
    sPendingScene = nullptr;
    sCurrentScene->OnOpen();
  }
  PerformFrame((nullptr != sCurrentScene) ? *sCurrentScene : mqImplementation::TheDefaultScene(), deltaTime);
}

void GameScene::PerformFrame(GameScene& scene, float deltaTime)
{
  RunIntervalWhenDue(scene, deltaTime);
  RunFixedSteps(scene, deltaTime);
  if (!Input::AreKeyStatesPerStep()) {
    Input::UpdateKeyStates();
  }
  scene.Update(deltaTime);
  Graphics::GetActiveCamera().Update(deltaTime);
  if (mqiRendererInitialized) {
    RenderFrame(scene);
  }
  if (sCloseRequested) {
    scene.OnClose();
  }
}

void GameScene::RunIntervalWhenDue(GameScene& scene, float deltaTime)
{
  sIntervalAccumulator += deltaTime;
  if (sIntervalAccumulator > kReloadInterval) {
    sIntervalAccumulator -= kReloadInterval;
    scene.OnInterval();
  }
}

void GameScene::RunFixedSteps(GameScene& scene, float deltaTime)
{
  const float step = GameTimer::GetSecondsPerStep();
  scene.mStepAccumulator += deltaTime;
  int steps = 0;
  while (scene.mStepAccumulator > step && steps < kMaximumStepsPerFrame) {
    if (Input::AreKeyStatesPerStep()) {
      Input::UpdateKeyStates();
    }
    scene.Simulate();
    Audio::UpdateAudioManager();
    ++steps;
    scene.mStepAccumulator -= step;
  }
  // Time the capped steps could not consume is dropped. Kept, it would grow
  // with every slow frame and make the simulation race to catch up later.
  if (steps == kMaximumStepsPerFrame && scene.mStepAccumulator > step) {
    scene.mStepAccumulator = 0.0f;
  }
}

void GameScene::RenderFrame(GameScene& scene)
{
  glCall(glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
  glCall(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  mqImplementation::Renderer::Begin2D();
  scene.Render();
  mqImplementation::Renderer::End2D();
}

}  // namespace Moonquill::Game

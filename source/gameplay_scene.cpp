#include "gameplay_scene.h"

#include "bullet_visualizer.h"
#include "camera_tuning.h"
#include "debug_grid.h"
#include "free_camera.h"
#include "game_helpers.h"
#include "game_shaders.h"
#include "mq_imgui_implementation.h"
#include "physical_rocket_car_interface.h"
#include "physical_world_interface.h"
#include "scene_manager.h"

#include "bwk/graphic_registry.h"
#include "bwk/shader_manager.h"
#include "moonquill/application/input.h"
#include "moonquill/game/input.h"
#include "moonquill/graphics/gif_capture.h"

#include <imgui.h>

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

StartingLightsEntity* theStartingLights = nullptr;

namespace {

constexpr float kDebugGridSize = 500.0f;
constexpr float kDebugGridSpacing = 10.0f;
constexpr float kDebugAxesLength = 10.0f;
constexpr float kFreeCameraSpeed = 10.0f;
const Vector3 kStartingLightsPosition(0, 0, -10);

}  // namespace

GameplayScene::GameplayScene() :
  mRocketCar(0, mPlayerController),
  mRocketCarPointer(&mRocketCar),
  mCameraMode(kChaseCamera),
  mCameraAction(Moonquill::Application::KeyV),
  mDebugAction(Moonquill::Application::Key1),
  mIsMilesPerHour(true),
  mIsDebugView(false)
{
  GetEntityManager().AddEntity(mRocketCar);
  mSkybox.SetMesh("data/meshes/skybox.msh");
  mSkybox.SetShader(theSkyShader);
  mSpeedAndBoostDisplay.AddTo(*this);
}

// The gantries the scene's entity manager owns go with it, and the
// entities' debug drawing goes back off with the scene's debug view.
GameplayScene::~GameplayScene()
{
  theStartingLights = nullptr;
  SetDebugDrawing(false);
}

void GameplayScene::OnOpen()
{
  PerspectiveScene::OnOpen();
  CenterMouseCursor();
  CreateDebugGrid(mDebugGrid, kDebugGridSize, kDebugGridSpacing);
  thePhysicalWorld->Create(mTerrain);
  // One gantry stands at the start however often the scene opens.
  if (nullptr != theStartingLights) {
    GetEntityManager().RemoveEntity(theStartingLights);
  }
  theStartingLights = new StartingLightsEntity(Matrix4::Translation(kStartingLightsPosition));
  GetEntityManager().AddEntity(theStartingLights);
}

void GameplayScene::OnClose()
{
  thePhysicalWorld->Destroy();
  PerspectiveScene::OnClose();
}

void GameplayScene::OnSimulate()
{
  // Space looks around in the free camera, so it must not reset the car
  // there as well.
  mPlayerController.SetResetEnabled(kFreeCamera != mCameraMode);
  mPlayerController.UpdateControls();
  if (mCameraAction.IsPressed()) {
    mCameraMode = (kChaseCamera == mCameraMode) ? kFreeCamera : (kFreeCamera == mCameraMode) ? kLookAtCamera
                                                                                              : kChaseCamera;
  }
  if (mDebugAction.IsPressed()) {
    mIsDebugView = !mIsDebugView;
    SetDebugDrawing(mIsDebugView);
  }
  if (Moonquill::Game::Input::IsKeyPressed(Moonquill::Application::Key2) && nullptr != theStartingLights) {
    theStartingLights->Reset();
  }
  thePhysicalWorld->Simulate();
  PerspectiveScene::OnSimulate();
  if (kChaseCamera == mCameraMode) {
    UpdateChaseCamera();
  }
}

// Pulled a fixed share of the way to its point behind and above the car
// every step, so the spring behaves alike at any frame rate.
void GameplayScene::UpdateChaseCamera()
{
  const Matrix4 rocketTransform = mRocketCarPointer->GetTransform();
  const Vector3 worldBehindAboveKart = rocketTransform.TransformCoordinate(theCameraTuning.carOffset);
  const Vector3 position = GetCamera().GetPosition();
  const Vector3 newPosition = position + (worldBehindAboveKart - position) * theCameraTuning.springFactor;
  const Vector3 target = rocketTransform.GetPosition() + theCameraTuning.lookAtOffset;
  GetCamera().LookAt(target, newPosition, Vector3(0, 1, 0));
}

void GameplayScene::OnUpdate(float deltaTime)
{
  ImGuiBridgeNewFrame(deltaTime);
  PerspectiveScene::OnUpdate(deltaTime);
  ShowResetWorldButton();
  if (Moonquill::Application::Input::IsKeyReleased(Moonquill::Application::KeyEscape)) {
    SceneManager::QuitGame();
  }
  if (kFreeCamera == mCameraMode) {
    UpdateFreeCamera(GetCamera(), deltaTime, kFreeCameraSpeed, false);
  }
  else if (kLookAtCamera == mCameraMode) {
    GetCamera().LookAt(mRocketCarPointer->GetTransform().GetPosition());
  }
  ShowSpeedAndBoost();
  mSkybox.SetTransform(Matrix4::Translation(GetCamera().GetPosition()));
  // The capture reads the frame drawn before, which is complete here.
  Moonquill::Graphics::UpdateGifCapture(deltaTime,
      Moonquill::Application::Input::IsKeyPressed(Moonquill::Application::KeyG),
      Moonquill::Graphics::GifOutputSize::kWindowSize);
}

// The car starts over at its start position within this frame.
void GameplayScene::ShowResetWorldButton()
{
  if (ImGui::Button("Reset World", ImVec2(0, 0))) {
    thePhysicalWorld->Destroy();
    thePhysicalWorld->Create(mTerrain);
  }
}

void GameplayScene::ShowSpeedAndBoost()
{
  CarReadOut readOut;
  readOut.velocity = thePhysicalWorld->GetRocketCar(0).GetLinearVelocity();
  readOut.boost = mRocketCarPointer->GetBoost();
  readOut.boostPercentage = mRocketCarPointer->GetBoostPercentage();
  mSpeedAndBoostDisplay.Update(&readOut, mIsMilesPerHour);
}

void GameplayScene::OnPerspectiveRender()
{
  PerspectiveScene::OnPerspectiveRender();
  Brasswick::theShaderManager.BindShader(theBasicObjectShader);
  GetLighting().Apply();
  Brasswick::TheGraphicRegistry().RenderGraphics(GetCamera().GetViewMatrix());
  // Hidden leaves out the world's debug lines but keeps its panels.
  thePhysicalWorld->DebugRender(!mIsDebugView);
  if (mIsDebugView) {
    RenderDebugView();
  }
}

void GameplayScene::RenderDebugView()
{
  Brasswick::theShaderManager.PushShader(theVisualizerShader);
  Brasswick::Visualization::DrawAxes(kDebugAxesLength, true);
  mDebugGrid.Render();
  theBulletVisualizer.Render();
  theBulletVisualizer.Clear();
  Brasswick::theShaderManager.PopShader();
}

void GameplayScene::OnOverlayRender()
{
  PerspectiveScene::OnOverlayRender();
  mRocketCar.GetVisualization().Render();
  ImGuiBridgeRender();
}

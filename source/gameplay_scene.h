#ifndef DUNEHOWLER_GAMEPLAY_SCENE_H
#define DUNEHOWLER_GAMEPLAY_SCENE_H

// The race: the track, the player's rocket car, a skybox and the speed and
// boost display. Each fixed step reads the car's controls, steps the
// physical world and the entities, and pulls the chase camera; each frame
// runs the developer panels, the free or look-at camera and the overlay.
// V cycles the cameras (chase, free, look-at), 1 switches the debug view,
// 2 restarts the starting lights, G starts or stops a GIF capture, and
// releasing Escape quits. While the free camera is selected, Space looks
// around and does not reset the car. Main thread only.

#include "perspective_scene.h"
#include "player_rocket_car_controller.h"
#include "rocket_car_entity.h"
#include "speed_and_boost_display.h"
#include "starting_lights_entity.h"
#include "terrain.h"

#include "bwk/graphic.h"
#include "bwk/visualization.h"
#include "moonquill/game/input_action.h"

// The starting lights that the latest opening of the gameplay scene
// created; null before the first.
extern StartingLightsEntity* theStartingLights;

class GameplayScene : public PerspectiveScene
{
public:
  // The camera modes V cycles through.
  static constexpr int kChaseCamera = 0;
  static constexpr int kFreeCamera = 1;
  static constexpr int kLookAtCamera = 2;

  // Needs the game's shaders: the skybox and the track copy their programs.
  GameplayScene();
  ~GameplayScene() override;

  // Builds the physical world and a new starting-lights gantry.
  void OnOpen() override;
  // Takes the physical world apart.
  void OnClose() override;
  void OnSimulate() override;
  void OnUpdate(float deltaTime) override;
  void OnPerspectiveRender() override;
  void OnOverlayRender() override;

  int GetCameraMode() const { return mCameraMode; }
  bool IsDebugView() const { return mIsDebugView; }
  const RocketCarEntity& GetRocketCar() const { return *mRocketCarPointer; }
  const Brasswick::Visualization& GetDebugGrid() const { return mDebugGrid; }
  const SpeedAndBoostDisplay& GetSpeedAndBoostDisplay() const { return mSpeedAndBoostDisplay; }

private:
  void UpdateChaseCamera();
  void ShowResetWorldButton();
  void ShowSpeedAndBoost();
  void RenderDebugView();

  Brasswick::Graphic mSkybox;
  Terrain mTerrain;
  PlayerRocketCarController mPlayerController;
  RocketCarEntity mRocketCar;
  RocketCarEntity* mRocketCarPointer;
  Brasswick::Visualization mDebugGrid;
  SpeedAndBoostDisplay mSpeedAndBoostDisplay;
  int mCameraMode;
  Moonquill::Game::InputAction mCameraAction;
  Moonquill::Game::InputAction mDebugAction;
  bool mIsMilesPerHour;
  bool mIsDebugView;
};

#endif

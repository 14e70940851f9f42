#ifndef DUNEHOWLER_PERSPECTIVE_SCENE_H
#define DUNEHOWLER_PERSPECTIVE_SCENE_H

// The base of the game's 3D scenes: a framework scene that also simulates,
// updates and draws a GameKit entity manager, and draws in perspective
// through a look-at camera under the scene's lighting. Every render first
// sets up the 3D pass (the visualizer program, the blank texture, the
// camera's view, a perspective projection, the lights), lets the subclass
// draw, then puts back the 2D matrices exactly as they were and runs the
// 2D pass on top. Its reload hook also reloads changed shader and mesh
// files. Main thread only.

#include "bwk/camera.h"
#include "bwk/scene_lighting.h"

#include "game_kit/game_entity_manager.h"

#include "moonquill/game/game_scene.h"
#include "moonquill/math/mq_matrix.h"

class PerspectiveScene : public Moonquill::Game::GameScene
{
public:
  // A 90-degree field of view; the camera at (10, 10, 10) looking at the
  // origin with y up; the default lights.
  PerspectiveScene();
  ~PerspectiveScene() override;

  Brasswick::bwkCamera& GetCamera() { return mCamera; }
  const Brasswick::bwkCamera& GetCamera() const { return mCamera; }
  Brasswick::SceneLighting& GetLighting() { return mLighting; }

  // The scene's 3D entities, simulated, updated and drawn with it.
  GameKit::Game::EntityManager& GetEntityManager() { return mEntityManager; }

  // The field of view of a square window; a wider window narrows it by
  // its aspect ratio.
  void SetFieldOfView(float degrees);

  // The framework scene's step, then the 3D entities'.
  void OnSimulate() override;
  // The framework scene's update, then the 3D entities'.
  void OnUpdate(float deltaTime) override;
  // The 3D pass around OnPerspectiveRender, then OnOverlayRender.
  void OnRender() override;
  void OnOpen() override;
  void OnClose() override;
  // Changed configuration, shader and mesh files are read again.
  void OnInterval() override;

  // The subclass's 3D drawing; this body draws the 3D entities.
  virtual void OnPerspectiveRender() = 0;
  // The framework's 2D pass over the scene's graphics.
  virtual void OnOverlayRender();

protected:
  // The bracket around the 3D drawing. An unbalanced begin or end is
  // reported.
  void BeginPerspectiveRender();
  void EndPerspectiveRender();

private:
  GameKit::Game::EntityManager mEntityManager;
  float mFieldOfView;  // radians
  Brasswick::SceneLighting mLighting;
  Brasswick::bwkCamera mCamera;
  Moonquill::Math::Matrix4 mSavedProjection;
  Moonquill::Math::Matrix4 mSavedView;
  Moonquill::Math::Matrix4 mSavedModel;
  bool mIsPerspectiveActive;
};

#endif

#ifndef MOONQUILL_GAME_GAME_SCENE_H
#define MOONQUILL_GAME_GAME_SCENE_H

// The unit of the game loop: an entity manager (so a graphic list) with its
// own 2D camera and a fixed-step time accumulator. One scene is current at a
// time; a change is requested at any time and carried out at the start of
// the next frame (old scene's OnClose, new scene's OnOpen). Each frame turns
// the elapsed time into fixed simulation steps, then runs one variable-time
// update and, while the renderer is ready, one 2D render. Every scene is a
// subclass; a subclass that overrides a hook calls the GameScene version
// itself when it wants its behaviour. Main thread only.

#include "moonquill/game/entity_manager.h"
#include "moonquill/graphics/camera.h"

namespace Moonquill::Game {

class GameApplication;

class GameScene : public EntityManager
{
public:
  // At most this many fixed steps run in one frame; time beyond them is
  // dropped, so a slow frame cannot make the following ones race.
  static constexpr int kMaximumStepsPerFrame = 5;

  GameScene();

  // A scene that is current or pending stops being so, and its camera stops
  // being the active one.
  ~GameScene() override = 0;

  // The children of the graphic list, turned about the screen centre by
  // minus the active camera's rotation; removal deferred until they are
  // drawn.
  void OnRender() override;

  // Step accumulator cleared, the scene's own camera made active.
  virtual void OnOpen();

  // No camera active any more (drawing falls back to the default camera).
  virtual void OnClose();

  // Every reload interval of frame time (5 s): reloads changed
  // configuration files.
  virtual void OnInterval();

  // The scene becomes current at the start of the next frame. A second
  // request before then replaces the first; requesting the current scene
  // closes and reopens it.
  static void ChangeToScene(GameScene& scene);

  // One frame of scene with deltaTime seconds: the interval hook when due,
  // up to kMaximumStepsPerFrame fixed steps (each OnSimulate, then the
  // audio update), OnUpdate, the active camera's shake, and, while the
  // renderer is ready, clear, 2D pass, render; OnClose at the end when the
  // application is closing.
  static void PerformFrame(GameScene& scene, float deltaTime);

  // The frame driver: carries out a pending scene change, then one frame of
  // the current scene, or of the framework's default scene while no scene
  // was ever current (that one is run without OnOpen).
  static void UpdateCurrentScene(float deltaTime);

  // The scene being run, or null.
  static GameScene* GetCurrentScene();

  // True once the application was marked for close; never cleared.
  static bool IsCloseRequested();

  // Seconds of frame time not yet consumed by fixed steps.
  float GetStepAccumulator() const { return mStepAccumulator; }

protected:
  Graphics::Camera& GetSceneCamera() { return mSceneCamera; }

private:
  friend class GameApplication;

  static void RequestClose();
  static void RunIntervalWhenDue(GameScene& scene, float deltaTime);
  static void RunFixedSteps(GameScene& scene, float deltaTime);
  static void RenderFrame(GameScene& scene);

  Graphics::Camera mSceneCamera;
  float mStepAccumulator;
};

}  // namespace Moonquill::Game

#endif

#ifndef DUNEHOWLER_ROCKET_CAR_ENTITY_H
#define DUNEHOWLER_ROCKET_CAR_ENTITY_H

// The player's car as a game object: it owns the car's body and tyre
// graphics, reads its driver once per fixed step and turns the controls
// into physics on its car in the physical world (the driving model, in
// rocket_car_driving_model.cpp), fires missiles into the entity manager
// that holds it, copies the physical pose to its graphics and puts the car
// back on its wheels on request. The gameplay scene reads its speed and
// boost for the display. Main thread only.
//
// The physical car need not exist when the entity is built; it is first
// used in OnSimulate, once the physical world has been created. The
// controller is not owned and must outlive the entity.

#include "rocket_car_controller_interface.h"

#include "bwk/graphic.h"
#include "bwk/visualization.h"
#include "game_kit/game_entity.h"

#include "moonquill/game/game_timer.h"

#include <array>
#include <cstddef>
#include <cstdint>

class PhysicalRocketCarInterface;

// How long the decelerator must be held at a standstill before the car
// switches between driving forwards and backwards: 200 ms.
extern const Moonquill::Game::GameTimer theReverseDelay;

class RocketCarEntity : public GameKit::Game::Entity
{
public:
  // Of the type "RocketCarEntity", for the physical car at carIndex, driven
  // by controller. Loads the body, tyre and colour-tile meshes and makes the
  // car's 4 x 1 colour texture, so a renderer must be up.
  RocketCarEntity(const std::size_t& carIndex, RocketCarControllerInterface& controller);
  ~RocketCarEntity() override;

  // One fixed step: tyre grip and damping from theRocketCarTuning, missile
  // firing, the driving model, the pose copied to the graphics, then the
  // reset.
  void OnSimulate() override;

  // Shows the tuning panel into the current ImGui window (a frame must be
  // open).
  void OnUpdate(float deltaTime) override;

  // The coordinate axes while the game's debug drawing is on; the meshes
  // are drawn by the engine's graphic registry.
  void OnRender() const override;

  // Horizontal speed in miles per hour: falling straight down reads 0.
  float GetSpeedMPH() const;

  // The boost store in milliseconds, 0 to GetMaximumBoost().
  std::uint16_t GetBoost() const;
  std::uint16_t GetMaximumBoost() const;
  // GetBoost() / GetMaximumBoost(), 0 to 1.
  float GetBoostPercentage() const;

  bool IsDrifting() const { return mIsDrifting; }
  bool IsReversing() const { return mIsReversing; }

  // The drift gauge, in screen pixels, redrawn every step; the gameplay
  // scene renders it in its overlay pass.
  Brasswick::Visualization& GetVisualization() { return mVisualization; }

  // For tests and tools: the car's graphics.
  const Brasswick::Graphic& GetBodyGraphic() const { return mBodyGraphic; }
  const Brasswick::Graphic& GetTireGraphic(std::size_t index) const { return mTireGraphics[index]; }

private:
  PhysicalRocketCarInterface& Car() const;

  void FireMissile(const PhysicalRocketCarInterface& car);
  void CopyPose(const PhysicalRocketCarInterface& car);
  void ResetCar(PhysicalRocketCarInterface& car);

  // The driving model (rocket_car_driving_model.cpp): the drift state, then
  // the ground or the air, landings and boost.
  void Drive(PhysicalRocketCarInterface& car);
  void Drift(PhysicalRocketCarInterface& car, const Moonquill::Math::AngleType<float>& driftAngle);
  void DriveOnGrip(PhysicalRocketCarInterface& car);
  void SwitchDirection(float decelerator);
  void Land(const PhysicalRocketCarInterface& car);
  void Fly(PhysicalRocketCarInterface& car);
  void DrawDriftGauge(const Moonquill::Math::AngleType<float>& driftAngle);

  Brasswick::Visualization mVisualization;
  std::size_t mCarIndex;
  RocketCarControllerInterface& mController;
  Brasswick::Graphic mBodyGraphic;
  std::array<Brasswick::Graphic, 4> mTireGraphics;
  Brasswick::Graphic mColorTileGraphic;
  Brasswick::TextureHandle mColorTexture;
  Moonquill::Game::GameTimer mResetTimer;
  Moonquill::Game::GameTimer mReverseTimer;
  bool mIsReversing;
  bool mIsDrifting;
  Moonquill::Game::GameTimer mAirTimer;
  Moonquill::Game::GameTimer mBoost;
  Moonquill::Game::GameTimer mMissileTimer;
};

#endif

#ifndef DUNEHOWLER_STARTING_LIGHTS_ENTITY_H
#define DUNEHOWLER_STARTING_LIGHTS_ENTITY_H

// The countdown gantry at the start of the track: a stand with six lamps in
// two rows of three. Counting fixed steps, the lamps turn red a pair at a
// time (pair i is lamps i and i + 3) at 1010, 2010 and 3010 ms and all
// green at 4000 ms, when the countdown stops. Lamps are white until a state
// is first set; Reset makes them dark and counts again. The simulation
// colours the lamps, the frame update places the graphics, which the
// engine's graphic registry draws. Main thread only.

#include "game_kit/game_entity.h"

#include "bwk/graphic.h"
#include "moonquill/game/game_timer.h"

#include <array>

class StartingLightsEntity : public GameKit::Game::Entity
{
public:
  // The lamp states SetLightState takes.
  static constexpr int kLightOff = 0;
  static constexpr int kLightRed = 1;
  static constexpr int kLightGreen = 2;

  // Of the type "StartingLightsEntity" at transform, with the meshes
  // "data/meshes/starting_stand.msh" and "data/meshes/starting_light.msh"
  // (a missing or broken file is the mesh manager's report and leaves that
  // graphic without a mesh).
  explicit StartingLightsEntity(const GameKit::Game::Matrix4& transform);
  ~StartingLightsEntity() override;

  // Every lamp off and the countdown from 0 again.
  void Reset();

  // Colours lamps pairIndex and pairIndex + 3: off dark grey, red, green;
  // any other state white. A pair outside 0 to 2 is reported and changes
  // nothing.
  void SetLightState(int pairIndex, int state);

  // One fixed step of the countdown.
  void OnSimulate() override;

  // The stand takes the entity's transform, each lamp the transform moved
  // by its offset in world axes.
  void OnUpdate(float deltaTime) override;

  const Moonquill::Game::GameTimer& GetTimer() const { return mTimer; }
  const Brasswick::Graphic& GetStand() const { return mStand; }
  const Brasswick::Graphic& GetLamp(std::size_t index) const { return mLamps.at(index); }

private:
  Moonquill::Game::GameTimer mTimer;
  Brasswick::Graphic mStand;
  std::array<Brasswick::Graphic, 6> mLamps;
};

#endif

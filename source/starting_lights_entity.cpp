/*
 * Runs the start-gantry countdown. OnSimulate advances a counter each fixed step and picks lamp
 * colours through SetLightState. OnUpdate places the stand and the six lamp graphics from the
 * entity's transform each frame. A colour is always written to both lamps of a pair together, so
 * the two rows show the same state. Reset puts the counter back at 0 and darkens every pair.
 */
#include "starting_lights_entity.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/color.h"

namespace {

using Moonquill::Game::GameTimer;
using Moonquill::Graphics::Color;
using Moonquill::Math::Vector3;

// Where each lamp sits on the stand, added in world axes after the
// entity's own transform.
const Vector3 kLampOffsets[6] = {
    {-5.17f, 5.32658f, 0.21f},    {-4.42941f, 5.32658f, 0.21f}, {-3.67588f, 5.32658f, 0.21f},
    {3.67588f, 5.32658f, 0.21f},  {4.42941f, 5.32658f, 0.21f},  {5.17f, 5.32658f, 0.21f},
};

constexpr std::uint32_t kOffColor = 0xFF2B2B2B;
constexpr std::uint32_t kRedColor = 0xFFCC0011;
constexpr std::uint32_t kGreenColor = 0xFF11CC00;

// Six lamps make three pairs: pair i is lamp i in the left row (negative x offsets) and lamp i + 3
// in the right row.
constexpr int kPairCount = 3;

// The countdown: a pair turns red once the time passes each of these.
const GameTimer kRedTimes[kPairCount] = {GameTimer(1000), GameTimer(2000), GameTimer(3000)};
const GameTimer kGreenTime(4000);

Color LightColor(int state)
{
  switch (state) {
    case StartingLightsEntity::kLightOff: return Color(kOffColor);
    case StartingLightsEntity::kLightRed: return Color(kRedColor);
    case StartingLightsEntity::kLightGreen: return Color(kGreenColor);
    default: return Color(Moonquill::Graphics::ColorPalette::White);
  }
}

}  // namespace

StartingLightsEntity::StartingLightsEntity(const GameKit::Game::Matrix4& transform) :
  Entity("StartingLightsEntity"),
  mTimer(0)
{
  SetTransform(transform);
  mStand.SetMesh("data/meshes/starting_stand.msh");
  for (Brasswick::Graphic& lamp : mLamps) {
    lamp.SetMesh("data/meshes/starting_light.msh");
  }
}

StartingLightsEntity::~StartingLightsEntity() = default;

void StartingLightsEntity::Reset()
{
  mTimer = GameTimer(0);
  for (int pair = 0; pair < kPairCount; ++pair) {
    SetLightState(pair, kLightOff);
  }
}

void StartingLightsEntity::SetLightState(int pairIndex, int state)
{
  const bool outside = pairIndex < 0 || pairIndex >= kPairCount;
  mq_error_if(outside, "StartingLightsEntity::SetLightState: pairIndex %d is outside 0 to 2.", pairIndex);
  if (outside) {
    return;
  }
  const Color color = LightColor(state);
  mLamps[static_cast<std::size_t>(pairIndex)].SetColor(color);
  // For example, pair 1 colours lamps 1 and 4, which sit at x -4.43 and x 4.43.
  mLamps[static_cast<std::size_t>(pairIndex + kPairCount)].SetColor(color);
}

void StartingLightsEntity::OnSimulate()
{
  Entity::OnSimulate();
  // Once the counter reaches the green time it is no longer advanced, so later steps leave every
  // lamp green until Reset.
  if (mTimer >= kGreenTime) {
    return;
  }
  mTimer.IncrementStep(GameTimer::Infinity());
  if (mTimer >= kGreenTime) {
    for (int pair = 0; pair < kPairCount; ++pair) {
      SetLightState(pair, kLightGreen);
    }
    return;
  }
  // Only the latest pair is set; the earlier ones stay red from their own
  // step.
  for (int pair = kPairCount - 1; pair >= 0; --pair) {
    // The comparison is strict, so at exactly 1000 no pair is red yet. At 2500, pair 2 fails (not
    // past 3000) and pair 1 turns red.
    if (mTimer > kRedTimes[pair]) {
      SetLightState(pair, kLightRed);
      return;
    }
  }
}

void StartingLightsEntity::OnUpdate(float deltaTime)
{
  Entity::OnUpdate(deltaTime);
  mStand.SetTransform(GetTransform());
  for (std::size_t index = 0; index < mLamps.size(); ++index) {
    // A lamp's index is also its offset's index, so mLamps and kLampOffsets must keep the same six
    // entries in the same order.
    mLamps[index].SetTransform(GetTransform() * Moonquill::Math::Matrix4::Translation(kLampOffsets[index]));
  }
}

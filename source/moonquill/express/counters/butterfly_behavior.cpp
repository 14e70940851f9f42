/*
 * Moves an entity around an ellipse centred where it stood when pushed, driven by a timer that
 * counts simulated milliseconds without limit.
 */
#include "moonquill/express/counters/butterfly_behavior.h"

#include "moonquill/game/entity.h"

#include <cmath>

namespace MoonquillExpress::Counters {

using Moonquill::Game::GameTimer;
using Moonquill::Math::Vector2;

ButterflyBehavior::ButterflyBehavior(Moonquill::Game::Entity& entity) :
  EntityBehaviorInterface(entity),
  mCenter(entity.GetPosition()),
  mAmplitude(300.0f, 100.0f),
  mTimer(0)
{
}

ButterflyBehavior::~ButterflyBehavior() = default;

void ButterflyBehavior::OnAdd()
{
  mCenter = GetEntity().GetPosition();
}

void ButterflyBehavior::OnSimulate()
{
  mTimer.IncrementStep(GameTimer::Infinity());
  const float t = GameTimer::ToSeconds(mTimer.GetMilliseconds());
  // At t = 0 this is (cx, cy + 100); at t ≈ 1.571 s it is (cx + 300, cy).
  GetEntity().SetPosition(mCenter.x + mAmplitude.x * std::sin(t), mCenter.y + mAmplitude.y * std::cos(t));
}

}  // namespace MoonquillExpress::Counters

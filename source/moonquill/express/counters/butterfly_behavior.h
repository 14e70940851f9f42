#ifndef MOONQUILL_EXPRESS_COUNTERS_BUTTERFLY_BEHAVIOR_H
#define MOONQUILL_EXPRESS_COUNTERS_BUTTERFLY_BEHAVIOR_H

// An entity behaviour that moves its entity on an ellipse 600 pixels wide
// and 200 tall around the point where it was pushed, one turn every 2 pi
// seconds of simulated time, starting at the bottom point. It never pops
// itself.

#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_vector.h"

namespace MoonquillExpress::Counters {

class ButterflyBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  explicit ButterflyBehavior(Moonquill::Game::Entity& entity);
  ~ButterflyBehavior() override;

  // The centre becomes the entity's position.
  void OnAdd() override;

  // One step further along the ellipse.
  void OnSimulate() override;

private:
  Moonquill::Math::Vector2 mCenter;
  Moonquill::Math::Vector2 mAmplitude;
  Moonquill::Game::GameTimer mTimer;
};

}  // namespace MoonquillExpress::Counters

#endif

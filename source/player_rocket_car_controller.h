#ifndef DUNEHOWLER_PLAYER_ROCKET_CAR_CONTROLLER_H
#define DUNEHOWLER_PLAYER_ROCKET_CAR_CONTROLLER_H

// The player's car controls from the keyboard: arrows steer and work the
// pedals, Z drifts, X fires, Space resets. A held key moves its control a
// fixed amount each fixed step (full lock or a full pedal after 13 steps of
// 10 ms), and a released one falls back twice as fast, so the car never
// sees a control jump to its end. Left wins when both arrows are held.

#include "rocket_car_controller_interface.h"

#include "moonquill/game/input_action.h"

class PlayerRocketCarController : public RocketCarControllerInterface
{
public:
  PlayerRocketCarController();
  ~PlayerRocketCarController() override = default;

  // Whether Space resets the car: off while Space has another use (looking
  // around with the free camera). On at construction.
  void SetResetEnabled(bool enabled) { mIsResetEnabled = enabled; }

private:
  void OnUpdateControls() override;

  Moonquill::Game::InputAction mSteerLeftAction;
  Moonquill::Game::InputAction mSteerRightAction;
  Moonquill::Game::InputAction mThrottleAction;
  Moonquill::Game::InputAction mBrakeAction;
  Moonquill::Game::InputAction mDriftAction;
  Moonquill::Game::InputAction mFireAction;
  Moonquill::Game::InputAction mResetAction;
  bool mIsResetEnabled = true;
};

#endif

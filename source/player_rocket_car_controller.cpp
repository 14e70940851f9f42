#include "player_rocket_car_controller.h"

#include "moonquill/application/key.h"

namespace {

// Per 10 ms step: a held key moves its control this far, a released one
// falls back twice as far.
constexpr float kRampUp = 0.08f;
constexpr float kFallBack = 0.16f;

// Steering with neither arrow held returns towards the centre, and snaps
// to it once within one step of it.
float CentredSteering(float steering)
{
  if (steering > kFallBack) {
    return steering - kFallBack;
  }
  if (steering < -kFallBack) {
    return steering + kFallBack;
  }
  return 0.0f;
}

float RampedPedal(float pedal, bool held)
{
  return held ? pedal + kRampUp : pedal - kFallBack;
}

}  // namespace

PlayerRocketCarController::PlayerRocketCarController() :
  mSteerLeftAction(Moonquill::Application::KeyLeft),
  mSteerRightAction(Moonquill::Application::KeyRight),
  mThrottleAction(Moonquill::Application::KeyUp),
  mBrakeAction(Moonquill::Application::KeyDown),
  mDriftAction(Moonquill::Application::KeyZ),
  mFireAction(Moonquill::Application::KeyX),
  mResetAction(Moonquill::Application::KeySpace)
{
}

void PlayerRocketCarController::OnUpdateControls()
{
  const float steering = GetSteering();
  if (mSteerLeftAction.IsDown()) {
    SetSteering(steering - kRampUp);
  }
  else if (mSteerRightAction.IsDown()) {
    SetSteering(steering + kRampUp);
  }
  else {
    SetSteering(CentredSteering(steering));
  }
  SetThrottle(RampedPedal(GetThrottle(), mThrottleAction.IsDown()));
  SetBrake(RampedPedal(GetBrake(), mBrakeAction.IsDown()));
  SetDriftPressed(mDriftAction.IsDown());
  SetFirePressed(mFireAction.IsDown());
  SetResetPressed(mIsResetEnabled && mResetAction.IsDown());
}

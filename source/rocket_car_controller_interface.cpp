/*
 * Clamps each analogue control as it is written, so SetSteering(1.3) stores 1 and
 * SetThrottle(-0.2) stores 0. UpdateControls forwards to the derived OnUpdateControls, and
 * ClearControls puts every field back to its initial value.
 */
#include "rocket_car_controller_interface.h"

#include "moonquill/math/mq_math.h"

using Moonquill::Math::Clamp;

void RocketCarControllerInterface::UpdateControls()
{
  OnUpdateControls();
}

void RocketCarControllerInterface::ClearControls()
{
  mSteering = 0.0f;
  mThrottle = 0.0f;
  mBrake = 0.0f;
  mDriftButton = false;
  mFireButton = false;
  mResetButton = false;
}

void RocketCarControllerInterface::SetSteering(float steering)
{
  mSteering = Clamp(steering, -1.0f, 1.0f);
}

void RocketCarControllerInterface::SetThrottle(float throttle)
{
  mThrottle = Clamp(throttle, 0.0f, 1.0f);
}

void RocketCarControllerInterface::SetBrake(float brake)
{
  mBrake = Clamp(brake, 0.0f, 1.0f);
}

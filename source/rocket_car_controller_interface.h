#ifndef DUNEHOWLER_ROCKET_CAR_CONTROLLER_INTERFACE_H
#define DUNEHOWLER_ROCKET_CAR_CONTROLLER_INTERFACE_H

// The driver of a rocket car: the analogue controls (steering, throttle,
// brake) and three buttons (drift, fire, reset) that the car reads every
// fixed step. Derived controllers fill them in OnUpdateControls; the
// writers keep every value in its range, so the car never sees more than
// full lock or a full pedal. All controls are at rest until the first
// update. Main thread only.

class RocketCarControllerInterface
{
public:
  virtual ~RocketCarControllerInterface() = default;

  // Called once per fixed step, before the physical world steps.
  void UpdateControls();

  // -1 (full left) to 1 (full right).
  float GetSteering() const { return mSteering; }
  // 0 to 1.
  float GetThrottle() const { return mThrottle; }
  // 0 to 1.
  float GetBrake() const { return mBrake; }
  bool IsDriftPressed() const { return mDriftButton; }
  bool IsFirePressed() const { return mFireButton; }
  bool IsResetPressed() const { return mResetButton; }

  // Every control back to rest.
  void ClearControls();

protected:
  RocketCarControllerInterface() = default;

  void SetSteering(float steering);
  void SetThrottle(float throttle);
  void SetBrake(float brake);
  void SetDriftPressed(bool pressed) { mDriftButton = pressed; }
  void SetFirePressed(bool pressed) { mFireButton = pressed; }
  void SetResetPressed(bool pressed) { mResetButton = pressed; }

private:
  virtual void OnUpdateControls() = 0;

  float mSteering = 0.0f;
  float mThrottle = 0.0f;
  float mBrake = 0.0f;
  bool mDriftButton = false;
  bool mFireButton = false;
  bool mResetButton = false;
};

#endif

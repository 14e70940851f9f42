#ifndef DUNEHOWLER_ROCKET_CAR_TUNING_H
#define DUNEHOWLER_ROCKET_CAR_TUNING_H

// How the rocket car drives: one global record read by the car every fixed
// step and edited live by a developer panel, so a change acts on the next
// step. Angles in degrees, speeds in miles per hour, forces in newtons,
// torques in newton-metres. Also the few small sums the driving model
// makes with these ranges.

#include "moonquill/math/mq_angle.h"
#include "moonquill/math/mq_vector.h"

struct RocketCarTuning
{
  float frontTireFriction = 2.648f;
  float rearTireFriction = 2.1f;
  Moonquill::Math::Vector2 steerSpeed{20.0f, 40.0f};    // min, max
  Moonquill::Math::Vector2 steerAngle{21.133f, 30.0f};  // min, max
  float airPitchTorque = 3500.0f;
  float airYawTorque = 3500.0f;
  float airRollTorque = 3500.0f;
  float maximumTopSpeed = 45.0f;
  Moonquill::Math::Vector2 resistance{0.25f, 0.3f};       // linear, angular
  Moonquill::Math::Vector2 airResistance{0.0125f, 0.3f};  // linear, angular
  float airGravity = 14.595f;
  bool flattenDriftVectors = true;
  float boostAngleMinimum = 30.0f;
  float boostAngleMaximum = 50.0f;
  float minimumDriftAngle = 10.0f;
  float minimumDriftSpeed = 20.0f;
  float hoverSideForce = 7364.0f;
  float hoverSideForceMinimum = 6000.0f;
  float hoverForwardForce = 7500.0f;
  float hoverYawForce = 4000.0f;
  Moonquill::Math::Vector2 hoverResistance{0.25f, 0.85f};  // linear, angular
  float landingAngle = 20.0f;
};

extern RocketCarTuning theRocketCarTuning;

// Sliders and a checkbox over theRocketCarTuning, drawn into the current
// ImGui window with no header of their own. The boost angles have none.
void ShowRocketCarTuningPanel();

// Where value lies between low and high: 0 at or below low, 1 at or above
// high, linear between. Equal or swapped bounds give 0 or 1, never a
// division by zero, whatever the panel's sliders hold.
float RatioInRange(float value, float low, float high);

// x * x * (3 - 2 x): 0 at 0, 1 at 1, flat at both ends.
float SmoothStep(float x);

// angleA at t = 1, angleB at t = 0, smooth-stepped between.
Moonquill::Math::AngleType<float> SmoothInterpolateAngle(float t, const Moonquill::Math::AngleType<float>& angleA,
                                                         const Moonquill::Math::AngleType<float>& angleB);

float MetersPerSecondToMilesPerHour(float value);

#endif

/*
 * Holds the one shared tuning record, with the defaults from its declaration. It also holds the
 * panel that edits that record in place through ImGui sliders, so a dragged value is what the car
 * reads on its next step. The sliders clamp only what is dragged, not what was already stored.
 * Alongside are the small range and interpolation sums the driving model uses.
 */
#include "rocket_car_tuning.h"

#include <imgui.h>

RocketCarTuning theRocketCarTuning;

namespace {

// Sliders show three decimals; a power of 1 keeps them linear.
constexpr const char* kFormat = "%.3f";
constexpr float kPower = 1.0f;

void Slider(const char* label, float& value, float minimum, float maximum)
{
  ImGui::SliderFloat(label, &value, minimum, maximum, kFormat, kPower);
}

// The vector's two floats lie side by side, so ImGui edits them as an array.
static_assert(sizeof(Moonquill::Math::Vector2) == 2 * sizeof(float), "Vector2 must be two packed floats");
void Slider(const char* label, Moonquill::Math::Vector2& value, float minimum, float maximum)
{
  // Edits both components through one two-float slider, as the static_assert allows.
  ImGui::SliderFloat2(label, &value.x, minimum, maximum, kFormat, kPower);
}

}  // namespace

void ShowRocketCarTuningPanel()
{
  RocketCarTuning& tuning = theRocketCarTuning;
  Slider("Front Tire Friction", tuning.frontTireFriction, 0.0f, 10.0f);
  Slider("Rear Tire Friction", tuning.rearTireFriction, 0.0f, 10.0f);
  Slider("Steer Speed Min/Max", tuning.steerSpeed, 0.0f, 45.0f);
  Slider("Steer Angle Min/Max", tuning.steerAngle, 0.0f, 45.0f);
  Slider("Air Gravity", tuning.airGravity, 0.0f, 20.0f);
  Slider("Air Pitch Torque", tuning.airPitchTorque, 500.0f, 8000.0f);
  Slider("Air Yaw Torque", tuning.airYawTorque, 500.0f, 8000.0f);
  Slider("Air Roll Torque", tuning.airRollTorque, 500.0f, 8000.0f);
  Slider("Maximum Top Speed", tuning.maximumTopSpeed, 45.0f, 120.0f);
  Slider("Resistance Lin/Ang", tuning.resistance, 0.0f, 2.0f);
  Slider("Air Resist Lin/Ang", tuning.airResistance, 0.0f, 2.0f);
  ImGui::Checkbox("Flatten Drift Vectors", &tuning.flattenDriftVectors);
  Slider("Hover Side Force", tuning.hoverSideForce, 5000.0f, 20000.0f);
  Slider("Hover Side Force (min)", tuning.hoverSideForceMinimum, 5000.0f, 20000.0f);
  Slider("Hover Forward Force", tuning.hoverForwardForce, 7500.0f, 20000.0f);
  Slider("Hover Yaw Force", tuning.hoverYawForce, 0.0f, 10000.0f);
  Slider("Hover Resist Lin/Ang", tuning.hoverResistance, 0.0f, 2.0f);
  // In degrees, as the label says; the speed below is in miles per hour.
  Slider("Minimum Angle (deg)", tuning.minimumDriftAngle, 0.0f, 60.0f);
  Slider("Minimum Speed (mph)", tuning.minimumDriftSpeed, 0.0f, 40.0f);
  Slider("Landing Angle (deg)", tuning.landingAngle, 10.0f, 65.0f);
}

float RatioInRange(float value, float low, float high)
{
  // Tested before high, so swapped or equal bounds never divide. With low 5 and high 3, value 4
  // gives 0 and value 6 gives 1; with both bounds 3, value 3 gives 0.
  if (low >= value) {
    return 0.0f;
  }
  if (value >= high) {
    return 1.0f;
  }
  return (value - low) / (high - low);
}

float SmoothStep(float x)
{
  // Not clamped: x = 0.5 gives 0.5, x = 0.25 gives 0.15625, and x outside 0..1 leaves 0..1.
  return x * x * (3.0f - 2.0f * x);
}

Moonquill::Math::AngleType<float> SmoothInterpolateAngle(float t, const Moonquill::Math::AngleType<float>& angleA,
                                                         const Moonquill::Math::AngleType<float>& angleB)
{
  const float s = SmoothStep(t);
  // With t = 0.25, s = 0.15625, so the result is about 16% angleA and 84% angleB.
  return angleA * s + angleB * (1.0f - s);
}

float MetersPerSecondToMilesPerHour(float value)
{
  // Metres per second to miles per hour: 1 m/s is about 2.237 mph.
  return value * 2.2369363f;
}

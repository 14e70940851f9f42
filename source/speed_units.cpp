#include "speed_units.h"

float MilesToKilometers(const float& miles)
{
  return miles * 1.609344f;
}

float MetersPerSecondToMilesPerHour(const float& value)
{
  return value * 2.2369363f;
}

float HorizontalSpeedMPH(const Moonquill::Math::Vector3& velocity)
{
  // The math library's length, as the car's own read-out has always had it,
  // so that the display and the driving model agree to the bit.
  return MetersPerSecondToMilesPerHour(Moonquill::Math::Vector3(velocity.x, 0.0f, velocity.z).Magnitude());
}

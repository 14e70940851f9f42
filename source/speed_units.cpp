#include "speed_units.h"

#include <cmath>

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
  return MetersPerSecondToMilesPerHour(std::hypot(velocity.x, velocity.z));
}

#ifndef MOONQUILL_MATH_MQ_ANGLE_H
#define MOONQUILL_MATH_MQ_ANGLE_H

// AngleType: an angle that always holds radians. Degrees exist only while
// constructing and in AsDegrees; angles are never wrapped into 0 to 2 pi.

#include "moonquill/math/mq_math.h"

namespace Moonquill::Math {

// How an AngleType constructor reads its value; anything other than
// Radians is read as degrees.
enum class AngleUnit
{
  Degrees = 0,
  Radians = 1,
};

template<typename T>
class AngleType
{
public:
  // Stores value as it is for Radians, converted from degrees otherwise.
  AngleType(const T& value, AngleUnit unit) :
      mRadians((unit == AngleUnit::Radians) ? value : DegreesToRadians(value))
  {
  }

  T AsRadians() const { return mRadians; }
  T AsDegrees() const { return RadiansToDegrees(mRadians); }

  AngleType operator+(const AngleType& other) const { return FromRadians(mRadians + other.mRadians); }
  AngleType operator-() const { return FromRadians(-mRadians); }
  AngleType operator*(const T& factor) const { return FromRadians(mRadians * factor); }

  // Exact comparisons of the radians.
  bool operator<(const AngleType& other) const { return mRadians < other.mRadians; }
  bool operator>(const AngleType& other) const { return mRadians > other.mRadians; }

  // Equal within kTolerance radians.
  bool operator==(const AngleType& other) const { return IsEqual(mRadians, other.mRadians, T(kTolerance)); }
  bool operator!=(const AngleType& other) const { return !(*this == other); }

private:
  static AngleType FromRadians(const T& radians) { return AngleType(radians, AngleUnit::Radians); }

  T mRadians;
};

template<typename T>
AngleType<T> operator*(const T& factor, const AngleType<T>& angle)
{
  return AngleType<T>(factor * angle.AsRadians(), AngleUnit::Radians);
}

inline AngleType<float> Degrees(const float& value)
{
  return AngleType<float>(value, AngleUnit::Degrees);
}

inline AngleType<float> Radians(const float& value)
{
  return AngleType<float>(value, AngleUnit::Radians);
}

// Floating literals only: 90.0_degrees, 1.570796_radians. The value is
// narrowed to float before it is converted.
inline AngleType<float> operator""_degrees(long double value)
{
  return Degrees(static_cast<float>(value));
}

inline AngleType<float> operator""_radians(long double value)
{
  return Radians(static_cast<float>(value));
}

}  // namespace Moonquill::Math

#endif

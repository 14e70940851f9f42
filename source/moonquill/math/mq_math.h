#ifndef MOONQUILL_MATH_MQ_MATH_H
#define MOONQUILL_MATH_MQ_MATH_H

// The scalar layer of the math library: pi, the one tolerance every
// approximate comparison uses, tolerant and exact comparisons, and minimum,
// maximum and clamp. Everything is inline and allocation-free.

#include "moonquill/core/error.h"

#include <cmath>

namespace Moonquill::Math {

// The tolerance of every approximate test of the math library: zero lengths,
// zero determinants, equality of vectors, matrices, quaternions and angles.
// A float: double comparisons given it use the widened float value.
constexpr float kTolerance = 0.00001f;

// Pi as a float (3.1415927).
constexpr float Pi()
{
  return 3.14159265358979323846f;
}

// Two pi computed in double precision, then narrowed: 6.2831855.
constexpr float TwoPi()
{
  return static_cast<float>(3.141592653589793 * 2.0);
}

// Compile-time constants, so that static initialisers of any file may read
// them whatever order the files are initialised in.
constexpr float kPi = Pi();
constexpr float kTwoPi = TwoPi();

// (pi x degrees) / 180 in single precision, multiplied first.
constexpr float DegreesToRadians(const float& degrees)
{
  return (Pi() * degrees) / 180.0f;
}

// (radians x 180) / pi in single precision, multiplied first.
constexpr float RadiansToDegrees(const float& radians)
{
  return (radians * 180.0f) / Pi();
}

// True when value lies within tolerance of zero, the tolerance included.
// A NaN is never zero.
inline bool IsZero(const float& value, const float& tolerance)
{
  return tolerance >= std::fabs(value);
}

inline bool IsZero(const double& value, const double& tolerance)
{
  return tolerance >= std::fabs(value);
}

// Integers compare exactly.
inline bool IsZero(const int& value)
{
  return value == 0;
}

// True when a and b differ by at most tolerance. A NaN equals nothing.
inline bool IsEqual(const float& a, const float& b, const float& tolerance)
{
  return tolerance >= std::fabs(a - b);
}

inline bool IsEqual(const double& a, const double& b, const double& tolerance)
{
  return tolerance >= std::fabs(a - b);
}

// Integers compare exactly.
inline bool IsEqual(const int& a, const int& b)
{
  return a == b;
}

// leftSide when it is strictly smaller, otherwise rightSide: a tie (or a
// NaN) returns rightSide.
template<typename T>
const T& Minimum(const T& leftSide, const T& rightSide)
{
  return (leftSide < rightSide) ? leftSide : rightSide;
}

// rightSide when it is strictly greater, otherwise leftSide: a tie (or a
// NaN) returns leftSide.
template<typename T>
const T& Maximum(const T& leftSide, const T& rightSide)
{
  return (rightSide > leftSide) ? rightSide : leftSide;
}

// minimum when value is below it, else maximum when value is above that,
// else value. With minimum above maximum, values below minimum give minimum
// and all others above maximum give maximum.
template<typename T>
const T& Clamp(const T& value, const T& minimum, const T& maximum)
{
  if (value < minimum) {
    return minimum;
  }
  if (value > maximum) {
    return maximum;
  }
  return value;
}

}  // namespace Moonquill::Math

namespace mqImplementation {

// Reports "Invalid parameter for <name>" from the caller's file and line
// when pointer is null; returns whether the pointer may be used. The checked
// free functions of the math library test every pointer this way, so that
// each null pointer is reported on its own before they return.
inline bool IsValidPointer(const void* pointer, const char* name, const char* file, int line)
{
  if (pointer != nullptr) {
    return true;
  }
  Moonquill::Core::Error::TriggerError(file, line, "mqExternalError: Invalid parameter for %s, expected valid pointer.", name);
  return false;
}

}  // namespace mqImplementation

#endif

#ifndef MOONQUILL_MATH_MQ_INTERPOLATION_H
#define MOONQUILL_MATH_MQ_INTERPOLATION_H

// Easing curves and interpolation. Interpolate maps a progress value (0 to
// 1) through one of 25 easing curves, or blends a value (float, Vector2,
// Vector3) between a start and an end through that curve. Nothing clamps
// its percentage: values outside 0..1 extrapolate the formulas.

#include "moonquill/core/error.h"
#include "moonquill/math/mq_math.h"

#include <cmath>

namespace Moonquill::Math {

// The curve of each mode. The values are fixed (the game passes CubicOut as
// 5): linear, then In, Out, InOut for each family in this order.
enum class InterpolationMode
{
  Linear = 0,
  QuadraticIn = 1,
  QuadraticOut = 2,
  QuadraticInOut = 3,
  CubicIn = 4,
  CubicOut = 5,
  CubicInOut = 6,
  QuarticIn = 7,
  QuarticOut = 8,
  QuarticInOut = 9,
  QuinticIn = 10,
  QuinticOut = 11,
  QuinticInOut = 12,
  ExponentialIn = 13,
  ExponentialOut = 14,
  ExponentialInOut = 15,
  SineIn = 16,
  SineOut = 17,
  SineInOut = 18,
  ElasticIn = 19,
  ElasticOut = 20,
  ElasticInOut = 21,
  BounceIn = 22,
  BounceOut = 23,
  BounceInOut = 24,
};

// A curve from float to float.
using EasingCurve = float (*)(float);

inline float LinearEase(float t)
{
  return t;
}

inline float QuadraticEase(float t)
{
  return t * t;
}

inline float CubicEase(float t)
{
  return t * t * t;
}

inline float QuarticEase(float t)
{
  return t * t * t * t;
}

inline float QuinticEase(float t)
{
  return t * t * t * t * t;
}

// 2^((t - 1) x 10): 0.0009765625 at 0, not 0.
inline float ExponentialEase(float t)
{
  return std::pow(2.0f, (t - 1.0f) * 10.0f);
}

inline float SineEase(float t)
{
  return 1.0f - std::cos((t * Pi()) / 2.0f);
}

// Period 0.3, amplitude 1: 1 at t = 1 and about -0.000488 at 0.
inline float ElasticEase(float t)
{
  return std::sin((t - 1.0f) * 20.94395f - std::asin(1.0f)) * -1.0f * std::pow(2.0f, (t - 1.0f) * 10.0f);
}

// Rises to 1 at t = 1 / 2.75, then bounces below 1 three times, ending at 1.
inline float BounceEase(float t)
{
  const float first = 7.5625f * t * t;
  const float second = (t - 0.54545456f) * 7.5625f * (t - 0.54545456f) + 0.75f;
  const float third = (t - 0.8181819f) * 7.5625f * (t - 0.8181819f) + 0.9375f;
  const float fourth = (t - 0.9545455f) * 7.5625f * (t - 0.9545455f) + 0.984375f;
  return Minimum(first, Minimum(second, Minimum(third, fourth)));
}

// The curve mirrored: 1 - curve(1 - t).
inline float EaseOut(float t, EasingCurve curve)
{
  return 1.0f - curve(1.0f - t);
}

// The curve on the first half and its mirror on the second; 0.5 at t = 0.5.
inline float EaseInOut(float t, EasingCurve curve)
{
  if (t < 0.5f) {
    return 0.5f * curve(2.0f * t);
  }
  return 0.5f * (EaseOut(2.0f * t - 1.0f, curve) + 1.0f);
}

// The eased percentage of mode. A value outside the enumeration is reported
// ("Unhandled case for InterpolationMode") and gives 0.
inline float Interpolate(float percentage, const InterpolationMode& mode)
{
  static constexpr EasingCurve kFamilies[] = {QuadraticEase, CubicEase, QuarticEase, QuinticEase,
      ExponentialEase, SineEase, ElasticEase, BounceEase};
  const int value = static_cast<int>(mode);
  if (mode == InterpolationMode::Linear) {
    return LinearEase(percentage);
  }
  if (value < static_cast<int>(InterpolationMode::Linear) || value > static_cast<int>(InterpolationMode::BounceInOut)) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Unhandled case for InterpolationMode: %d\n", value);
    return 0.0f;
  }
  const EasingCurve curve = kFamilies[(value - 1) / 3];
  switch ((value - 1) % 3) {
    case 0:
      return curve(percentage);
    case 1:
      return EaseOut(percentage, curve);
    default:
      return EaseInOut(percentage, curve);
  }
}

// (end - start) x Interpolate(percentage, mode) + start.
template<typename T>
T Interpolate(float percentage, const T& start, const T& end, const InterpolationMode& mode)
{
  return (end - start) * Interpolate(percentage, mode) + start;
}

// (end - start) x percentage + start.
template<typename T>
T InterpolateLinear(float percentage, const T& start, const T& end)
{
  return (end - start) * percentage + start;
}

// The point at percentage on the cubic Bezier curve p0..p3, by repeated
// linear interpolation: p0 at 0, p3 at 1.
template<typename T>
T InterpolateCubicBezier(float percentage, const T& p0, const T& p1, const T& p2, const T& p3)
{
  const T a = InterpolateLinear(percentage, p0, p1);
  const T b = InterpolateLinear(percentage, p1, p2);
  const T c = InterpolateLinear(percentage, p2, p3);
  const T d = InterpolateLinear(percentage, a, b);
  const T e = InterpolateLinear(percentage, b, c);
  return InterpolateLinear(percentage, d, e);
}

}  // namespace Moonquill::Math

#endif

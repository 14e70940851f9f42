#ifndef MOONQUILL_CORE_IMPLEMENTATION_NUMERIC_NARROWING_H
#define MOONQUILL_CORE_IMPLEMENTATION_NUMERIC_NARROWING_H

// Narrowing conversions that stay defined for every input: a plain cast of
// an out-of-range floating-point value is undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace mqImplementation {

// Truncates toward zero; values beyond the int64 range saturate, NaN gives 0.
inline std::int64_t TruncateToInteger(double value)
{
  if (std::isnan(value)) {
    return 0;
  }
  constexpr double kLimit = 9223372036854775808.0;  // 2^63, exact in a double
  if (value >= kLimit) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (value < -kLimit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(value);
}

// Doubles at or beyond this magnitude round to a float infinity; anything
// below it rounds to a finite float (at most the largest one).
constexpr double kFloatOverflowBoundary = 0x1.ffffffp127;

// The nearest float; values that do not fit become infinities.
inline float NarrowToFloat(double value)
{
  if (value >= kFloatOverflowBoundary) {
    return std::numeric_limits<float>::infinity();
  }
  if (value <= -kFloatOverflowBoundary) {
    return -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace mqImplementation

#endif

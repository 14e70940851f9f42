#ifndef MOONQUILL_CORE_MQ_DEFINES_H
#define MOONQUILL_CORE_MQ_DEFINES_H

// Small definitions shared by every layer of the framework.

#include "moonquill/core/error.h"
#include "moonquill/core/string_conversion.h"

#include <type_traits>

namespace mqImplementation {

// True when value lies within ToType's range. Integers are compared by sign
// and magnitude so that no mixed-sign comparison converts a negative value
// into a huge unsigned one.
template<typename ToType, typename FromType>
constexpr bool IsWithinRange(const FromType& value)
{
  using Moonquill::Core::MaximumValue;
  using Moonquill::Core::MinimumValue;
  if constexpr (std::is_integral_v<FromType> && std::is_integral_v<ToType>) {
    if constexpr (std::is_signed_v<FromType>) {
      if (value < 0) {
        return std::is_signed_v<ToType> && static_cast<long long>(value) >= static_cast<long long>(MinimumValue<ToType>());
      }
    }
    return static_cast<unsigned long long>(value) <= static_cast<unsigned long long>(MaximumValue<ToType>());
  }
  else {
    return !(value < MinimumValue<ToType>() || value > MaximumValue<ToType>());
  }
}

}  // namespace mqImplementation

namespace Moonquill::Core {

// Converts value to ToType like static_cast, first reporting
// "mqCastingError" when it lies outside ToType's range. The converted value
// is returned all the same (an integer keeps its low bits: 65536 as uint16
// is 0, -1 is 65535).
template<typename ToType, typename FromType>
ToType RangedCast(const FromType& value)
{
  mq_error_if(!mqImplementation::IsWithinRange<ToType>(value),
      "mqCastingError: Value is outside the range of the following cast.");
  return static_cast<ToType>(value);
}

}  // namespace Moonquill::Core

#endif

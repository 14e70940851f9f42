#ifndef MOONQUILL_CORE_STRING_CONVERSION_H
#define MOONQUILL_CORE_STRING_CONVERSION_H

// Text to value and back through the standard streams, and numeric limits.

#include "moonquill/core/error.h"

#include <limits>
#include <sstream>
#include <string>

namespace Moonquill::Core {

// The text a default string stream writes for value: floats with six
// significant digits, booleans as 1 and 0, C strings unchanged.
template<typename T>
std::string ToString(const T& value)
{
  std::stringstream stream;
  stream << value;
  return stream.str();
}

// value in fixed notation with precision decimals when precision >= 0;
// the default formatting otherwise.
inline std::string ToString(float value, int precision)
{
  std::stringstream stream;
  if (precision >= 0) {
    stream.precision(precision);
    stream << std::fixed;
  }
  stream << value;
  return stream.str();
}

// The value read from the start of input (leading blanks skipped, reading
// stops at the first character that does not fit). Empty input is reported;
// text that does not begin with a value gives T's zero.
template<typename T>
T FromString(const std::string& input)
{
  mq_error_if(input.empty(), "Invalid value for parameter: input, expected valid, non-empty, string.");
  std::stringstream stream(input);
  T value{};
  if (!(stream >> value)) {
    return T{};
  }
  return value;
}

template<typename T>
constexpr T MaximumValue()
{
  return std::numeric_limits<T>::max();
}

template<typename T>
constexpr T MinimumValue()
{
  return std::numeric_limits<T>::lowest();
}

}  // namespace Moonquill::Core

#endif

#ifndef MOONQUILL_MATH_RANDOM_H
#define MOONQUILL_MATH_RANDOM_H

// Uniform random numbers from one process-wide generator of 15-bit draws
// (0 to 32767). Never seeded by the framework, so every run draws the same
// sequence unless a caller seeds it. Main thread only.

#include <cstdint>
#include <string>

namespace Moonquill::Math {

// The next draw divided by 32768: in [0, 1), never 1.
float RandomFloat();

// In [minimumValue, maximumValue); equal bounds give minimumValue. A minimum
// above the maximum is reported, then the value is computed all the same.
float RandomFloat(float minimumValue, float maximumValue);

// The next draw itself, 0 to 32767.
std::int32_t RandomInt();

// minimumValue + draw modulo the range size, both ends included; a range
// wider than 32768 values still yields at most minimumValue + 32767. A
// maximum below the minimum is reported and gives minimumValue.
std::int32_t RandomInt(std::int32_t minimumValue, std::int32_t maximumValue);

void SetRandomSeed(std::uint32_t seed);

// Seeds with the 32-bit FNV-1a hash of the string's bytes; returns the seed.
std::uint32_t SetRandomSeed(const std::string& seed);

// Seeds with the current calendar time in seconds; returns the seed.
std::uint32_t SetRandomSeed();

}  // namespace Moonquill::Math

#endif

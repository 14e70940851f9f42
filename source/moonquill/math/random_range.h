#ifndef MOONQUILL_MATH_RANDOM_RANGE_H
#define MOONQUILL_MATH_RANDOM_RANGE_H

// A minimum and a maximum to draw values between, for data that gives a
// spread instead of one value (particle speeds, life times, ...). Float
// ranges draw with RandomFloat, integer ranges with RandomInt, Vector2
// ranges x first, then y, each between its own two components. Every draw
// takes numbers from the one process-wide generator, even when both ends
// are equal, so the sequence of draws does not depend on the data. A
// minimum above the maximum is kept as given and reported by the draw.

#include "moonquill/math/mq_vector.h"
#include "moonquill/math/random.h"

#include <cstdint>

namespace Moonquill::Math {

template<typename T>
class RandomRange
{
public:
  // Both ends value.
  explicit RandomRange(const T& value) : mMinimum(value), mMaximum(value) {}
  RandomRange(const T& minimum, const T& maximum) : mMinimum(minimum), mMaximum(maximum) {}

  const T& GetMinimum() const { return mMinimum; }
  const T& GetMaximum() const { return mMaximum; }

  // A value drawn between the ends (see RandomFloat and RandomInt for which
  // end is included).
  T GetRandomValue() const;

private:
  T mMinimum;
  T mMaximum;
};

template<>
inline float RandomRange<float>::GetRandomValue() const
{
  return RandomFloat(mMinimum, mMaximum);
}

template<>
inline std::int32_t RandomRange<std::int32_t>::GetRandomValue() const
{
  return RandomInt(mMinimum, mMaximum);
}

template<>
inline Vector2 RandomRange<Vector2>::GetRandomValue() const
{
  const float x = RandomFloat(mMinimum.x, mMaximum.x);
  const float y = RandomFloat(mMinimum.y, mMaximum.y);
  return Vector2(x, y);
}

}  // namespace Moonquill::Math

#endif

#ifndef MOONQUILL_MATH_COMPONENT_ARITHMETIC_H
#define MOONQUILL_MATH_COMPONENT_ARITHMETIC_H

// The component-wise arithmetic that the vectors and the quaternion share:
// indexing, the float pointer, sums, scaling, tolerant equality and the
// magnitude. A base without data: the derived type declares its float
// components (starting with x) contiguously and nothing else, so it stays a
// plain tightly packed float array.

#include "moonquill/math/mq_math.h"

#include <cmath>

namespace mqImplementation {

template<typename Derived, int kSize>
class ComponentArithmetic
{
public:
  // Component index (0 = x); the index is not tested against the range.
  float& operator[](int index) { return Components()[index]; }
  const float& operator[](int index) const { return Components()[index]; }

  // The address of x; the components follow it contiguously.
  operator float*() { return Components(); }
  operator const float*() const { return Components(); }

  Derived operator+(const Derived& rightSide) const
  {
    Derived result(Self());
    return result += rightSide;
  }

  Derived operator-(const Derived& rightSide) const
  {
    Derived result(Self());
    return result -= rightSide;
  }

  Derived operator-() const
  {
    Derived result(Self());
    for (int index = 0; index < kSize; ++index) {
      result[index] = -result[index];
    }
    return result;
  }

  Derived operator*(float scalar) const
  {
    Derived result(Self());
    return result *= scalar;
  }

  // No test for a zero divisor: the float division gives infinities or NaN.
  Derived operator/(float scalar) const
  {
    Derived result(Self());
    return result /= scalar;
  }

  friend Derived operator*(float scalar, const Derived& value)
  {
    Derived result(value);
    for (int index = 0; index < kSize; ++index) {
      result[index] = scalar * result[index];
    }
    return result;
  }

  Derived& operator+=(const Derived& rightSide)
  {
    for (int index = 0; index < kSize; ++index) {
      Components()[index] += rightSide[index];
    }
    return Self();
  }

  Derived& operator-=(const Derived& rightSide)
  {
    for (int index = 0; index < kSize; ++index) {
      Components()[index] -= rightSide[index];
    }
    return Self();
  }

  Derived& operator*=(float scalar)
  {
    for (int index = 0; index < kSize; ++index) {
      Components()[index] *= scalar;
    }
    return Self();
  }

  Derived& operator/=(float scalar)
  {
    for (int index = 0; index < kSize; ++index) {
      Components()[index] /= scalar;
    }
    return Self();
  }

  // Every component pair equal within kTolerance.
  bool operator==(const Derived& other) const
  {
    for (int index = 0; index < kSize; ++index) {
      if (!Moonquill::Math::IsEqual(Components()[index], other[index], Moonquill::Math::kTolerance)) {
        return false;
      }
    }
    return true;
  }

  bool operator!=(const Derived& other) const { return !(*this == other); }

  // The sum of the squared components, in component order.
  float MagnitudeSquared() const
  {
    float sum = 0.0f;
    for (int index = 0; index < kSize; ++index) {
      sum += Components()[index] * Components()[index];
    }
    return sum;
  }

  float Magnitude() const { return std::sqrt(MagnitudeSquared()); }

protected:
  ~ComponentArithmetic() = default;

  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
  float* Components() { return &Self().x; }
  const float* Components() const { return &Self().x; }
};

}  // namespace mqImplementation

#endif

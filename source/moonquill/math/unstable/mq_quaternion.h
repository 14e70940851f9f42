#ifndef MOONQUILL_MATH_UNSTABLE_MQ_QUATERNION_H
#define MOONQUILL_MATH_UNSTABLE_MQ_QUATERNION_H

// Quaternion: four floats x, y, z, w (w last), the identity (0, 0, 0, 1) by
// default, with component arithmetic, magnitude and normalisation as member
// operators and as checked free functions that take their result pointer
// first. There is no quaternion product and no conversion to matrices or
// angles. Unlike a vector, a quaternion of zero magnitude normalises to the
// identity.

#include "moonquill/math/component_arithmetic.h"
#include "moonquill/math/mq_math.h"

#include <type_traits>

namespace Moonquill::Math::Unstable {

class Quaternion : public mqImplementation::ComponentArithmetic<Quaternion, 4>
{
public:
  // The identity (0, 0, 0, 1).
  Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
  Quaternion(float valueX, float valueY, float valueZ, float valueW) : x(valueX), y(valueY), z(valueZ), w(valueW) {}
  // components[0] to [3] as x, y, z, w.
  explicit Quaternion(const float* components) :
      x(components[0]), y(components[1]), z(components[2]), w(components[3])
  {
  }
  Quaternion(const Quaternion& other) = default;
  Quaternion& operator=(const Quaternion& other) = default;
  ~Quaternion() = default;

  // Divides by the magnitude in place and returns the magnitude it had; a
  // magnitude within kTolerance of zero makes this the identity instead.
  float Normalize()
  {
    const float magnitude = Magnitude();
    if (IsZero(magnitude, kTolerance)) {
      *this = Identity();
    }
    else {
      *this /= magnitude;
    }
    return magnitude;
  }

  // A normalised copy; the identity when the magnitude is within kTolerance of zero.
  Quaternion GetNormalized() const
  {
    Quaternion result(*this);
    result.Normalize();
    return result;
  }

  static Quaternion Identity() { return Quaternion(); }

  float x;
  float y;
  float z;
  float w;
};

static_assert(sizeof(Quaternion) == 4 * sizeof(float) && std::is_standard_layout_v<Quaternion>, "Quaternion must be four packed floats");

}  // namespace Moonquill::Math::Unstable

namespace mqImplementation {

// Tests left, right, then result: the order of the sum and difference.
inline bool AreValidOperands(const void* result, const void* left, const void* right)
{
  const bool leftValid = IsValidPointer(left, "left", __FILE__, __LINE__);
  const bool rightValid = IsValidPointer(right, "right", __FILE__, __LINE__);
  const bool resultValid = IsValidPointer(result, "result", __FILE__, __LINE__);
  return leftValid && rightValid && resultValid;
}

// Tests result, then input: the order of the scaling and normalising functions.
inline bool AreValidResultAndInput(const void* result, const void* input)
{
  const bool resultValid = IsValidPointer(result, "result", __FILE__, __LINE__);
  const bool inputValid = IsValidPointer(input, "input", __FILE__, __LINE__);
  return resultValid && inputValid;
}

}  // namespace mqImplementation

namespace Moonquill::Math::Unstable {

// The free functions below write *result and return result; result may be
// the same object as an input. They test their pointers in the order each
// comment gives, report every null one ("Invalid parameter for <name>,
// expected valid pointer.") and then return result without reading or
// writing through any pointer.

// result = left + right; tests left, right, result.
inline Quaternion* QuaternionAdd(Quaternion* result, const Quaternion* left, const Quaternion* right)
{
  if (mqImplementation::AreValidOperands(result, left, right)) {
    *result = *left + *right;
  }
  return result;
}

// result = left - right; tests left, right, result.
inline Quaternion* QuaternionSubtract(Quaternion* result, const Quaternion* left, const Quaternion* right)
{
  if (mqImplementation::AreValidOperands(result, left, right)) {
    *result = *left - *right;
  }
  return result;
}

// result = -input; tests input, then result.
inline Quaternion* QuaternionNegate(Quaternion* result, const Quaternion* input)
{
  const bool inputValid = mqImplementation::IsValidPointer(input, "input", __FILE__, __LINE__);
  const bool resultValid = mqImplementation::IsValidPointer(result, "result", __FILE__, __LINE__);
  if (inputValid && resultValid) {
    *result = -*input;
  }
  return result;
}

// result = input x scalar; tests result, then input.
inline Quaternion* QuaternionScale(Quaternion* result, const Quaternion* input, float scalar)
{
  if (mqImplementation::AreValidResultAndInput(result, input)) {
    *result = *input * scalar;
  }
  return result;
}

// result = input / scalar, no test for zero; tests result, then input.
inline Quaternion* QuaternionScaleDivide(Quaternion* result, const Quaternion* input, float scalar)
{
  if (mqImplementation::AreValidResultAndInput(result, input)) {
    *result = *input / scalar;
  }
  return result;
}

// result = input / its magnitude, the identity when that is within
// kTolerance of zero; stores the magnitude first (0 after a null report).
// Tests result, then input.
inline Quaternion* QuaternionNormalize(Quaternion* result, const Quaternion* input, float& magnitude)
{
  magnitude = 0.0f;
  if (mqImplementation::AreValidResultAndInput(result, input)) {
    *result = *input;
    magnitude = result->Normalize();
  }
  return result;
}

inline Quaternion* QuaternionNormalize(Quaternion* result, const Quaternion* input)
{
  float magnitude = 0.0f;
  return QuaternionNormalize(result, input, magnitude);
}

// Neither tests its pointer.
inline float QuaternionMagnitude(const Quaternion* input)
{
  return input->Magnitude();
}

inline float QuaternionMagnitudeSquared(const Quaternion* input)
{
  return input->MagnitudeSquared();
}

}  // namespace Moonquill::Math::Unstable

#endif

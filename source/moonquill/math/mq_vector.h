#ifndef MOONQUILL_MATH_MQ_VECTOR_H
#define MOONQUILL_MATH_MQ_VECTOR_H

// The float vectors Vector2, Vector3 and Vector4: member operators for
// everyday arithmetic, checked free functions that take their result pointer
// first (Vector3Add(result, leftSide, rightSide)), and conversions between a
// heading angle and a direction. Each vector is its floats and nothing else,
// so an array of vectors is a packed float array that OpenGL can read.
//
// [SECTION] Shared vector members
// [SECTION] Vector2, Vector3, Vector4
// [SECTION] Checked free functions
// [SECTION] Angles and directions

#include "moonquill/math/component_arithmetic.h"
#include "moonquill/math/mq_angle.h"
#include "moonquill/math/mq_math.h"

#include <cmath>
#include <type_traits>

namespace Moonquill::Math {

// Tag of the constructors that leave their floats unset, for temporaries
// that are filled at once. Its value is never read.
struct NoInitialization
{
};

}  // namespace Moonquill::Math

//-----------------------------------------------------------------------------
// [SECTION] Shared vector members
//-----------------------------------------------------------------------------

namespace mqImplementation {

template<typename Vector, int kSize>
class VectorOperations : public ComponentArithmetic<Vector, kSize>
{
  using Base = ComponentArithmetic<Vector, kSize>;

public:
  using Base::operator*;

  // The dot product, summed in x, y, z, w order.
  float operator*(const Vector& rightSide) const
  {
    float sum = 0.0f;
    for (int index = 0; index < kSize; ++index) {
      sum += (*this)[index] * rightSide[index];
    }
    return sum;
  }

  // Divides by the magnitude in place and returns the magnitude it had. A
  // magnitude within kTolerance of zero leaves the vector unchanged.
  float Normalize()
  {
    const float magnitude = Base::Magnitude();
    if (!Moonquill::Math::IsZero(magnitude, Moonquill::Math::kTolerance)) {
      Base::Self() /= magnitude;
    }
    return magnitude;
  }

  // This divided by its magnitude; Zero() when that is within kTolerance of zero.
  Vector GetNormalized() const
  {
    const float magnitude = Base::Magnitude();
    if (Moonquill::Math::IsZero(magnitude, Moonquill::Math::kTolerance)) {
      return Zero();
    }
    return Base::Self() / magnitude;
  }

  // Normalize, then scale by length: a zero vector stays zero, a negative
  // length turns the vector around.
  Vector& SetLength(float length)
  {
    Normalize();
    return Base::Self() *= length;
  }

  static Vector Zero() { return Vector(); }

protected:
  ~VectorOperations() = default;
};

// The heading whose cosine is the given dot product with the zero heading,
// mirrored to 180..360 degrees when the direction points towards -x.
inline Moonquill::Math::AngleType<float> HeadingFromCosine(float cosine, float directionX)
{
  float angle = std::acos(cosine);
  if (directionX < 0.0f) {
    angle = std::fabs(angle - Moonquill::Math::TwoPi());
  }
  return Moonquill::Math::Radians(angle);
}

}  // namespace mqImplementation

//-----------------------------------------------------------------------------
// [SECTION] Vector2, Vector3, Vector4
//-----------------------------------------------------------------------------

namespace Moonquill::Math {

class Vector2 : public mqImplementation::VectorOperations<Vector2, 2>
{
public:
  Vector2() : x(0.0f), y(0.0f) {}
  Vector2(float valueX, float valueY) : x(valueX), y(valueY) {}
  Vector2(const Vector2& other) = default;
  Vector2& operator=(const Vector2& other) = default;
  ~Vector2() = default;

  float x;
  float y;
};

class Vector3 : public mqImplementation::VectorOperations<Vector3, 3>
{
public:
  Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
  Vector3(float valueX, float valueY, float valueZ) : x(valueX), y(valueY), z(valueZ) {}
  // Copies components[0], [1] and [2].
  explicit Vector3(const float* components) : x(components[0]), y(components[1]), z(components[2]) {}
  Vector3(const Vector3& other) = default;
  Vector3& operator=(const Vector3& other) = default;
  ~Vector3() = default;

  // The cross product; (1, 0, 0) ^ (0, 1, 0) is (0, 0, 1).
  Vector3 operator^(const Vector3& rightSide) const
  {
    return Vector3(y * rightSide.z - rightSide.y * z,
        -(x * rightSide.z - rightSide.x * z),
        x * rightSide.y - rightSide.x * y);
  }

  float x;
  float y;
  float z;
};

class Vector4 : public mqImplementation::VectorOperations<Vector4, 4>
{
public:
  Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
  Vector4(float valueX, float valueY, float valueZ, float valueW) : x(valueX), y(valueY), z(valueZ), w(valueW) {}
  // Copies components[0] to [3].
  explicit Vector4(const float* components) :
      x(components[0]), y(components[1]), z(components[2]), w(components[3])
  {
  }
  // Leaves the four floats unset.
  explicit Vector4(const NoInitialization&) {}
  Vector4(const Vector4& other) = default;
  Vector4& operator=(const Vector4& other) = default;
  ~Vector4() = default;

  float x;
  float y;
  float z;
  float w;
};

static_assert(sizeof(Vector2) == 2 * sizeof(float) && std::is_standard_layout_v<Vector2>, "Vector2 must be two packed floats");
static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_standard_layout_v<Vector3>, "Vector3 must be three packed floats");
static_assert(sizeof(Vector4) == 4 * sizeof(float) && std::is_standard_layout_v<Vector4>, "Vector4 must be four packed floats");
static_assert(std::is_trivially_copyable_v<Vector3> && std::is_trivially_copyable_v<Vector4>, "vectors must copy as plain floats");

}  // namespace Moonquill::Math

//-----------------------------------------------------------------------------
// [SECTION] Checked free functions
//-----------------------------------------------------------------------------

// One implementation per operation serves all three vector types. Each tests
// its pointers in the documented order, reporting every null one, and then
// returns without touching anything when one was null.
namespace mqImplementation {

inline bool AreValidPointers(const void* result, const void* input)
{
  const bool resultValid = IsValidPointer(result, "result", __FILE__, __LINE__);
  const bool inputValid = IsValidPointer(input, "input", __FILE__, __LINE__);
  return resultValid && inputValid;
}

inline bool AreValidSides(const void* leftSide, const void* rightSide)
{
  const bool leftValid = IsValidPointer(leftSide, "leftSide", __FILE__, __LINE__);
  const bool rightValid = IsValidPointer(rightSide, "rightSide", __FILE__, __LINE__);
  return leftValid && rightValid;
}

inline bool AreValidPointers(const void* result, const void* leftSide, const void* rightSide)
{
  const bool resultValid = IsValidPointer(result, "result", __FILE__, __LINE__);
  return AreValidSides(leftSide, rightSide) && resultValid;
}

template<typename Vector>
Vector* CheckedAdd(Vector* result, const Vector* leftSide, const Vector* rightSide)
{
  if (AreValidPointers(result, leftSide, rightSide)) {
    *result = *leftSide + *rightSide;
  }
  return result;
}

template<typename Vector>
Vector* CheckedSubtract(Vector* result, const Vector* leftSide, const Vector* rightSide)
{
  if (AreValidPointers(result, leftSide, rightSide)) {
    *result = *leftSide - *rightSide;
  }
  return result;
}

template<typename Vector>
Vector* CheckedScale(Vector* result, const Vector* input, float scalar)
{
  if (AreValidPointers(result, input)) {
    *result = *input * scalar;
  }
  return result;
}

template<typename Vector>
Vector* CheckedScaleDivide(Vector* result, const Vector* input, float scalar)
{
  if (AreValidPointers(result, input)) {
    *result = *input / scalar;
  }
  return result;
}

template<typename Vector>
Vector* CheckedNegate(Vector* result, const Vector* input)
{
  if (AreValidPointers(result, input)) {
    *result = -*input;
  }
  return result;
}

template<typename Vector>
float CheckedDotProduct(const Vector* leftSide, const Vector* rightSide)
{
  return AreValidSides(leftSide, rightSide) ? *leftSide * *rightSide : 0.0f;
}

template<typename Vector>
float CheckedMagnitudeSquared(const Vector* input)
{
  return IsValidPointer(input, "input", __FILE__, __LINE__) ? input->MagnitudeSquared() : 0.0f;
}

template<typename Vector>
float CheckedMagnitude(const Vector* input)
{
  return IsValidPointer(input, "input", __FILE__, __LINE__) ? input->Magnitude() : 0.0f;
}

template<typename Vector>
Vector* CheckedNormalize(Vector* result, const Vector* input, float& magnitude)
{
  magnitude = 0.0f;
  if (!AreValidPointers(result, input)) {
    return result;
  }
  magnitude = input->Magnitude();
  if (Moonquill::Math::IsZero(magnitude, Moonquill::Math::kTolerance)) {
    *result = Vector();
  }
  else {
    *result = *input / magnitude;
  }
  return result;
}

template<typename Vector>
Vector* CheckedNormalize(Vector* result, const Vector* input)
{
  float magnitude = 0.0f;
  return CheckedNormalize(result, input, magnitude);
}

}  // namespace mqImplementation

namespace Moonquill::Math {

// The free functions below write *result and return result. result may be
// the same object as any input (except for Vector3CrossProduct). A null
// pointer is reported ("Invalid parameter for <name>, expected valid
// pointer.") and the function then returns result (or 0) without reading or
// writing through any pointer. Division by a zero scalar is not guarded.
// Pointers are tested in the order result, leftSide, rightSide (or result,
// input; leftSide, rightSide for the dot product).

// result = leftSide + rightSide.
inline Vector2* Vector2Add(Vector2* result, const Vector2* leftSide, const Vector2* rightSide) { return mqImplementation::CheckedAdd(result, leftSide, rightSide); }
inline Vector3* Vector3Add(Vector3* result, const Vector3* leftSide, const Vector3* rightSide) { return mqImplementation::CheckedAdd(result, leftSide, rightSide); }
inline Vector4* Vector4Add(Vector4* result, const Vector4* leftSide, const Vector4* rightSide) { return mqImplementation::CheckedAdd(result, leftSide, rightSide); }

// result = leftSide - rightSide.
inline Vector2* Vector2Subtract(Vector2* result, const Vector2* leftSide, const Vector2* rightSide) { return mqImplementation::CheckedSubtract(result, leftSide, rightSide); }
inline Vector3* Vector3Subtract(Vector3* result, const Vector3* leftSide, const Vector3* rightSide) { return mqImplementation::CheckedSubtract(result, leftSide, rightSide); }
inline Vector4* Vector4Subtract(Vector4* result, const Vector4* leftSide, const Vector4* rightSide) { return mqImplementation::CheckedSubtract(result, leftSide, rightSide); }

// result = input x scalar.
inline Vector2* Vector2Scale(Vector2* result, const Vector2* input, float scalar) { return mqImplementation::CheckedScale(result, input, scalar); }
inline Vector3* Vector3Scale(Vector3* result, const Vector3* input, float scalar) { return mqImplementation::CheckedScale(result, input, scalar); }
inline Vector4* Vector4Scale(Vector4* result, const Vector4* input, float scalar) { return mqImplementation::CheckedScale(result, input, scalar); }

// result = input / scalar, no test for zero.
inline Vector2* Vector2ScaleDivide(Vector2* result, const Vector2* input, float scalar) { return mqImplementation::CheckedScaleDivide(result, input, scalar); }
inline Vector3* Vector3ScaleDivide(Vector3* result, const Vector3* input, float scalar) { return mqImplementation::CheckedScaleDivide(result, input, scalar); }
inline Vector4* Vector4ScaleDivide(Vector4* result, const Vector4* input, float scalar) { return mqImplementation::CheckedScaleDivide(result, input, scalar); }

// result = -input.
inline Vector2* Vector2Negate(Vector2* result, const Vector2* input) { return mqImplementation::CheckedNegate(result, input); }
inline Vector3* Vector3Negate(Vector3* result, const Vector3* input) { return mqImplementation::CheckedNegate(result, input); }
inline Vector4* Vector4Negate(Vector4* result, const Vector4* input) { return mqImplementation::CheckedNegate(result, input); }

// The dot product; 0 after reporting a null side.
inline float Vector2DotProduct(const Vector2* leftSide, const Vector2* rightSide) { return mqImplementation::CheckedDotProduct(leftSide, rightSide); }
inline float Vector3DotProduct(const Vector3* leftSide, const Vector3* rightSide) { return mqImplementation::CheckedDotProduct(leftSide, rightSide); }
inline float Vector4DotProduct(const Vector4* leftSide, const Vector4* rightSide) { return mqImplementation::CheckedDotProduct(leftSide, rightSide); }

// The length; 0 after reporting a null input.
inline float Vector2Magnitude(const Vector2* input) { return mqImplementation::CheckedMagnitude(input); }
inline float Vector3Magnitude(const Vector3* input) { return mqImplementation::CheckedMagnitude(input); }
inline float Vector4Magnitude(const Vector4* input) { return mqImplementation::CheckedMagnitude(input); }

// The squared length; 0 after reporting a null input.
inline float Vector2MagnitudeSquared(const Vector2* input) { return mqImplementation::CheckedMagnitudeSquared(input); }
inline float Vector3MagnitudeSquared(const Vector3* input) { return mqImplementation::CheckedMagnitudeSquared(input); }
inline float Vector4MagnitudeSquared(const Vector4* input) { return mqImplementation::CheckedMagnitudeSquared(input); }

// result = input / its magnitude; all zeros when the magnitude is within
// kTolerance of zero. The three-argument form also stores the magnitude
// (0 after reporting a null pointer).
inline Vector2* Vector2Normalize(Vector2* result, const Vector2* input) { return mqImplementation::CheckedNormalize(result, input); }
inline Vector3* Vector3Normalize(Vector3* result, const Vector3* input) { return mqImplementation::CheckedNormalize(result, input); }
inline Vector4* Vector4Normalize(Vector4* result, const Vector4* input) { return mqImplementation::CheckedNormalize(result, input); }
inline Vector2* Vector2Normalize(Vector2* result, const Vector2* input, float& magnitude) { return mqImplementation::CheckedNormalize(result, input, magnitude); }
inline Vector3* Vector3Normalize(Vector3* result, const Vector3* input, float& magnitude) { return mqImplementation::CheckedNormalize(result, input, magnitude); }
inline Vector4* Vector4Normalize(Vector4* result, const Vector4* input, float& magnitude) { return mqImplementation::CheckedNormalize(result, input, magnitude); }

// result = leftSide ^ rightSide. Also reports both sides being one object,
// and result being either side; after those two reports it still computes,
// writing components while it reads them, so the result is then wrong.
inline Vector3* Vector3CrossProduct(Vector3* result, const Vector3* leftSide, const Vector3* rightSide)
{
  if (!mqImplementation::AreValidPointers(result, leftSide, rightSide)) {
    return result;
  }
  mq_error_if(leftSide == rightSide, "mqExternalError: Invalid parameter; expected leftSide to be different from rightSide.");
  mq_error_if(result == leftSide || result == rightSide,
      "Invalid parameter; expected result to be different than leftSide and rightSide");
  result->x = leftSide->y * rightSide->z - rightSide->y * leftSide->z;
  result->y = -(leftSide->x * rightSide->z - rightSide->x * leftSide->z);
  result->z = leftSide->x * rightSide->y - rightSide->x * leftSide->y;
  return result;
}

//-----------------------------------------------------------------------------
// [SECTION] Angles and directions
//-----------------------------------------------------------------------------

// The unsigned angle between the two, 0 to pi; 0 when either is (nearly) zero.
inline AngleType<float> Vector3AngleBetween(const Vector3* leftSide, const Vector3* rightSide)
{
  const float magnitudes = Vector3Magnitude(leftSide) * Vector3Magnitude(rightSide);
  if (IsZero(magnitudes, kTolerance)) {
    return Radians(0.0f);
  }
  const float cosine = Vector3DotProduct(leftSide, rightSide) / magnitudes;
  return Radians(std::acos(Clamp(cosine, -1.0f, 1.0f)));
}

// Heading of a unit direction: 0 along -y, 90 degrees along +x, 180 along
// +y, 270 along -x. The direction is not normalised: give a unit vector.
inline AngleType<float> Vector2ToRotation(const Vector2& direction)
{
  return ::mqImplementation::HeadingFromCosine(direction * Vector2(0.0f, -1.0f), direction.x);
}

// Heading on the x-z plane of a unit direction: 0 along -z, 90 degrees along
// +x, 180 along +z, 270 along -x. The direction is not normalised.
inline AngleType<float> Vector3ToRotation(const Vector3& direction)
{
  return ::mqImplementation::HeadingFromCosine(direction * Vector3(0.0f, 0.0f, -1.0f), direction.x);
}

// (sin a, -cos a): the unit direction of a heading.
inline Vector2 RotationToVector2(const AngleType<float>& rotation)
{
  return Vector2(std::sin(rotation.AsRadians()), -std::cos(rotation.AsRadians()));
}

// (sin a, 0, -cos a): the unit direction of a heading on the x-z plane.
inline Vector3 RotationToVector3(const AngleType<float>& rotation)
{
  return Vector3(std::sin(rotation.AsRadians()), 0.0f, -std::cos(rotation.AsRadians()));
}

// The same, written into result, which is returned.
inline Vector2& RotationToVector2(Vector2& result, const AngleType<float>& rotation)
{
  return result = RotationToVector2(rotation);
}

inline Vector3& RotationToVector3(Vector3& result, const AngleType<float>& rotation)
{
  return result = RotationToVector3(rotation);
}

}  // namespace Moonquill::Math

#endif

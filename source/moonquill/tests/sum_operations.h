#ifndef MOONQUILL_TESTS_SUM_OPERATIONS_H
#define MOONQUILL_TESTS_SUM_OPERATIONS_H

// The component-wise sum and difference as the vector and quaternion
// self-tests check them: the word in their messages, the float operation the
// expected values are computed with, and the three forms under test (the
// operator, the assignment operator and the checked free function that
// takes its result pointer first).

#include "moonquill/math/mq_vector.h"
#include "moonquill/math/unstable/mq_quaternion.h"

namespace mqImplementation::SelfTests {

using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;
using Moonquill::Math::Vector4;
using Moonquill::Math::Unstable::Quaternion;

struct Addition
{
  static constexpr const char* kName = "Addition";

  static float OfComponents(float left, float right) { return left + right; }

  template<typename T>
  static T Operator(const T& left, const T& right)
  {
    return left + right;
  }

  template<typename T>
  static T& AssignmentOperator(T& result, const T& right)
  {
    return result += right;
  }

  static Vector2* Function(Vector2* r, const Vector2* a, const Vector2* b)
  {
    return Moonquill::Math::Vector2Add(r, a, b);
  }
  static Vector3* Function(Vector3* r, const Vector3* a, const Vector3* b)
  {
    return Moonquill::Math::Vector3Add(r, a, b);
  }
  static Vector4* Function(Vector4* r, const Vector4* a, const Vector4* b)
  {
    return Moonquill::Math::Vector4Add(r, a, b);
  }
  static Quaternion* Function(Quaternion* r, const Quaternion* a, const Quaternion* b)
  {
    return Moonquill::Math::Unstable::QuaternionAdd(r, a, b);
  }
};

struct Subtraction
{
  static constexpr const char* kName = "Subtraction";

  static float OfComponents(float left, float right) { return left - right; }

  template<typename T>
  static T Operator(const T& left, const T& right)
  {
    return left - right;
  }

  template<typename T>
  static T& AssignmentOperator(T& result, const T& right)
  {
    return result -= right;
  }

  static Vector2* Function(Vector2* r, const Vector2* a, const Vector2* b)
  {
    return Moonquill::Math::Vector2Subtract(r, a, b);
  }
  static Vector3* Function(Vector3* r, const Vector3* a, const Vector3* b)
  {
    return Moonquill::Math::Vector3Subtract(r, a, b);
  }
  static Vector4* Function(Vector4* r, const Vector4* a, const Vector4* b)
  {
    return Moonquill::Math::Vector4Subtract(r, a, b);
  }
  static Quaternion* Function(Quaternion* r, const Quaternion* a, const Quaternion* b)
  {
    return Moonquill::Math::Unstable::QuaternionSubtract(r, a, b);
  }
};

}  // namespace mqImplementation::SelfTests

#endif

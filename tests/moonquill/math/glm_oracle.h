#ifndef TESTS_MOONQUILL_MATH_GLM_ORACLE_H
#define TESTS_MOONQUILL_MATH_GLM_ORACLE_H

// GLM as an independent oracle for the matrix tests. Our matrices store
// rows and multiply row vectors from the left; GLM stores columns and
// multiplies column vectors from the right. The two transposes cancel: the
// same transform has the same 16 floats in both. So our A x B (A first) is
// GLM's B * A, our p x M is GLM's M * p, and our positive rotation angle
// (clockwise seen from the axis) is GLM's negative one.

#include "moonquill/math/mq_matrix.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace MathTest {

inline glm::mat4 ToGlm(const Moonquill::Math::Matrix4& matrix)
{
  glm::mat4 result;
  std::memcpy(&result[0][0], static_cast<const float*>(matrix), sizeof(float) * 16);
  return result;
}

inline Moonquill::Math::Matrix4 FromGlm(const glm::mat4& matrix)
{
  return Moonquill::Math::Matrix4(&matrix[0][0]);
}

// Every element within tolerance x the largest element of expected (at
// least 1), so that random inputs of any size are judged alike.
inline ::testing::AssertionResult ElementsNear(const Moonquill::Math::Matrix4& actual, const glm::mat4& expected,
    float tolerance)
{
  const float* expectedElements = &expected[0][0];
  float scale = 1.0f;
  for (int index = 0; index < 16; ++index) {
    scale = std::max(scale, std::fabs(expectedElements[index]));
  }
  for (int index = 0; index < 16; ++index) {
    if (!(std::fabs(actual[index] - expectedElements[index]) <= tolerance * scale)) {
      return ::testing::AssertionFailure()
             << "element " << index << " is " << actual[index] << ", expected " << expectedElements[index];
    }
  }
  return ::testing::AssertionSuccess();
}

// Fixed-seed random inputs, the same in every run.
class RandomInputs
{
public:
  explicit RandomInputs(unsigned seed) : mEngine(seed) {}

  float Uniform(float minimum, float maximum) { return std::uniform_real_distribution<float>(minimum, maximum)(mEngine); }

  Moonquill::Math::Matrix4 Matrix(float range)
  {
    Moonquill::Math::Matrix4 result;
    for (int index = 0; index < 16; ++index) {
      result[index] = Uniform(-range, range);
    }
    return result;
  }

  // Diagonally dominant, so its inverse is well conditioned.
  Moonquill::Math::Matrix4 InvertibleMatrix()
  {
    Moonquill::Math::Matrix4 result = Matrix(1.0f);
    for (int index = 0; index < 4; ++index) {
      result[5 * index] += (Uniform(0.0f, 1.0f) < 0.5f ? -5.0f : 5.0f);
    }
    return result;
  }

  Moonquill::Math::Vector3 Vector(float range)
  {
    return Moonquill::Math::Vector3(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range));
  }

  // A direction of unit length.
  Moonquill::Math::Vector3 UnitVector()
  {
    Moonquill::Math::Vector3 result;
    while (result.Magnitude() < 0.1f) {
      result = Vector(1.0f);
    }
    return result.GetNormalized();
  }

private:
  std::mt19937 mEngine;
};

constexpr int kRandomCaseCount = 300;

}  // namespace MathTest

#endif

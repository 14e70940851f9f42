/*
 * Computes the three reference products with plain loops over sixteen floats; each writes every
 * element of its result as a four-term sum.
 */
#include "moonquill/tests/reference_products.h"

namespace mqImplementation::SelfTests {

void ReferenceMultiplyArrays(float* result, const float* a, const float* b)
{
  for (int index = 0; index < 16; ++index) {
    result[index] = 0.0f;
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        // Element i + 4j sums a's elements i, i+4, i+8 and i+12 against b's elements 4j to 4j+3;
        // for i = j = 0 that is a[0]b[0] + a[4]b[1] + a[8]b[2] + a[12]b[3].
        result[i + 4 * j] += a[4 * k + i] * b[k + 4 * j];
      }
    }
  }
}

void ReferenceMultiplyRows(float result[4][4], const float input[4][4], const Moonquill::Math::Matrix4& matrix)
{
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += input[row][k] * matrix(column, k);
      }
      result[row][column] = sum;
    }
  }
}

void ReferenceMultiplyMatrices(Moonquill::Math::Matrix4& result, const Moonquill::Math::Matrix4& a,
                               const Moonquill::Math::Matrix4& b)
{
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += b(k, row) * a(column, k);
      }
      result(column, row) = sum;
    }
  }
}

}  // namespace mqImplementation::SelfTests

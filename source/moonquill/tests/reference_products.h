#ifndef MOONQUILL_TESTS_REFERENCE_PRODUCTS_H
#define MOONQUILL_TESTS_REFERENCE_PRODUCTS_H

// Plain, loop-only matrix products to cross-check the library's own with.
// Each is written in a different way from the library: the first two give
// b x a (the left operand's columns against the right operand's rows), the
// third multiplies rows as row vectors, as Vector4MatrixMultiply does.

#include "moonquill/math/mq_matrix.h"

namespace mqImplementation::SelfTests {

// Over raw arrays of sixteen floats in element order: result = b x a.
void ReferenceMultiplyArrays(float* result, const float* a, const float* b);

// Each of the four rows of input (four floats) times matrix as a row vector.
void ReferenceMultiplyRows(float result[4][4], const float input[4][4], const Moonquill::Math::Matrix4& matrix);

// Through the (column, row) accessor: result = b x a.
void ReferenceMultiplyMatrices(Moonquill::Math::Matrix4& result, const Moonquill::Math::Matrix4& a,
                               const Moonquill::Math::Matrix4& b);

}  // namespace mqImplementation::SelfTests

#endif

/*
 * Gives GoogleTest readable output for the vector and matrix types. The PrintTo overloads sit in
 * the types' own namespace so argument-dependent lookup finds them. Each one passes the object,
 * converted to its float pointer, and its element count to PrintFloats, which writes the elements
 * as a parenthesised, comma-separated list.
 */
#ifndef TESTS_MOONQUILL_MATH_MATH_PRINTERS_H
#define TESTS_MOONQUILL_MATH_MATH_PRINTERS_H

// GoogleTest printers for the math types, which would otherwise print as
// the pointer they convert to.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <cstddef>
#include <ostream>

namespace MathTest {

inline void PrintFloats(const float* values, std::size_t count, std::ostream* stream)
{
  *stream << "(";
  // Only the first element has no separator before it, so three values print as (1, 2, 3).
  for (std::size_t index = 0; index < count; ++index) {
    *stream << (index == 0 ? "" : ", ") << values[index];
  }
  *stream << ")";
}

}  // namespace MathTest

namespace Moonquill::Math {

inline void PrintTo(const Vector2& vector, std::ostream* stream) { MathTest::PrintFloats(vector, 2, stream); }
inline void PrintTo(const Vector3& vector, std::ostream* stream) { MathTest::PrintFloats(vector, 3, stream); }
inline void PrintTo(const Vector4& vector, std::ostream* stream) { MathTest::PrintFloats(vector, 4, stream); }
inline void PrintTo(const Matrix3& matrix, std::ostream* stream) { MathTest::PrintFloats(matrix, 9, stream); }
inline void PrintTo(const Matrix4& matrix, std::ostream* stream) { MathTest::PrintFloats(matrix, 16, stream); }

}  // namespace Moonquill::Math

#endif

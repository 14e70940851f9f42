#ifndef MOONQUILL_MATH_MQ_MATRIX3_H
#define MOONQUILL_MATH_MQ_MATRIX3_H

// Matrix3: nine floats, row by row, identity by default. It holds a 3 x 3
// basis and has no arithmetic of its own.

#include "moonquill/math/square_matrix.h"

#include <type_traits>

namespace Moonquill::Math {

class Matrix3 : public mqImplementation::SquareMatrix<Matrix3, 3>
{
public:
  // The identity.
  Matrix3() { SetIdentity(); }

  // The elements in memory order, that is row by row.
  Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
  {
    const float components[kElementCount] = {m0, m1, m2, m3, m4, m5, m6, m7, m8};
    CopyFrom(components);
  }

  // Copies components[0] to [8] in memory order.
  explicit Matrix3(const float* components) { CopyFrom(components); }

  Matrix3(const Matrix3& other) = default;
  Matrix3& operator=(const Matrix3& other) = default;
  ~Matrix3() = default;

  static Matrix3 Identity() { return Matrix3(); }
};

static_assert(sizeof(Matrix3) == 9 * sizeof(float) && std::is_standard_layout_v<Matrix3>, "Matrix3 must be nine packed floats");

}  // namespace Moonquill::Math

#endif

#ifndef MOONQUILL_MATH_SQUARE_MATRIX_H
#define MOONQUILL_MATH_SQUARE_MATRIX_H

// Storage and element access shared by Matrix3 and Matrix4: kDimension rows
// of kDimension floats stored row by row, nothing else in the object. Every
// element accessor takes the column first: element (column, row) is
// element row x kDimension + column in memory order.

#include "moonquill/math/mq_math.h"
#include "moonquill/math/mq_vector.h"

#include <cstddef>

namespace mqImplementation {

template<typename Matrix, std::size_t kDimension>
class SquareMatrix
{
public:
  static constexpr std::size_t kElementCount = kDimension * kDimension;

  // Element index in memory order; not tested against the range.
  float& operator[](const std::size_t& index) { return mElements[index]; }
  const float& operator[](const std::size_t& index) const { return mElements[index]; }

  float& operator()(int column, int row) { return mElements[row * static_cast<int>(kDimension) + column]; }
  const float& operator()(int column, int row) const { return mElements[row * static_cast<int>(kDimension) + column]; }
  float& operator()(const std::size_t& column, const std::size_t& row) { return mElements[row * kDimension + column]; }
  const float& operator()(const std::size_t& column, const std::size_t& row) const { return mElements[row * kDimension + column]; }

  // The address of the first element; the others follow in memory order.
  operator float*() { return mElements; }
  operator const float*() const { return mElements; }

  // Row index (0 to 2): the transform's x, y or z axis.
  Moonquill::Math::Vector3 GetBasis(const std::size_t& index) const
  {
    return Moonquill::Math::Vector3(&mElements[index * kDimension]);
  }

  // Writes the first three elements of row index; any fourth is untouched.
  void SetBasis(const std::size_t& index, const Moonquill::Math::Vector3& basis) { SetBasis(index, basis.x, basis.y, basis.z); }

  void SetBasis(const std::size_t& index, float x, float y, float z)
  {
    mElements[index * kDimension] = x;
    mElements[index * kDimension + 1] = y;
    mElements[index * kDimension + 2] = z;
  }

  // Every element pair equal within kTolerance.
  bool operator==(const Matrix& other) const
  {
    for (std::size_t index = 0; index < kElementCount; ++index) {
      if (!Moonquill::Math::IsEqual(mElements[index], other[index], Moonquill::Math::kTolerance)) {
        return false;
      }
    }
    return true;
  }

  bool operator!=(const Matrix& other) const { return !(*this == other); }

protected:
  // Leaves the elements unset: each matrix constructor fills them.
  SquareMatrix() {}
  ~SquareMatrix() = default;
  SquareMatrix(const SquareMatrix& other) = default;
  SquareMatrix& operator=(const SquareMatrix& other) = default;

  void SetIdentity()
  {
    for (std::size_t index = 0; index < kElementCount; ++index) {
      mElements[index] = (index % (kDimension + 1) == 0) ? 1.0f : 0.0f;
    }
  }

  void CopyFrom(const float* components)
  {
    for (std::size_t index = 0; index < kElementCount; ++index) {
      mElements[index] = components[index];
    }
  }

  float mElements[kElementCount];
};

}  // namespace mqImplementation

#endif

#ifndef MOONQUILL_MATH_MQ_MATRIX_H
#define MOONQUILL_MATH_MQ_MATRIX_H

// Matrix4 (and, through mq_matrix3.h, Matrix3): 16 floats stored row by row,
// element (column, row) at m[4 x row + column]. Vectors are rows multiplied
// from the left: a point p becomes p x M, so rows 0, 1, 2 are the x, y and z
// axes, elements 12, 13, 14 the translation, and in A x B the transform A
// applies first. This is the same memory as the column-vector convention of
// OpenGL, so a matrix uploads as it is.
//
// The transform and projection builders come with this header (see
// mq_matrix_builders.h).
//
// [SECTION] Matrix4
// [SECTION] Products and inverses
// [SECTION] Matrix4 members that use the free functions

#include "moonquill/math/mq_math.h"
#include "moonquill/math/mq_matrix3.h"
#include "moonquill/math/mq_vector.h"
#include "moonquill/math/square_matrix.h"

#include <cstring>
#include <type_traits>

namespace Moonquill::Math {

//-----------------------------------------------------------------------------
// [SECTION] Matrix4
//-----------------------------------------------------------------------------

// Tag of the constructors that read their elements column by column. Its
// value is never read.
struct ColumnMajor
{
};

class Matrix4 : public mqImplementation::SquareMatrix<Matrix4, 4>
{
public:
  // The identity.
  Matrix4() { SetIdentity(); }

  // The elements in memory order, that is row by row.
  Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
      float m8, float m9, float m10, float m11, float m12, float m13, float m14, float m15)
  {
    const float components[kElementCount] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    CopyFrom(components);
  }

  // The elements column by column: the k-th value goes to column k / 4, row k mod 4.
  Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
      float m8, float m9, float m10, float m11, float m12, float m13, float m14, float m15, const ColumnMajor& tag)
  {
    const float components[kElementCount] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    CopyTransposedFrom(components, tag);
  }

  // Copies components[0] to [15] in memory order.
  explicit Matrix4(const float* components) { CopyFrom(components); }

  // Reads components[0] to [15] column by column (a transposed copy).
  Matrix4(const float* components, const ColumnMajor& tag) { CopyTransposedFrom(components, tag); }

  // Leaves the elements unset, for temporaries that are filled at once.
  explicit Matrix4(const NoInitialization&) {}

  Matrix4(const Matrix4& other) = default;
  Matrix4& operator=(const Matrix4& other) = default;
  ~Matrix4() = default;

  // The translation, elements 12, 13 and 14.
  Vector3 GetPosition() const { return Vector3(&mElements[12]); }
  void SetPosition(const Vector3& position) { SetPosition(position.x, position.y, position.z); }
  void SetPosition(float x, float y, float z)
  {
    mElements[12] = x;
    mElements[13] = y;
    mElements[14] = z;
  }

  static Matrix4 Identity() { return Matrix4(); }
  static Matrix4 Zero();

  // Built by the matching MatrixCreate... function (mq_matrix_builders.h).
  static Matrix4 Translation(const Vector3& translation);
  static Matrix4 Translation(float x, float y, float z);
  static Matrix4 Scaling(float x, float y, float z);
  static Matrix4 RotationX(AngleType<float> angle);
  static Matrix4 RotationY(AngleType<float> angle);
  static Matrix4 RotationZ(AngleType<float> angle);

  // Element by element.
  Matrix4 operator+(const Matrix4& rightSide) const;
  Matrix4 operator-(const Matrix4& rightSide) const;
  Matrix4& operator+=(const Matrix4& rightSide);
  Matrix4& operator-=(const Matrix4& rightSide);

  // this x rightSide: this transform first, then rightSide.
  Matrix4 operator*(const Matrix4& rightSide) const;

  // this becomes this x rightSide; returns a copy of the new value.
  Matrix4 operator*=(const Matrix4& rightSide);

  Matrix4 GetTransposed() const;

  // As MatrixComputeInverse: a singular matrix comes back unchanged.
  Matrix4 ComputeInverse() const;

  // The point (w = 1) times this, without dividing by w.
  Vector3 TransformCoordinate(const Vector3& point) const;

  // The direction (w = 0) times this: no translation, not normalised.
  Vector3 TransformNormal(const Vector3& direction) const;

  // The row vector times this.
  Vector4 Transform(const Vector4& vector) const;

private:
  void CopyTransposedFrom(const float* components, const ColumnMajor&)
  {
    for (std::size_t index = 0; index < kElementCount; ++index) {
      mElements[(index % 4) * 4 + index / 4] = components[index];
    }
  }
};

static_assert(sizeof(Matrix4) == 16 * sizeof(float) && std::is_standard_layout_v<Matrix4>, "Matrix4 must be 16 packed floats");
static_assert(std::is_trivially_copyable_v<Matrix4>, "Matrix4 must copy as plain floats");

//-----------------------------------------------------------------------------
// [SECTION] Products and inverses
//-----------------------------------------------------------------------------

// None of these test their pointers for null. Where result must differ from
// an input, sharing one is reported and the computation goes on, writing
// result while still reading the input, so that result is then wrong.

// Element-wise sum and difference; result may be an input.
inline Matrix4* MatrixAdd(Matrix4* result, const Matrix4* leftSide, const Matrix4* rightSide)
{
  for (std::size_t index = 0; index < Matrix4::kElementCount; ++index) {
    (*result)[index] = (*leftSide)[index] + (*rightSide)[index];
  }
  return result;
}

inline Matrix4* MatrixSubtract(Matrix4* result, const Matrix4* leftSide, const Matrix4* rightSide)
{
  for (std::size_t index = 0; index < Matrix4::kElementCount; ++index) {
    (*result)[index] = (*leftSide)[index] - (*rightSide)[index];
  }
  return result;
}

}  // namespace Moonquill::Math

namespace mqImplementation {

// Writes left x right into result in element order, each element summed
// from k = 0 upward. When result shares memory with an input, later
// elements read what earlier ones wrote: callers compute into a separate
// array unless they mean to reproduce that.
inline void MultiplyElements(float* result, const float* left, const float* right)
{
  for (int row = 0; row < 4; ++row) {
    const float* leftRow = &left[4 * row];
    float* resultRow = &result[4 * row];
    resultRow[0] = leftRow[0] * right[0] + leftRow[1] * right[4] + leftRow[2] * right[8] + leftRow[3] * right[12];
    resultRow[1] = leftRow[0] * right[1] + leftRow[1] * right[5] + leftRow[2] * right[9] + leftRow[3] * right[13];
    resultRow[2] = leftRow[0] * right[2] + leftRow[1] * right[6] + leftRow[2] * right[10] + leftRow[3] * right[14];
    resultRow[3] = leftRow[0] * right[3] + leftRow[1] * right[7] + leftRow[2] * right[11] + leftRow[3] * right[15];
  }
}

// a x d - b x c: a 2 x 2 determinant.
inline float Determinant2(float a, float b, float c, float d)
{
  return a * d - b * c;
}

// Expansion of a 3 x 3 determinant along one row (a, b, c) whose 2 x 2
// minors, without the column of a, b or c, are given.
inline float ExpandRow3(float a, float b, float c, float minorA, float minorB, float minorC)
{
  return a * minorA - b * minorB + c * minorC;
}

// The 2 x 2 determinants of two rows of a 4 x 4 matrix for the column pairs
// (0,1), (0,2), (0,3), (1,2), (1,3), (2,3).
struct RowPairMinors
{
  RowPairMinors(const float* upper, const float* lower) :
      c01(Determinant2(upper[0], upper[1], lower[0], lower[1])),
      c02(Determinant2(upper[0], upper[2], lower[0], lower[2])),
      c03(Determinant2(upper[0], upper[3], lower[0], lower[3])),
      c12(Determinant2(upper[1], upper[2], lower[1], lower[2])),
      c13(Determinant2(upper[1], upper[3], lower[1], lower[3])),
      c23(Determinant2(upper[2], upper[3], lower[2], lower[3]))
  {
  }

  float c01, c02, c03, c12, c13, c23;
};

// The four 3 x 3 determinants of three rows of a 4 x 4 matrix without
// column 0, 1, 2 or 3: row r, expanded along, and a pair of rows given by
// their 2 x 2 minors. These are the minors of the fourth row's elements.
inline void RowMinors(const float* r, const RowPairMinors& pair, float* minors)
{
  minors[0] = ExpandRow3(r[1], r[2], r[3], pair.c23, pair.c13, pair.c12);
  minors[1] = ExpandRow3(r[0], r[2], r[3], pair.c23, pair.c03, pair.c02);
  minors[2] = ExpandRow3(r[0], r[1], r[3], pair.c13, pair.c03, pair.c01);
  minors[3] = ExpandRow3(r[0], r[1], r[2], pair.c12, pair.c02, pair.c01);
}

// Whether a determinant is negligible against the matrix's own scale: the
// product of its row lengths bounds the determinant's size (Hadamard), so
// the ratio measures how far the rows are from dependent whatever the units.
inline bool IsSingular(const float* m, float determinant)
{
  double bound = 1.0;
  for (int row = 0; row < 4; ++row) {
    const double x = m[4 * row], y = m[4 * row + 1], z = m[4 * row + 2], w = m[4 * row + 3];
    bound *= x * x + y * y + z * z + w * w;
  }
  const double tolerance = Moonquill::Math::kTolerance;
  return static_cast<double>(determinant) * determinant <= tolerance * tolerance * bound;
}

}  // namespace mqImplementation

namespace Moonquill::Math {

// result = leftSide x rightSide, element (c, r) summed over k from 0 upward.
// result must be a third matrix.
inline Matrix4* MatrixMultiply(Matrix4* result, const Matrix4* leftSide, const Matrix4* rightSide)
{
  const bool aliased = (result == leftSide || result == rightSide);
  mq_error_if(aliased, "mqExternalError: Invalid parameter; expected result to be different than leftSide and rightSide");
  if (aliased) {
    mqImplementation::MultiplyElements(*result, *leftSide, *rightSide);
    return result;
  }
  float product[Matrix4::kElementCount];
  mqImplementation::MultiplyElements(product, *leftSide, *rightSide);
  std::memcpy(static_cast<float*>(*result), product, sizeof(product));
  return result;
}

// result = input transposed; result must be another matrix.
inline Matrix4* MatrixTranspose(Matrix4* result, const Matrix4* input)
{
  mq_error_if(result == input, "mqExternalError: Invalid parameter; expected result to be different than input");
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      (*result)(column, row) = (*input)(row, column);
    }
  }
  return result;
}

// Cofactor expansion along row 0 with the 3 x 3 minors of rows 1 to 3.
inline float MatrixDeterminant(const Matrix4* input)
{
  const float* m = *input;
  float minors[4];
  mqImplementation::RowMinors(&m[4], mqImplementation::RowPairMinors(&m[8], &m[12]), minors);
  return m[0] * minors[0] - m[1] * minors[1] + m[2] * minors[2] - m[3] * minors[3];
}

// result = the inverse of input (adjugate / determinant). A matrix whose
// determinant is negligible against the size of its rows is singular and is
// copied to result unchanged: the inverse of a singular matrix is the matrix
// itself. result must be another matrix.
inline Matrix4* MatrixComputeInverse(Matrix4* result, const Matrix4* input)
{
  mq_error_if(result == input, "mqExternalError: Invalid parameter, expected result to be different than input.");
  const float* m = *input;
  const mqImplementation::RowPairMinors lowerRows(&m[8], &m[12]);
  const mqImplementation::RowPairMinors upperRows(&m[0], &m[4]);
  float minors[16];
  mqImplementation::RowMinors(&m[4], lowerRows, &minors[0]);
  mqImplementation::RowMinors(&m[0], lowerRows, &minors[4]);
  mqImplementation::RowMinors(&m[12], upperRows, &minors[8]);
  mqImplementation::RowMinors(&m[8], upperRows, &minors[12]);

  const float determinant = m[0] * minors[0] - m[1] * minors[1] + m[2] * minors[2] - m[3] * minors[3];
  if (mqImplementation::IsSingular(m, determinant)) {
    *result = *input;
    return result;
  }

  // minors[4i + j] is the minor of input row i, column j; the cofactor sign
  // is (-1)^(i + j), and result element (row j, column i) takes it.
  const float inverseDeterminant = 1.0f / determinant;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const float cofactor = ((row + column) % 2 == 0) ? minors[4 * row + column] : -minors[4 * row + column];
      (*result)[4 * column + row] = cofactor * inverseDeterminant;
    }
  }
  return result;
}

// Inverts a rigid transform held in the column layout: rotation in the
// upper 3 x 3, translation in elements 3, 7 and 11 (not 12 to 14). Writes
// the transposed rotation, the inverse translation into elements 3, 7, 11,
// copies element 15 and zeroes elements 12 to 14. A matrix built by the
// builders must be transposed before and after. result must be another matrix.
inline Matrix4* MatrixFastInverse(Matrix4* result, const Matrix4* input)
{
  mq_error_if(result == input, "mqExternalError: Invalid parameter, expected result to be different than input.");
  Matrix4& out = *result;
  const Matrix4& in = *input;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      out(column, row) = in(row, column);
    }
  }
  out[15] = in[15];
  for (int row = 0; row < 3; ++row) {
    out[4 * row + 3] = -(in[3] * out[4 * row] + in[7] * out[4 * row + 1] + in[11] * out[4 * row + 2]);
  }
  out[12] = 0.0f;
  out[13] = 0.0f;
  out[14] = 0.0f;
  return result;
}

// The point as a row vector with w = 1 times matrix; column 3 is not read
// and nothing is divided by w. result must differ from inputVector.
inline Vector3* Vector3TransformCoordinate(Vector3* result, const Vector3* inputVector, const Matrix4* matrix)
{
  mq_error_if(result == inputVector, "mqExternalError: Invalid parameter; expected result to be different than inputVector");
  const Vector3& v = *inputVector;
  const Matrix4& m = *matrix;
  result->x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
  result->y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
  result->z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
  return result;
}

// The direction as a row vector with w = 0 times matrix: the translation is
// ignored and the result is not normalised. result must differ from inputVector.
inline Vector3* Vector3TransformNormal(Vector3* result, const Vector3* inputVector, const Matrix4* matrix)
{
  mq_error_if(result == inputVector, "mqExternalError: Invalid parameter; expected result to be different than inputVector");
  const Vector3& v = *inputVector;
  const Matrix4& m = *matrix;
  result->x = v.x * m[0] + v.y * m[4] + v.z * m[8];
  result->y = v.x * m[1] + v.y * m[5] + v.z * m[9];
  result->z = v.x * m[2] + v.y * m[6] + v.z * m[10];
  return result;
}

// The row vector times matrix. result must differ from inputVector.
inline Vector4* Vector4MatrixMultiply(Vector4* result, const Vector4* inputVector, const Matrix4* matrix)
{
  mq_error_if(result == inputVector, "mqExternalError: Invalid parameter; expected result to be different than inputVector.");
  const Vector4& v = *inputVector;
  const Matrix4& m = *matrix;
  for (int index = 0; index < 4; ++index) {
    (*result)[index] = v.x * m[index] + v.y * m[4 + index] + v.z * m[8 + index] + v.w * m[12 + index];
  }
  return result;
}

// matrix times the column vector: component i is row i dotted with it.
// result must differ from inputVector.
inline Vector4* MatrixVector4Multiply(Vector4* result, const Matrix4* matrix, const Vector4* inputVector)
{
  mq_error_if(result == inputVector, "mqExternalError: Invalid parameter; expected result to be different than inputVector.");
  const Vector4& v = *inputVector;
  const Matrix4& m = *matrix;
  for (int index = 0; index < 4; ++index) {
    (*result)[index] = v.x * m[4 * index] + v.y * m[4 * index + 1] + v.z * m[4 * index + 2] + v.w * m[4 * index + 3];
  }
  return result;
}

// The row vector times matrix.
inline Vector4 operator*(const Vector4& vector, const Matrix4& matrix)
{
  Vector4 result{NoInitialization()};
  Vector4MatrixMultiply(&result, &vector, &matrix);
  return result;
}

// matrix times the column vector.
inline Vector4 operator*(const Matrix4& matrix, const Vector4& vector)
{
  Vector4 result{NoInitialization()};
  MatrixVector4Multiply(&result, &matrix, &vector);
  return result;
}

//-----------------------------------------------------------------------------
// [SECTION] Matrix4 members that use the free functions
//-----------------------------------------------------------------------------

inline Matrix4 Matrix4::Zero()
{
  Matrix4 result{NoInitialization()};
  for (float& element : result.mElements) {
    element = 0.0f;
  }
  return result;
}

inline Matrix4 Matrix4::operator+(const Matrix4& rightSide) const
{
  Matrix4 result{NoInitialization()};
  MatrixAdd(&result, this, &rightSide);
  return result;
}

inline Matrix4 Matrix4::operator-(const Matrix4& rightSide) const
{
  Matrix4 result{NoInitialization()};
  MatrixSubtract(&result, this, &rightSide);
  return result;
}

inline Matrix4& Matrix4::operator+=(const Matrix4& rightSide)
{
  return *MatrixAdd(this, this, &rightSide);
}

inline Matrix4& Matrix4::operator-=(const Matrix4& rightSide)
{
  return *MatrixSubtract(this, this, &rightSide);
}

inline Matrix4 Matrix4::operator*(const Matrix4& rightSide) const
{
  // The product is built straight in the returned object, which no input
  // can share, sparing MatrixMultiply's intermediate copy.
  Matrix4 result{NoInitialization()};
  mqImplementation::MultiplyElements(result, *this, rightSide);
  return result;
}

inline Matrix4 Matrix4::operator*=(const Matrix4& rightSide)
{
  const Matrix4 oldValue(*this);
  MatrixMultiply(this, &oldValue, &rightSide);
  return *this;
}

inline Matrix4 Matrix4::GetTransposed() const
{
  Matrix4 result{NoInitialization()};
  MatrixTranspose(&result, this);
  return result;
}

inline Matrix4 Matrix4::ComputeInverse() const
{
  Matrix4 result{NoInitialization()};
  MatrixComputeInverse(&result, this);
  return result;
}

inline Vector3 Matrix4::TransformCoordinate(const Vector3& point) const
{
  Vector3 result;
  Vector3TransformCoordinate(&result, &point, this);
  return result;
}

inline Vector3 Matrix4::TransformNormal(const Vector3& direction) const
{
  Vector3 result;
  Vector3TransformNormal(&result, &direction, this);
  return result;
}

inline Vector4 Matrix4::Transform(const Vector4& vector) const
{
  return vector * *this;
}

}  // namespace Moonquill::Math

#include "moonquill/math/mq_matrix_builders.h"

#endif

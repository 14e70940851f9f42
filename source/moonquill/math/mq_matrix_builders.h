#ifndef MOONQUILL_MATH_MQ_MATRIX_BUILDERS_H
#define MOONQUILL_MATH_MQ_MATRIX_BUILDERS_H

// The builders of Matrix4 transforms (identity, translation, scale,
// rotations, orthographic and perspective projections, look-at), their
// static forms on Matrix4, and Rotate, Scale and Translate, which put a new
// transform in front of an existing matrix. Included by mq_matrix.h: include
// that. Conventions as there: row vectors from the left, translation in
// elements 12 to 14. With row vectors a positive rotation turns clockwise
// seen from the positive end of its axis (+y towards -z about x, +x towards
// +z about y, +x towards -y about z).
//
// [SECTION] Builders
// [SECTION] Static forms on Matrix4
// [SECTION] Composition

#include "moonquill/math/mq_matrix.h"

#include <cmath>
#include <cstddef>

namespace Moonquill::Math {

//-----------------------------------------------------------------------------
// [SECTION] Builders
//-----------------------------------------------------------------------------

// Each builder writes all 16 elements of *result (except MatrixCreateLookAt)
// and returns result. Only MatrixCreateLookAt tests its pointers.

inline Matrix4* MatrixCreateIdentity(Matrix4* result)
{
  *result = Matrix4::Identity();
  return result;
}

inline Matrix4* MatrixCreateTranslation(Matrix4* result, float x, float y, float z)
{
  *result = Matrix4::Identity();
  result->SetPosition(x, y, z);
  return result;
}

inline Matrix4* MatrixCreateTranslation(Matrix4* result, const Vector3* translation)
{
  return MatrixCreateTranslation(result, translation->x, translation->y, translation->z);
}

inline Matrix4* MatrixCreateScale(Matrix4* result, float x, float y, float z)
{
  *result = Matrix4::Zero();
  (*result)[0] = x;
  (*result)[5] = y;
  (*result)[10] = z;
  (*result)[15] = 1.0f;
  return result;
}

inline Matrix4* MatrixCreateScale(Matrix4* result, const Vector3* scale)
{
  return MatrixCreateScale(result, scale->x, scale->y, scale->z);
}

}  // namespace Moonquill::Math

namespace mqImplementation {

// The identity with the angle's cosine at two elements, its negated sine at
// one and its sine at another.
inline Moonquill::Math::Matrix4* CreatePlaneRotation(Moonquill::Math::Matrix4* result,
    Moonquill::Math::AngleType<float> angle, int firstCosine, int secondCosine, int negatedSine, int sine)
{
  const float s = std::sin(angle.AsRadians());
  const float c = std::cos(angle.AsRadians());
  *result = Moonquill::Math::Matrix4::Identity();
  (*result)[firstCosine] = c;
  (*result)[secondCosine] = c;
  (*result)[negatedSine] = -s;
  (*result)[sine] = s;
  return result;
}

}  // namespace mqImplementation

namespace Moonquill::Math {

// Rotation about x: +y turns towards -z for a positive angle.
inline Matrix4* MatrixCreateRotationX(Matrix4* result, AngleType<float> angle)
{
  return mqImplementation::CreatePlaneRotation(result, angle, 5, 10, 6, 9);
}

// Rotation about y: +x turns towards +z for a positive angle.
inline Matrix4* MatrixCreateRotationY(Matrix4* result, AngleType<float> angle)
{
  return mqImplementation::CreatePlaneRotation(result, angle, 0, 10, 8, 2);
}

// Rotation about z: +x turns towards -y for a positive angle.
inline Matrix4* MatrixCreateRotationZ(Matrix4* result, AngleType<float> angle)
{
  return mqImplementation::CreatePlaneRotation(result, angle, 0, 5, 1, 4);
}

// Rotation about any axis (normalised first), turning the same way as the
// principal rotations. A zero axis gives a uniform scale by cos(angle).
inline Matrix4* MatrixCreateRotationA(Matrix4* result, const Vector3* axis, AngleType<float> angle)
{
  const float sine = std::sin(angle.AsRadians());
  const float cosine = std::cos(angle.AsRadians());
  const Vector3 n = axis->GetNormalized();
  const Vector3 tn = n * (1.0f - cosine);
  const Vector3 sn = n * sine;
  *result = Matrix4(tn.x * n.x + cosine, tn.y * n.x - sn.z, tn.z * n.x + sn.y, 0.0f,
      tn.x * n.y + sn.z, tn.y * n.y + cosine, tn.z * n.y - sn.x, 0.0f,
      tn.x * n.z - sn.y, tn.y * n.z + sn.x, tn.z * n.z + cosine, 0.0f,
      0.0f, 0.0f, 0.0f, 1.0f);
  return result;
}

}  // namespace Moonquill::Math

namespace mqImplementation {

// The orthographic projection of both handednesses: depthSign is +1 for
// left-handed and -1 for right-handed depth.
inline Moonquill::Math::Matrix4* CreateOrtho(Moonquill::Math::Matrix4* result, float left, float right, float top,
    float bottom, float nearPlane, float farPlane, float depthSign)
{
  Moonquill::Math::Matrix4& m = *result;
  m = Moonquill::Math::Matrix4::Zero();
  m[0] = 2.0f / (right - left);
  m[5] = 2.0f / (top - bottom);
  m[10] = depthSign * 2.0f / (farPlane - nearPlane);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  m[15] = 1.0f;
  return result;
}

// The perspective projection of both handednesses: depthSign is +1 for
// left-handed and -1 for right-handed depth.
inline Moonquill::Math::Matrix4* CreatePerspective(Moonquill::Math::Matrix4* result, float fieldOfView,
    float aspectRatio, float nearPlane, float farPlane, float depthSign)
{
  const float tangent = std::tan(fieldOfView / 2.0f);
  Moonquill::Math::Matrix4& m = *result;
  m = Moonquill::Math::Matrix4::Zero();
  m[0] = 1.0f / (aspectRatio * tangent);
  m[5] = 1.0f / tangent;
  m[10] = depthSign * (farPlane + nearPlane) / (farPlane - nearPlane);
  m[11] = depthSign;
  m[14] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
  return result;
}

}  // namespace mqImplementation

namespace Moonquill::Math {

// Orthographic projections mapping left..right and top..bottom to -1..1
// (top to +1, so a top below bottom flips y for screen coordinates) and the
// depth range to -1..1, left- or right-handed. Equal bounds give infinite
// or NaN elements.
inline Matrix4* MatrixCreateOrthoLH(Matrix4* result, float left, float right, float top, float bottom, float near, float far)
{
  return mqImplementation::CreateOrtho(result, left, right, top, bottom, near, far, 1.0f);
}

inline Matrix4* MatrixCreateOrthoRH(Matrix4* result, float left, float right, float top, float bottom, float near, float far)
{
  return mqImplementation::CreateOrtho(result, left, right, top, bottom, near, far, -1.0f);
}

// Perspective projections; fieldOfView is the vertical angle in radians.
// Element 15 is 0 and element 11 is +1 (left-handed) or -1 (right-handed).
inline Matrix4* MatrixCreatePerspectiveLH(Matrix4* result, float fieldOfView, float aspectRatio, float near, float far)
{
  return mqImplementation::CreatePerspective(result, fieldOfView, aspectRatio, near, far, 1.0f);
}

inline Matrix4* MatrixCreatePerspectiveRH(Matrix4* result, float fieldOfView, float aspectRatio, float near, float far)
{
  return mqImplementation::CreatePerspective(result, fieldOfView, aspectRatio, near, far, -1.0f);
}

// The right-handed view matrix of a camera at eye looking at target: the
// view looks along -z, a point p maps to ((p - eye).x, (p - eye).y,
// (p - eye).z) with the camera axes x = unitUp ^ z and y = z ^ x, where
// z = normalised (eye - target). Writes the upper 3 x 3 and elements 12 to
// 14 only: elements 3, 7, 11 and 15 keep what *result held, so pass a
// matrix holding the identity there. Reports eye equal to target, a unitUp
// that is not of unit length and a direction parallel to unitUp, then still
// computes. A null pointer is reported and nothing is written.
inline Matrix4* MatrixCreateLookAt(Matrix4* result, const Vector3* eye, const Vector3* target, const Vector3* unitUp)
{
  mq_error_if(result == nullptr, "mqExternalError: Invalid parameter; Expected result to be valid pointer.");
  const bool eyeValid = mqImplementation::IsValidPointer(eye, "eye", __FILE__, __LINE__);
  const bool targetValid = mqImplementation::IsValidPointer(target, "target", __FILE__, __LINE__);
  const bool unitUpValid = mqImplementation::IsValidPointer(unitUp, "unitUp", __FILE__, __LINE__);
  if (result == nullptr || !eyeValid || !targetValid || !unitUpValid) {
    return result;
  }

  Vector3 z;
  Vector3Subtract(&z, eye, target);
  Vector3Normalize(&z, &z);
  mq_error_if(*eye == *target, "mqExternalError: Invalid parameter; This would result in looking directly at eye position.");
  mq_error_if(std::fabs(Vector3Magnitude(unitUp) - 1.0f) > kTolerance,
      "mqExternalError: Invalid unitUp, this is not a unit length vector.");
  mq_error_if(std::fabs(Vector3DotProduct(&z, unitUp)) > 0.9999f,
      "mqExternalError: Invalid looking direction, parallel to unitUp.");

  Vector3 x;
  Vector3CrossProduct(&x, unitUp, &z);
  Vector3Normalize(&x, &x);
  Vector3 y;
  Vector3CrossProduct(&y, &z, &x);

  Matrix4& m = *result;
  const Vector3* axes[3] = {&x, &y, &z};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      m[4 * row + column] = (*axes[column])[row];
    }
  }
  for (int i = 0; i < 3; ++i) {
    m[12 + i] = -(eye->x * m[i] + eye->y * m[4 + i] + eye->z * m[8 + i]);
  }
  return result;
}

//-----------------------------------------------------------------------------
// [SECTION] Static forms on Matrix4
//-----------------------------------------------------------------------------

inline Matrix4 Matrix4::Translation(const Vector3& translation)
{
  Matrix4 result{NoInitialization()};
  MatrixCreateTranslation(&result, &translation);
  return result;
}

inline Matrix4 Matrix4::Translation(float x, float y, float z)
{
  Matrix4 result{NoInitialization()};
  MatrixCreateTranslation(&result, x, y, z);
  return result;
}

inline Matrix4 Matrix4::Scaling(float x, float y, float z)
{
  Matrix4 result{NoInitialization()};
  MatrixCreateScale(&result, x, y, z);
  return result;
}

inline Matrix4 Matrix4::RotationX(AngleType<float> angle)
{
  Matrix4 result{NoInitialization()};
  MatrixCreateRotationX(&result, angle);
  return result;
}

inline Matrix4 Matrix4::RotationY(AngleType<float> angle)
{
  Matrix4 result{NoInitialization()};
  MatrixCreateRotationY(&result, angle);
  return result;
}

inline Matrix4 Matrix4::RotationZ(AngleType<float> angle)
{
  Matrix4 result{NoInitialization()};
  MatrixCreateRotationZ(&result, angle);
  return result;
}

//-----------------------------------------------------------------------------
// [SECTION] Composition
//-----------------------------------------------------------------------------

// The new transform stands on the left, so it applies before matrix, in
// matrix's own frame: Translate moves along matrix's rotated and scaled
// axes, Scale scales along them and Rotate reads its axis in that frame.

// Rotation about axis by angle, then matrix.
inline Matrix4 Rotate(const Matrix4& matrix, const Vector3& axis, AngleType<float> angle)
{
  Matrix4 rotation{NoInitialization()};
  return *MatrixCreateRotationA(&rotation, &axis, angle) * matrix;
}

// Rotation about matrix's basis row axisIndex (0 to 2, as stored), then matrix.
inline Matrix4 Rotate(const std::size_t& axisIndex, const Matrix4& matrix, AngleType<float> angle)
{
  return Rotate(matrix, matrix.GetBasis(axisIndex), angle);
}

inline Matrix4 Scale(const Matrix4& matrix, float x, float y, float z)
{
  return Matrix4::Scaling(x, y, z) * matrix;
}

inline Matrix4 Scale(const Matrix4& matrix, const Vector3& scale)
{
  return Scale(matrix, scale.x, scale.y, scale.z);
}

inline Matrix4 Translate(const Matrix4& matrix, float x, float y, float z)
{
  return Matrix4::Translation(x, y, z) * matrix;
}

inline Matrix4 Translate(const Matrix4& matrix, const Vector3& translation)
{
  return Translate(matrix, translation.x, translation.y, translation.z);
}

}  // namespace Moonquill::Math

#endif

/*
 * Converts vectors and transforms between the framework's math types and the physics library's by
 * value, transforms through the sixteen-float array both read and write.
 */
#include "bullet_conversions.h"

// The matrix conversions hand float pointers where the library takes btScalar arrays, so the two
// must be the same size.
static_assert(sizeof(btScalar) == sizeof(float), "the game links the single-precision physics library");

btVector3 ToBulletVector(const Moonquill::Math::Vector3& vector)
{
  return btVector3(vector.x, vector.y, vector.z);
}

Moonquill::Math::Vector3 ToFrameworkVector(const btVector3& vector)
{
  return Moonquill::Math::Vector3(vector.x(), vector.y(), vector.z());
}

btTransform ToBulletTransform(const Moonquill::Math::Matrix4& matrix)
{
  btTransform transform;
  transform.setFromOpenGLMatrix(static_cast<const float*>(matrix));
  return transform;
}

Moonquill::Math::Matrix4 ToFrameworkMatrix(const btTransform& transform)
{
  Moonquill::Math::Matrix4 matrix;
  transform.getOpenGLMatrix(static_cast<float*>(matrix));
  return matrix;
}

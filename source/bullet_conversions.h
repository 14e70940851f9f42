#ifndef DUNEHOWLER_BULLET_CONVERSIONS_H
#define DUNEHOWLER_BULLET_CONVERSIONS_H

// Vectors and transforms between the framework's math and the physics
// library's, by value. Both keep a transform's translation in elements 12
// to 14 with rows as the basis, so the sixteen floats copy straight across.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <btBulletDynamicsCommon.h>

btVector3 ToBulletVector(const Moonquill::Math::Vector3& vector);
Moonquill::Math::Vector3 ToFrameworkVector(const btVector3& vector);

// A rigid transform only: a scale in the matrix does not survive.
btTransform ToBulletTransform(const Moonquill::Math::Matrix4& matrix);
Moonquill::Math::Matrix4 ToFrameworkMatrix(const btTransform& transform);

#endif

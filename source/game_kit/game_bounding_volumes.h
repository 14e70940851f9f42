#ifndef GAME_KIT_GAME_BOUNDING_VOLUMES_H
#define GAME_KIT_GAME_BOUNDING_VOLUMES_H

// The collision shape of the kit's entities: an axis-aligned box or a
// sphere, placed by its centre. Both kinds share one record: a sphere keeps
// (radius, -1, -1) as its size, a box its full extents. Tests never rotate
// or scale a volume. Every test is exact: touching boxes overlap, touching
// spheres do not, and a point on a surface is outside.

#include "moonquill/core/error.h"
#include "moonquill/math/mq_vector.h"

#include <algorithm>
#include <cmath>

namespace GameKit {

using Moonquill::Math::Vector3;

// Boxes by centre and half extents; boxes that share a face overlap.
inline bool BoxOverlapsBox(const Vector3& centreA, const Vector3& halfA, const Vector3& centreB,
    const Vector3& halfB)
{
  for (int axis = 0; axis < 3; ++axis) {
    if (centreB[axis] - halfB[axis] > centreA[axis] + halfA[axis] ||
        centreA[axis] - halfA[axis] > centreB[axis] + halfB[axis]) {
      return false;
    }
  }
  return true;
}

// The sphere reaches the box's closest point to its centre; touching counts.
inline bool BoxOverlapsSphere(const Vector3& boxCentre, const Vector3& boxHalf, const Vector3& sphereCentre,
    float radius)
{
  float squaredDistance = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float outside = std::max(std::fabs(sphereCentre[axis] - boxCentre[axis]) - boxHalf[axis], 0.0f);
    squaredDistance += outside * outside;
  }
  return squaredDistance <= radius * radius;
}

// Spheres that only touch do not overlap.
inline bool SphereOverlapsSphere(const Vector3& centreA, float radiusA, const Vector3& centreB, float radiusB)
{
  const Vector3 between = centreB - centreA;
  const float reach = radiusA + radiusB;
  return reach * reach > between * between;
}

class BoundingVolume
{
public:
  // A sphere; a radius of 0 or less is reported and kept.
  explicit BoundingVolume(float radius) :
    mSize(radius, -1.0f, -1.0f)
  {
    mq_error_if(radius <= 0.0f, "mqExternalError: Expected parameter radius(%.3f) to be greater than 0.0",
        static_cast<double>(radius));
  }

  // A box of full extents; each extent of 0 or less is reported and kept.
  BoundingVolume(float width, float height, float depth) :
    mSize(width, height, depth)
  {
    mq_error_if(width <= 0.0f, "mqExternalError: Expected parameter width(%.3f) to be greater than 0.0",
        static_cast<double>(width));
    mq_error_if(height <= 0.0f, "mqExternalError: Expected parameter height(%.3f) to be greater than 0.0",
        static_cast<double>(height));
    mq_error_if(depth <= 0.0f, "mqExternalError: Expected parameter depth(%.3f) to be greater than 0.0",
        static_cast<double>(depth));
  }

  // The kind follows the size: a box whose height or depth was reported as
  // 0 or less counts as a sphere of its width.
  bool IsSphere() const { return mSize.y <= 0.0f || mSize.z < 0.0f; }
  bool IsBox() const { return mSize.y > 0.0f && mSize.z > 0.0f; }

  // The radius; on a box, reported, and the width is returned.
  float GetRadius() const
  {
    mq_error_if(!IsSphere(), "mqExternalError: This bounding volume is not a sphere.");
    return mSize.x;
  }

  const Vector3& GetSize() const { return mSize; }
  const Vector3& GetOffset() const { return mOffset; }
  void SetOffset(const Vector3& offset) { mOffset = offset; }

  // Anything that is not a sphere is tested as a box.
  bool Intersects(const BoundingVolume& other) const
  {
    if (IsSphere()) {
      return other.IsSphere() ? SphereOverlapsSphere(mOffset, mSize.x, other.mOffset, other.mSize.x)
                              : BoxOverlapsSphere(other.mOffset, other.HalfSize(), mOffset, mSize.x);
    }
    if (!IsBox()) {
      return false;
    }
    return other.IsSphere() ? BoxOverlapsSphere(mOffset, HalfSize(), other.mOffset, other.mSize.x)
                            : BoxOverlapsBox(mOffset, HalfSize(), other.mOffset, other.HalfSize());
  }

  // Strictly inside: a point on the surface is outside.
  bool Contains(const Vector3& point) const
  {
    if (IsSphere()) {
      const Vector3 fromCentre = point - mOffset;
      return mSize.x * mSize.x > fromCentre * fromCentre;
    }
    const Vector3 half = HalfSize();
    for (int axis = 0; axis < 3; ++axis) {
      if (!(mOffset[axis] - half[axis] < point[axis] && point[axis] < mOffset[axis] + half[axis])) {
        return false;
      }
    }
    return true;
  }

private:
  Vector3 HalfSize() const { return mSize * 0.5f; }

  Vector3 mSize;
  Vector3 mOffset;
};

}  // namespace GameKit

#endif

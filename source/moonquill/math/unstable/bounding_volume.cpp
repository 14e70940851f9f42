/*
 * Implements the circle-or-box collision shape, where the sign of mHeight serves as the kind flag,
 * so each query first branches on IsCircle. Intersects chooses among a circle-circle distance
 * test, CircleTouchesBox and per-axis interval overlap. ResolveCollision calls Intersects first,
 * and only on overlap computes a push with SeparateCircle, SeparateBoxes or PushCircleOutOfBox,
 * which it adds to the caller's position. The helpers work on centres and half sizes, so only the
 * orientation overload of Contains turns a box.
 */
#include "moonquill/math/unstable/bounding_volume.h"

#include "moonquill/core/error.h"
#include "moonquill/math/mq_math.h"

#include <cmath>
#include <cstdio>

namespace {

using Moonquill::Math::Vector2;

// Whether the circle (centre, radius) touches or overlaps the box centred
// at boxCentre with the given half sizes.
bool CircleTouchesBox(const Vector2& boxCentre, float halfWidth, float halfHeight, const Vector2& centre, float radius)
{
  // Folding the offset into the first quadrant lets one corner test stand for all four.
  const float dx = std::fabs(centre.x - boxCentre.x);
  const float dy = std::fabs(centre.y - boxCentre.y);
  if (dx > halfWidth + radius || dy > halfHeight + radius) {
    return false;
  }
  // The centre lies within the box's horizontal or vertical band and passed the expanded-box test,
  // so an edge is within reach. With half sizes 2, 2 and radius 1, dx 1.5 and dy 2.8 give true.
  if (dx <= halfWidth || dy <= halfHeight) {
    return true;
  }
  const float cornerX = dx - halfWidth;
  const float cornerY = dy - halfHeight;
  // The centre is past a corner, so the distance to that corner decides. With half sizes 2, 2 and
  // radius 1, dx = dy = 2.6 gives 0.72 ≤ 1 (true), while 2.9 gives 1.62 (false).
  return radius * radius >= cornerX * cornerX + cornerY * cornerY;
}

// +1 for a value at or above zero, -1 below: coincident centres push
// towards +x or +y.
float DirectionOf(float value)
{
  return (value < 0.0f) ? -1.0f : 1.0f;
}

// The shorter of two axis-aligned pushes; a tie moves along y.
Vector2 ShorterPush(float pushX, float pushY)
{
  if (std::fabs(pushY) > std::fabs(pushX)) {
    return Vector2(pushX, 0.0f);
  }
  return Vector2(0.0f, pushY);
}

// The translation that moves the circle (centre, radius) out of the box so
// that they only touch. A centre outside the box moves away from the box's
// nearest point; a centre inside (where no nearest direction exists) moves
// out through the nearest side.
Vector2 PushCircleOutOfBox(const Vector2& centre, float radius, const Vector2& boxCentre, float halfWidth, float halfHeight)
{
  using Moonquill::Math::Maximum;
  using Moonquill::Math::Minimum;
  // Clamping the centre to the box gives its nearest box point, which is the centre itself
  // whenever the centre is on or inside the box.
  const Vector2 nearest(Maximum(boxCentre.x - halfWidth, Minimum(centre.x, boxCentre.x + halfWidth)),
      Maximum(boxCentre.y - halfHeight, Minimum(centre.y, boxCentre.y + halfHeight)));
  const Vector2 direction = (centre - nearest).GetNormalized();
  if (direction != Vector2::Zero()) {
    // Places the centre radius beyond nearest. For box (0,0) with half sizes 1, 1 and a circle at
    // (1.5,0) of radius 1, nearest is (1,0) and the push is (0.5,0).
    return nearest + direction * radius - centre;
  }
  const Vector2 offset = centre - boxCentre;
  // Each push takes the centre past that side by the radius. For half sizes 2, 1, radius 0.5 and
  // offset (1.5,0.2), pushX is 1 and pushY is 1.3, so x is chosen.
  const float pushX = DirectionOf(offset.x) * (halfWidth + radius - std::fabs(offset.x));
  const float pushY = DirectionOf(offset.y) * (halfHeight + radius - std::fabs(offset.y));
  return ShorterPush(pushX, pushY);
}

}  // namespace

namespace Moonquill::Math::Unstable {

// The height of -1 marks a circle, because IsBox only accepts heights above 0.
BoundingVolume::BoundingVolume(float radius) :
    mWidth(radius),
    mHeight(-1.0f)
{
  mq_error_if(radius <= 0.0f, "mqExternalError: Expected parameter radius(%.3f) to be greater than 0.0", radius);
}

BoundingVolume::BoundingVolume(float width, float height) :
    mWidth(width),
    mHeight(height)
{
  mq_error_if(width <= 0.0f, "mqExternalError: Expected parameter width(%.3f) to be greater than 0.0", width);
  mq_error_if(height <= 0.0f, "mqExternalError: Expected parameter height(%.3f) to be greater than 0.0", height);
}

BoundingVolume::~BoundingVolume()
{
}

bool BoundingVolume::IsCircle() const
{
  return !IsBox();
}

bool BoundingVolume::IsBox() const
{
  return mHeight > 0.0f;
}

float BoundingVolume::GetRadius() const
{
  mq_error_if(!IsCircle(), "mqExternalError: This bounding volume is not a circle.");
  return mWidth;
}

float BoundingVolume::GetWidth() const
{
  mq_error_if(!IsBox(), "mqExternalError: This bounding volume is not a box.");
  return mWidth;
}

float BoundingVolume::GetHeight() const
{
  mq_error_if(!IsBox(), "mqExternalError: This bounding volume is not a box.");
  return mHeight;
}

float BoundingVolume::HalfWidth() const
{
  return mWidth / 2.0f;
}

float BoundingVolume::HalfHeight() const
{
  return mHeight / 2.0f;
}

bool BoundingVolume::Contains(const Vector2& volumePosition, const Vector2& point) const
{
  if (IsCircle()) {
    // Comparing squared lengths avoids a square root, and the strict test leaves points on the
    // circle outside.
    return mWidth * mWidth > (point - volumePosition).MagnitudeSquared();
  }
  return volumePosition.x - HalfWidth() < point.x && point.x < volumePosition.x + HalfWidth() &&
         volumePosition.y - HalfHeight() < point.y && point.y < volumePosition.y + HalfHeight();
}

bool BoundingVolume::Contains(const Vector2& volumePosition, float orientation, const Vector2& point) const
{
  if (IsCircle()) {
    return Contains(volumePosition, point);
  }
  // Rotates the offset by minus the orientation into the box's own axes, where the unrotated
  // half-size test applies.
  const float angle = DegreesToRadians(orientation);
  const Vector2 offset = point - volumePosition;
  const float localX = offset.x * std::cos(angle) + offset.y * std::sin(angle);
  const float localY = -offset.x * std::sin(angle) + offset.y * std::cos(angle);
  return std::fabs(localX) < HalfWidth() && std::fabs(localY) < HalfHeight();
}

bool BoundingVolume::Intersects(const Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const
{
  if (IsCircle() && other.IsCircle()) {
    const float reach = mWidth + other.mWidth;
    return reach * reach > (otherPosition - myPosition).MagnitudeSquared();
  }
  if (IsCircle()) {
    return CircleTouchesBox(otherPosition, other.HalfWidth(), other.HalfHeight(), myPosition, mWidth);
  }
  if (other.IsCircle()) {
    return CircleTouchesBox(myPosition, HalfWidth(), HalfHeight(), otherPosition, other.mWidth);
  }
  // The strict comparisons make boxes that share an edge count as intersecting.
  const bool apartOnX = otherPosition.x - other.HalfWidth() > myPosition.x + HalfWidth() ||
                        myPosition.x - HalfWidth() > otherPosition.x + other.HalfWidth();
  const bool apartOnY = otherPosition.y - other.HalfHeight() > myPosition.y + HalfHeight() ||
                        myPosition.y - HalfHeight() > otherPosition.y + other.HalfHeight();
  return !apartOnX && !apartOnY;
}

bool BoundingVolume::ResolveCollision(Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const
{
  if (!Intersects(myPosition, other, otherPosition)) {
    return false;
  }
  if (IsCircle()) {
    // SeparateCircle covers both a circle and a box as the other volume.
    myPosition += SeparateCircle(myPosition, other, otherPosition);
  }
  else if (other.IsCircle()) {
    // Moving the box by the opposite of the circle's way out separates them
    // by the same least distance.
    myPosition -= PushCircleOutOfBox(otherPosition, other.mWidth, myPosition, HalfWidth(), HalfHeight());
  }
  else {
    myPosition += SeparateBoxes(myPosition, other, otherPosition);
  }
  return true;
}

Vector2 BoundingVolume::SeparateBoxes(const Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const
{
  // left moves my right edge onto other's left edge, and right moves my left edge onto other's
  // right edge. For me at x 0 and other at 1.5, both with half width 1, left is -0.5 and right is
  // 3.5.
  const float left = (otherPosition.x - other.HalfWidth()) - (myPosition.x + HalfWidth());
  const float right = (otherPosition.x + other.HalfWidth()) - (myPosition.x - HalfWidth());
  const float up = (otherPosition.y - other.HalfHeight()) - (myPosition.y + HalfHeight());
  const float down = (otherPosition.y + other.HalfHeight()) - (myPosition.y - HalfHeight());
  // Takes the smaller shift on each axis, so the example gives -0.5. A tie keeps right or down.
  const float pushX = (right > std::fabs(left)) ? left : right;
  const float pushY = (down > std::fabs(up)) ? up : down;
  const Vector2 translation = ShorterPush(pushX, pushY);
  std::printf("mtd: %.2f, %.2f\n", translation.x, translation.y);
  return translation;
}

Vector2 BoundingVolume::SeparateCircle(const Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const
{
  if (other.IsBox()) {
    return PushCircleOutOfBox(myPosition, mWidth, otherPosition, other.HalfWidth(), other.HalfHeight());
  }
  const Vector2 offset = myPosition - otherPosition;
  // The push runs along the line from other's centre to mine.
  Vector2 direction = offset.GetNormalized();
  if (direction == Vector2::Zero()) {
    // Coincident centres have no such line, so they separate along +y.
    direction = Vector2(0.0f, 1.0f);
  }
  // Overlap is the sum of radii minus the distance. Radii 1 and 2 at distance 2.5 give a push of
  // 0.5.
  return direction * (mWidth + other.mWidth - offset.Magnitude());
}

}  // namespace Moonquill::Math::Unstable

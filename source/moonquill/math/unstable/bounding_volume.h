#ifndef MOONQUILL_MATH_UNSTABLE_BOUNDING_VOLUME_H
#define MOONQUILL_MATH_UNSTABLE_BOUNDING_VOLUME_H

// BoundingVolume: the framework's 2D collision shape, a circle or an
// axis-aligned box, held without a position. Every test takes the volume's
// centre from the caller, so one volume can be placed anywhere. Positions
// are Vector2 centres in the 2D layer's space (y downwards; nothing here
// depends on that).

#include "moonquill/math/mq_vector.h"

namespace Moonquill::Math::Unstable {

class BoundingVolume
{
public:
  // A circle. A radius at or below 0 is reported; the volume is built
  // anyway (a radius of 0 contains nothing).
  explicit BoundingVolume(float radius);

  // A box of full width and height. A side at or below 0 is reported; the
  // volume is built anyway, and a height at or below 0 makes it a circle.
  BoundingVolume(float width, float height);

  ~BoundingVolume();

  bool IsCircle() const;
  bool IsBox() const;

  // The circle's radius; reported for a box, whose width is returned.
  float GetRadius() const;

  // The box's sides; reported for a circle, whose stored values are returned.
  float GetWidth() const;
  float GetHeight() const;

  // Whether point lies strictly inside the volume placed at volumePosition.
  bool Contains(const Vector2& volumePosition, const Vector2& point) const;

  // As above with a box turned by orientation (degrees); a circle ignores it.
  bool Contains(const Vector2& volumePosition, float orientation, const Vector2& point) const;

  // Whether the two placed volumes overlap. Touching circles do not
  // intersect; touching boxes, and a circle touching a box, do.
  bool Intersects(const Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const;

  // When the two placed volumes intersect, moves myPosition along the axis
  // of least penetration until they only touch, and returns true; otherwise
  // leaves myPosition alone and returns false. A box pushed off a box writes
  // its translation as "mtd: x, y" to the standard output.
  bool ResolveCollision(Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const;

private:
  float HalfWidth() const;
  float HalfHeight() const;

  // The translation that moves this box at myPosition out of the box other.
  Vector2 SeparateBoxes(const Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const;

  // The translation that moves this circle at myPosition out of other.
  Vector2 SeparateCircle(const Vector2& myPosition, const BoundingVolume& other, const Vector2& otherPosition) const;

  float mWidth;   // the box's full width, or the circle's radius
  float mHeight;  // the box's full height; -1 for a circle
};

}  // namespace Moonquill::Math::Unstable

#endif

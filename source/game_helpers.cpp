/*
 * Holds a process-wide debug-drawing switch behind a getter and setter. It also builds entity
 * transforms from a forward direction, using a fixed y-up world.
 */
#include "game_helpers.h"

namespace {

// File-local and false until SetDebugDrawing is called; nothing synchronises access to it.
bool dhwDebugDrawing = false;

}  // namespace

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

bool IsDebugDrawing()
{
  return dhwDebugDrawing;
}

void SetDebugDrawing(bool debugDrawing)
{
  dhwDebugDrawing = debugDrawing;
}

Vector3 GetWorldUp()
{
  return Vector3(0.0f, 1.0f, 0.0f);
}

Matrix4 CreateTransformFromForward(const Vector3& forward, const Vector3& position)
{
  const Vector3 unitForward = forward.GetNormalized();
  Vector3 right = (GetWorldUp() ^ unitForward).GetNormalized();
  // Relies on up x forward being exactly zero for a forward parallel to up. A forward merely near
  // vertical takes the normalised path.
  if (right == Vector3::Zero()) {
    // Straight up or down: any horizontal right completes the basis.
    right = Vector3(1.0f, 0.0f, 0.0f);
  }
  Matrix4 transform;
  transform.SetBasis(0, right);
  // right and unitForward are orthogonal unit vectors, also in the fallback case, so their cross
  // product is already unit length.
  transform.SetBasis(1, unitForward ^ right);
  transform.SetBasis(2, unitForward);
  transform.SetPosition(position);
  return transform;
}

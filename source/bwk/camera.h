#ifndef BWK_CAMERA_H
#define BWK_CAMERA_H

// The look-at camera of the 3D pass: a position, a viewing direction and an
// up hint, turned into the renderer's view matrix by ApplyView. A new
// camera sits at the origin and looks down -z with y up. Main thread only.
//
// The view is right-handed: the camera looks down its own -z, x to the
// right, y up. A forward parallel to up has no side direction and gives a
// degenerate view; callers keep the two apart.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

namespace Brasswick {

class bwkCamera
{
public:
  bwkCamera();

  // Builds the view matrix from the position, the forward direction
  // (normalised here, stored unchanged) and up, keeps it and hands it to
  // the renderer.
  bwkCamera& ApplyView();

  // Stores up and position, then aims at target.
  void LookAt(const Moonquill::Math::Vector3& target, const Moonquill::Math::Vector3& position,
              const Moonquill::Math::Vector3& up);

  // Forward becomes the unit direction from the position to target; a
  // target at the position leaves forward zero.
  void LookAt(const Moonquill::Math::Vector3& target);

  // The view matrix of the last ApplyView.
  const Moonquill::Math::Matrix4& GetViewMatrix() const { return mView; }

  const Moonquill::Math::Vector3& GetPosition() const { return mPosition; }
  const Moonquill::Math::Vector3& GetForward() const { return mForward; }
  void SetPosition(const Moonquill::Math::Vector3& position) { mPosition = position; }

  // Stored as given, not normalised.
  void SetForward(const Moonquill::Math::Vector3& forward) { mForward = forward; }

private:
  Moonquill::Math::Matrix4 mView;
  Moonquill::Math::Vector3 mPosition;
  Moonquill::Math::Vector3 mForward;
  Moonquill::Math::Vector3 mUp;
};

}  // namespace Brasswick

#endif

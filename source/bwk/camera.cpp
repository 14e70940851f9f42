/*
 * Keeps a camera's position, forward direction and up hint, and turns them into a view matrix on
 * request. The matrix is kept for GetViewMatrix and also passed to the renderer.
 */
#include "bwk/camera.h"

#include "bwk/renderer.h"

#include "moonquill/graphics/renderer.h"

namespace Brasswick {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

bwkCamera::bwkCamera() : mForward(0.0f, 0.0f, -1.0f), mUp(0.0f, 1.0f, 0.0f) {}

bwkCamera& bwkCamera::ApplyView()
{
  const Vector3 forward = mForward.GetNormalized();
  // Forward × up gives the side direction; up is then rebuilt from it, so the basis stays square
  // even when the stored up is not at right angles to forward.
  const Vector3 right = (forward ^ mUp).GetNormalized();
  const Vector3 up = right ^ forward;
  const Vector3 backward = -forward;
  // The columns of the rotation are right, up and backward, so a point's
  // view coordinates are its dot products with them.
  Matrix4 rotation;
  rotation.SetBasis(0, right.x, up.x, backward.x);
  rotation.SetBasis(1, right.y, up.y, backward.y);
  rotation.SetBasis(2, right.z, up.z, backward.z);
  // The translation by the negated position and the rotation together form the view.
  mView = Matrix4::Translation(-mPosition) * rotation;
  Renderer::SetViewMatrix(mView);
  // GL errors are checked right after the matrix reaches the renderer, and any report names this
  // method.
  mqImplementation::Renderer::CheckGLError(__FILE__, __LINE__, "bwkCamera::ApplyView()");
  mqImplementation::Renderer::ClearGLErrors("bwkCamera");
  return *this;
}

void bwkCamera::LookAt(const Vector3& target, const Vector3& position, const Vector3& up)
{
  // Up and position must be stored first, because the one-argument LookAt measures from mPosition.
  mUp = up;
  mPosition = position;
  LookAt(target);
}

void bwkCamera::LookAt(const Vector3& target)
{
  mForward = target - mPosition;
  mForward.Normalize();
}

}  // namespace Brasswick

/*
 * Holds each camera's position, rotation and timed random shake, plus one process-wide slot naming
 * the active camera. The slot lives in a function-local CameraRegistry that falls back to its own
 * default camera while empty and deletes a camera it owns when replaced or at exit. ShakeScreen
 * sets intensity and time left; each Update then draws a fresh offset until the time goes
 * negative.
 */
#include "moonquill/graphics/camera.h"

#include "moonquill/core/error.h"
#include "moonquill/math/random.h"

namespace {

using Moonquill::Graphics::Camera;

// The active-camera slot. A static object, so an owned camera still active
// at exit is deleted with it.
class CameraRegistry
{
public:
  ~CameraRegistry() { Release(nullptr); }

  Camera& Active() { return mActive != nullptr ? *mActive : mDefault; }

  void Activate(Camera* camera, bool owned)
  {
    Release(camera);
    mActive = camera;
    // Ownership is recorded only for a non-null camera; the reference overload always passes
    // false.
    mOwned = owned && camera != nullptr;
  }

private:
  // Deletes the owned active camera unless it is the one about to become
  // active again: deleting that one would leave the slot dangling.
  void Release(const Camera* next)
  {
    // Activating the owned camera again passes it as next, so it survives while the flags are
    // reset and then restored by Activate.
    if (mOwned && mActive != nullptr && mActive != next) {
      delete mActive;
    }
    mActive = nullptr;
    mOwned = false;
  }

  Camera mDefault;
  Camera* mActive = nullptr;
  bool mOwned = false;
};

CameraRegistry& Registry()
{
  // Built on the first call, so the default camera is constructed then and destroyed with the
  // registry at exit.
  static CameraRegistry registry;
  return registry;
}

struct ShakeSetting
{
  float intensity;
  float defaultDuration;
};

}  // namespace

namespace Moonquill::Graphics {

// A negative time left means no shake is running, so Update keeps the offset at zero.
Camera::Camera() : mRotation(0.0f), mShakeIntensity(0.0f), mShakeTimeLeft(-1.0f) {}

Camera::~Camera() = default;

Math::Vector2 Camera::GetPositionWithShake() const
{
  return Math::Vector2(mPosition.x + mShakeOffset.x, mPosition.y + mShakeOffset.y);
}

void Camera::ShakeScreen(const IntensityLevel& level, float duration)
{
  ShakeSetting setting{};
  switch (level) {
    case IntensityLevel::None:
      mShakeIntensity = 0.0f;
      mShakeTimeLeft = -1.0f;
      return;
    case IntensityLevel::Low: setting = {2.0f, 0.2f}; break;
    case IntensityLevel::Medium: setting = {4.0f, 0.3f}; break;
    case IntensityLevel::High: setting = {8.0f, 0.4f}; break;
    default:
      Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Unhandled case fo IntensityLevel");
      return;
  }
  mShakeIntensity = setting.intensity;
  // Medium with duration 0 gives intensity 4 for 0.3 s; with 1.5 it runs 1.5 s.
  mShakeTimeLeft = duration > 0.0f ? duration : setting.defaultDuration;
}

void Camera::Update(float deltaTime)
{
  if (mShakeTimeLeft < 0.0f) {
    mShakeOffset = Math::Vector2(0.0f, 0.0f);
    return;
  }
  mShakeTimeLeft -= deltaTime;
  mShakeOffset.y = Math::RandomFloat(-mShakeIntensity, mShakeIntensity);
  mShakeOffset.x = Math::RandomFloat(-mShakeIntensity, mShakeIntensity);
}

Camera& GetActiveCamera()
{
  return Registry().Active();
}

void SetActiveCamera(Camera& camera)
{
  Registry().Activate(&camera, false);
}

void SetActiveCamera(Camera* camera)
{
  Registry().Activate(camera, true);
}

}  // namespace Moonquill::Graphics

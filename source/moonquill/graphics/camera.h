#ifndef MOONQUILL_GRAPHICS_CAMERA_H
#define MOONQUILL_GRAPHICS_CAMERA_H

// The 2D camera: a position that every drawn graphic offsets itself against
// (scaled by the graphic's camera factor), a rotation the scene applies
// about the screen centre, and a short random screen shake. One camera is
// active at a time; while none is set, a default camera that lives for the
// whole run stands in. Main thread only.

#include "moonquill/math/mq_vector.h"

#include <cstdint>

namespace Moonquill::Graphics {

// How hard ShakeScreen shakes: the half-range of the random offset in
// pixels (None 0, Low 2, Medium 4, High 8) and its default duration in
// seconds (Low 0.2, Medium 0.3, High 0.4). None stops a shake.
enum class IntensityLevel : std::uint8_t
{
  None = 0,
  Low = 1,
  Medium = 2,
  High = 3,
};

class Camera
{
public:
  Camera();
  virtual ~Camera();

  // The position without the shake.
  const Math::Vector2& GetPosition() const { return mPosition; }

  // Position plus the current shake offset: what graphics are drawn against.
  Math::Vector2 GetPositionWithShake() const;

  void SetPosition(const Math::Vector2& position) { mPosition = position; }

  // Degrees; the scene turns the whole drawing by minus this angle.
  float GetRotation() const { return mRotation; }
  void SetRotation(float degrees) { mRotation = degrees; }

  // Starts a shake of the level's intensity, replacing a running one. A
  // duration above 0 replaces the level's default. None stops at once; a
  // value outside the enumeration is reported and changes nothing.
  void ShakeScreen(const IntensityLevel& level, float duration);

  // Advances the shake by deltaTime seconds: while it runs, a fresh random
  // offset within the intensity on each axis from the framework's random
  // numbers (y drawn before x); the frame in which the time runs out still
  // shakes, the next one is back at (0, 0).
  void Update(float deltaTime);

private:
  Math::Vector2 mPosition;
  Math::Vector2 mShakeOffset;
  float mRotation;
  float mShakeIntensity;
  float mShakeTimeLeft;
};

// The active camera, or the default camera while none is active.
Camera& GetActiveCamera();

// Makes camera active without taking it over: the caller keeps it alive
// while it is active. An owned camera that was active is deleted.
void SetActiveCamera(Camera& camera);

// Makes camera active and takes it over: it is deleted when another camera
// replaces it (or at exit). Null clears the slot, so the default camera
// stands in. The camera that becomes active is never deleted, even when it
// was the owned one already.
void SetActiveCamera(Camera* camera);

}  // namespace Moonquill::Graphics

#endif

/*
 * Per-frame free-fly camera control. UpdateFreeCamera reads the camera's position and forward,
 * moves it with W/S/A/D and turns it with I/K/J/L. It resets the view with R and, while the look
 * key is held, turns it with the mouse, then writes both back. Mouse look relies on the cursor
 * being returned to the screen centre each frame, so each frame's offset from the centre is that
 * frame's movement.
 */
#include "free_camera.h"

#include "moonquill/application/input.h"
#include "moonquill/graphics/screen.h"
#include "moonquill/math/mq_matrix_builders.h"

using Moonquill::Application::Key;
using Moonquill::Math::Degrees;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;
namespace Input = Moonquill::Application::Input;

namespace {

constexpr float kTurnDegreesPerSecond = 180.0f;
constexpr float kMouseDegreesPerPixel = 0.45f;

// direction turned about axis by degrees, through the transposed rotation
// as the view's row vectors need, and normalised.
Vector3 Turn(const Vector3& direction, const Vector3& axis, float degrees)
{
  Matrix4 rotation;
  Moonquill::Math::MatrixCreateRotationA(&rotation, &axis, Degrees(degrees));
  const Matrix4 transposed = rotation.GetTransposed();
  Vector3 turned;
  Moonquill::Math::Vector3TransformNormal(&turned, &direction, &transposed);
  return turned.GetNormalized();
}

Vector3 Cross(const Vector3& leftSide, const Vector3& rightSide)
{
  Vector3 result;
  Moonquill::Math::Vector3CrossProduct(&result, &leftSide, &rightSide);
  return result;
}

bool IsLookKeyDown()
{
  return Input::IsKeyDown(Moonquill::Application::MouseMiddle) || Input::IsKeyDown(Moonquill::Application::KeySpace);
}

bool IsLookKeyPressed()
{
  return Input::IsKeyPressed(Moonquill::Application::MouseMiddle) ||
      Input::IsKeyPressed(Moonquill::Application::KeySpace);
}

// The mouse's distance from the centre turns the view, then the cursor
// goes back to the centre for the next frame.
Vector3 LookWithMouse(const Vector3& direction)
{
  int x = 0;
  int y = 0;
  Input::GetMousePosition(x, y);
  const Vector2 center = Moonquill::Graphics::ScreenCenter();
  const Vector2 distance(static_cast<float>(x) - center.x, static_cast<float>(y) - center.y);
  Matrix4 quarterTurn;
  // left is direction turned a quarter turn about y, through the transposed matrix as in Turn; it
  // is the axis the vertical mouse motion pitches about.
  Moonquill::Math::MatrixCreateRotationY(&quarterTurn, Degrees(90.0f));
  const Matrix4 quarterTurnTransposed = quarterTurn.GetTransposed();
  Vector3 left;
  Moonquill::Math::Vector3TransformNormal(&left, &direction, &quarterTurnTransposed);
  Matrix4 yaw;
  // Horizontal offset becomes yaw, through the untransposed matrix. For example, 20 pixels right
  // gives 20 * 0.45 = 9 degrees.
  Moonquill::Math::MatrixCreateRotationY(&yaw, Degrees(distance.x * kMouseDegreesPerPixel));
  Vector3 yawed;
  Moonquill::Math::Vector3TransformNormal(&yawed, &direction, &yaw);
  // Vertical offset pitches the already yawed direction about left, which was taken from the
  // direction before the yaw.
  const Vector3 turned = Turn(yawed, left, distance.y * kMouseDegreesPerPixel);
  // The cursor is re-centred only when it moved, so a still mouse makes no SetMousePosition call.
  if (distance.x != 0.0f || distance.y != 0.0f) {
    Input::SetMousePosition(static_cast<int>(center.x), static_cast<int>(center.y));
  }
  return turned;
}

}  // namespace

void CenterMouseCursor()
{
  const Vector2 center = Moonquill::Graphics::ScreenCenter();
  Input::SetMousePosition(static_cast<int>(center.x), static_cast<int>(center.y));
}

void UpdateFreeCamera(Brasswick::bwkCamera& camera, float deltaTime, float speed, bool alwaysLook)
{
  // Both are per-frame amounts. For example, deltaTime 0.016 and speed 10 give 0.16 m, and the
  // turn is 0.016 * 180 = 2.88 degrees.
  const float step = deltaTime * speed;
  const float turn = deltaTime * kTurnDegreesPerSecond;
  Vector3 position = camera.GetPosition();
  Vector3 direction = camera.GetForward().GetNormalized();
  const Vector3 up(0, 1, 0);
  // side is taken once from the direction at the start of the frame, so A and D move relative to
  // that direction even if a turn below changes it.
  const Vector3 side = Cross(direction, up);
  const auto held = [](Key key) { return Input::IsKeyDown(key); };
  if (held(Moonquill::Application::KeyW)) {
    position += direction * step;
  }
  if (held(Moonquill::Application::KeyS)) {
    position -= direction * step;
  }
  if (held(Moonquill::Application::KeyA)) {
    position -= side * step;
  }
  if (held(Moonquill::Application::KeyD)) {
    position += side * step;
  }
  if (held(Moonquill::Application::KeyI)) {
    // Pitch recomputes the axis from the current direction, since J or L checks below may not have
    // run yet but earlier turns this frame may have. Opposite keys held together cancel.
    direction = Turn(direction, Cross(direction, up), turn);
  }
  if (held(Moonquill::Application::KeyK)) {
    direction = Turn(direction, Cross(direction, up), -turn);
  }
  if (held(Moonquill::Application::KeyJ)) {
    direction = Turn(direction, up, turn);
  }
  if (held(Moonquill::Application::KeyL)) {
    direction = Turn(direction, up, -turn);
  }
  if (held(Moonquill::Application::KeyR)) {
    // R overrides any key turns made this frame, but the mouse look below still applies on top of
    // it.
    direction = Vector3(0, 0, 1);
  }
  if (IsLookKeyDown() || alwaysLook) {
    // In the frame the look key goes down, the cursor is only centred, so its old position does
    // not become a sudden jump of the view.
    if (IsLookKeyPressed()) {
      CenterMouseCursor();
    }
    else {
      direction = LookWithMouse(direction);
    }
  }
  // Direction and position are written back every call, even when no key changed them.
  camera.SetForward(direction);
  camera.SetPosition(position);
}

/*
 * Implements the base drawable. Render wraps a subclass's OnRender between ApplyTransform and
 * PopTransform, and Update forwards to OnUpdate only while the graphic is active. The base pixel
 * box is 0 x 0, so on the base class every anchor gives just the offset.
 */
#include "moonquill/graphics/graphic.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/camera.h"
#include "moonquill/graphics/renderer.h"

namespace {

using Moonquill::Graphics::AnchorLocation;
using Moonquill::Math::Vector2;

// The anchor's point of a w x h box, y down.
Vector2 AnchorPoint(const AnchorLocation& anchor, float w, float h)
{
  // Y grows downward, so the bottom edge is at h. For example, BottomCenter on a 32 x 16 box gives
  // (16, 16).
  switch (anchor) {
    case AnchorLocation::Center: return Vector2(w / 2.0f, h / 2.0f);
    case AnchorLocation::TopCenter: return Vector2(w / 2.0f, 0.0f);
    case AnchorLocation::TopRight: return Vector2(w, 0.0f);
    case AnchorLocation::CenterLeft: return Vector2(0.0f, h / 2.0f);
    case AnchorLocation::CenterRight: return Vector2(w, h / 2.0f);
    case AnchorLocation::BottomLeft: return Vector2(0.0f, h);
    case AnchorLocation::BottomCenter: return Vector2(w / 2.0f, h);
    case AnchorLocation::BottomRight: return Vector2(w, h);
    case AnchorLocation::TopLeft:
    default: return Vector2(0.0f, 0.0f);
  }
}

}  // namespace

namespace Moonquill::Graphics {

Graphic::Graphic() :
  mCameraFactor(1.0f, 1.0f),
  mScale(1.0f, 1.0f),
  mOrientation(0.0f),
  mDepth(0.0f),
  mActive(true),
  mVisible(true)
{
}

Graphic::~Graphic() = default;

void Graphic::SetColor(const Color& color)
{
  mColor = color;
}

PixelSpace Graphic::GetPixelWidth() const
{
  return 0;
}

PixelSpace Graphic::GetPixelHeight() const
{
  return 0;
}

void Graphic::Render()
{
  // Returns before the push, so there is nothing to pop.
  if (!mVisible) {
    return;
  }
  ApplyTransform();
  OnRender();
  PopTransform();
}

void Graphic::Update(float deltaTime)
{
  if (mActive) {
    OnUpdate(deltaTime);
  }
}

void Graphic::SetOrigin(const AnchorLocation& anchor, const Math::Vector2& offset)
{
  // The size is read once, through the virtual pixel size. For example, Center with offset (2, 0)
  // on a 32 x 16 box gives an origin of (18, 8).
  const Vector2 point = AnchorPoint(anchor, GetWidth(), GetHeight());
  mOrigin = Vector2(point.x + offset.x, point.y + offset.y);
}

void Graphic::SetScale(float scale)
{
  SetScale(scale, scale);
}

void Graphic::SetScale(float scaleX, float scaleY)
{
  mq_error_if(scaleX < 0.0f || scaleY < 0.0f,
              "mqExternalError: Cannot set negative scales, perhaps use SetFlipped on the Sprite?");
  mScale = Vector2(scaleX, scaleY);
}

float Graphic::GetWidth() const
{
  return static_cast<float>(GetPixelWidth());
}

float Graphic::GetHeight() const
{
  return static_cast<float>(GetPixelHeight());
}

void Graphic::OnUpdate(float /*deltaTime*/) {}

void Graphic::ApplyTransform()
{
  using namespace mqImplementation::Renderer;
  // Each call applies to points ahead of the earlier calls. A point is scaled first, then shifted
  // by -origin * scale, rotated, and finally moved to the position minus camera * cameraFactor.
  // For example, with origin (16, 8) and scale 2, the origin point becomes (0, 0) before rotation.
  PushMatrix();
  const Vector2 camera = GetActiveCamera().GetPositionWithShake();
  Translate(mPosition.x - camera.x * mCameraFactor.x, mPosition.y - camera.y * mCameraFactor.y, mDepth);
  Rotate(mOrientation, 0.0f, 0.0f, 1.0f);
  Translate(-mOrigin.x * mScale.x, -mOrigin.y * mScale.y, 0.0f);
  Scale(mScale.x, mScale.y, 1.0f);
}

void Graphic::PopTransform()
{
  mqImplementation::Renderer::PopMatrix();
}

}  // namespace Moonquill::Graphics

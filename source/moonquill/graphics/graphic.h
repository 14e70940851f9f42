#ifndef MOONQUILL_GRAPHICS_GRAPHIC_H
#define MOONQUILL_GRAPHICS_GRAPHIC_H

// The base of everything drawn in the 2D layer. A graphic holds a 2D
// transform, a depth, a colour and its active and visible switches, and
// draws itself by pushing its transform onto the renderer's matrix stack,
// calling its subclass's OnRender and popping again. Main thread only.
//
// A local point p of the graphic lands on the screen at
//   rotate(p * scale - origin * scale) + position - camera * cameraFactor
// with the depth as z: the origin point lands on the position, and rotation
// and scaling happen about it. Positions are pixels, x right and y down.

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/pixel_space.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>

namespace Moonquill::Graphics {

// Points of a graphic's pixel box that SetOrigin can anchor on. Any other
// value counts as TopLeft.
enum class AnchorLocation : std::uint8_t
{
  Center = 0,
  TopLeft = 1,
  TopCenter = 2,
  TopRight = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

class Graphic
{
public:
  Graphic();
  Graphic(const Graphic& other) = default;
  Graphic& operator=(const Graphic& other) = default;
  virtual ~Graphic();

  // Copies the colour; subclasses also recolour what they hold.
  virtual void SetColor(const Color& color);

  // The size of the graphic's own pixel box (0 by default); the anchors of
  // SetOrigin use it.
  virtual PixelSpace GetPixelWidth() const;
  virtual PixelSpace GetPixelHeight() const;

  // When visible: ApplyTransform, OnRender, PopTransform. Nothing at all
  // (no matrix pushed) when invisible.
  void Render();

  // When active: OnUpdate.
  void Update(float deltaTime);

  const Math::Vector2& GetPosition() const { return mPosition; }
  void SetPosition(const Math::Vector2& position) { mPosition = position; }
  void SetPosition(float x, float y) { mPosition = Math::Vector2(x, y); }

  const Math::Vector2& GetOrigin() const { return mOrigin; }
  void SetOrigin(const Math::Vector2& origin) { mOrigin = origin; }

  // origin = the anchor's point of the current pixel box + offset; later
  // size changes do not move it.
  void SetOrigin(const AnchorLocation& anchor, const Math::Vector2& offset);

  // A negative scale is reported (mirror with the sprite's flip instead),
  // then stored all the same.
  void SetScale(float scale);
  void SetScale(float scaleX, float scaleY);
  const Math::Vector2& GetScale() const { return mScale; }

  // Degrees; positive turns clockwise on the screen.
  float GetOrientation() const { return mOrientation; }
  void SetOrientation(float degrees) { mOrientation = degrees; }

  // z of the drawn graphic and its sort key in a GraphicList (lower first).
  // Changing it does not move the graphic within a list it is already in.
  float GetDepth() const { return mDepth; }
  void SetDepth(float depth) { mDepth = depth; }

  // How much of the active camera's position is subtracted when drawing:
  // (0, 0) pins the graphic to the screen, (0.5, 0.5) gives parallax.
  void SetCameraFactor(float factor) { mCameraFactor = Math::Vector2(factor, factor); }
  void SetCameraFactor(float x, float y) { mCameraFactor = Math::Vector2(x, y); }
  const Math::Vector2& GetCameraFactor() const { return mCameraFactor; }

  bool IsActive() const { return mActive; }
  void SetActive(bool active) { mActive = active; }

  bool IsVisible() const { return mVisible; }
  void SetVisible(bool visible) { mVisible = visible; }

  const Color& GetColor() const { return mColor; }

  // GetPixelWidth / GetPixelHeight as floats.
  float GetWidth() const;
  float GetHeight() const;

  // Updates the graphic; Update calls it while the graphic is active.
  virtual void OnUpdate(float deltaTime);

  // Draws the graphic in its local space; Render has applied the transform.
  virtual void OnRender() = 0;

  // Pushes the model matrix and applies the transform above to it.
  virtual void ApplyTransform();

  // Pops what ApplyTransform pushed.
  virtual void PopTransform();

private:
  Math::Vector2 mPosition;
  Math::Vector2 mCameraFactor;
  Math::Vector2 mOrigin;
  Math::Vector2 mScale;
  float mOrientation;
  float mDepth;
  bool mActive;
  bool mVisible;
  Color mColor;
};

}  // namespace Moonquill::Graphics

#endif

/*
 * Keeps the window's client size in two file-local values that only
 * mqImplementation::SetScreenSize writes. The getters read them, and the centre and aspect ratio
 * are worked out on each call, so they follow every resize at once.
 */
#include "moonquill/graphics/screen.h"

namespace {

Moonquill::Graphics::PixelSpace mqiScreenWidth = 1280;
Moonquill::Graphics::PixelSpace mqiScreenHeight = 720;

}  // namespace

namespace Moonquill::Graphics {

PixelSpace ScreenWidth()
{
  return mqiScreenWidth;
}

PixelSpace ScreenHeight()
{
  return mqiScreenHeight;
}

Moonquill::Math::Vector2 ScreenCenter()
{
  // An odd size puts the centre on a half pixel: a width of 1279 gives x 639.5.
  return Moonquill::Math::Vector2(static_cast<float>(mqiScreenWidth) / 2.0f, static_cast<float>(mqiScreenHeight) / 2.0f);
}

float ScreenAspectRatio()
{
  return static_cast<float>(mqiScreenWidth) / static_cast<float>(mqiScreenHeight);
}

}  // namespace Moonquill::Graphics

namespace mqImplementation {

void SetScreenSize(Moonquill::Graphics::PixelSpace width, Moonquill::Graphics::PixelSpace height)
{
  mqiScreenWidth = width;
  mqiScreenHeight = height;
}

}  // namespace mqImplementation

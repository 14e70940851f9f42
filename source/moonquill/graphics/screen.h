#ifndef MOONQUILL_GRAPHICS_SCREEN_H
#define MOONQUILL_GRAPHICS_SCREEN_H

// The client size of the application window in pixels, as every 2D layout
// reads it. Until the window code sets it, it holds the default window size
// of 1280 x 720. Main thread only.

#include "moonquill/graphics/pixel_space.h"
#include "moonquill/math/mq_vector.h"

namespace Moonquill::Graphics {

// Client width of the window in pixels.
PixelSpace ScreenWidth();

// Client height of the window in pixels.
PixelSpace ScreenHeight();

// (width / 2, height / 2) as floats.
Moonquill::Math::Vector2 ScreenCenter();

// Width divided by height; infinite or NaN while the height is 0.
float ScreenAspectRatio();

}  // namespace Moonquill::Graphics

namespace mqImplementation {

// Written by the window code whenever it applies a window size.
void SetScreenSize(Moonquill::Graphics::PixelSpace width, Moonquill::Graphics::PixelSpace height);

}  // namespace mqImplementation

#endif

// The moon and quill, drawn from a few shapes with 4 x 4 supersampling so
// the edges are smooth.

#include "datagen/default_logo.h"

#include <algorithm>
#include <cmath>

namespace Datagen {

namespace {

// The colour of one sample point of the logo.
Rgba Sample(float x, float y)
{
  const Rgba disc = {0.08f, 0.12f, 0.32f, 1.0f};
  const Rgba ring = {0.55f, 0.65f, 0.95f, 1.0f};
  const Rgba moon = {0.98f, 0.93f, 0.70f, 1.0f};
  const Rgba quill = {0.95f, 0.97f, 1.0f, 1.0f};
  const Rgba nib = {0.85f, 0.55f, 0.20f, 1.0f};

  Rgba colour = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!InsideCircle(x, y, 128.0f, 128.0f, 124.0f)) {
    return colour;
  }
  colour = InsideCircle(x, y, 128.0f, 128.0f, 116.0f) ? disc : ring;

  // The crescent: a disc with an offset disc taken away.
  if (InsideCircle(x, y, 118.0f, 128.0f, 80.0f) && !InsideCircle(x, y, 150.0f, 110.0f, 70.0f)) {
    colour = Over(colour, moon);
  }

  // The quill: a feather vane tapering along a shaft, ending in a nib.
  const float ax = 196.0f, ay = 52.0f;  // feather tip
  const float bx = 84.0f, by = 196.0f;  // nib point
  const float length = std::hypot(bx - ax, by - ay);
  const float t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (length * length), 0.0f, 1.0f);
  const float distance = SegmentDistance(x, y, ax, ay, bx, by);
  if (t < 0.78f && distance < 14.0f * std::sin(t / 0.78f * 3.14159265f) + 1.5f) {
    colour = Over(colour, Rgba{quill.r, quill.g, quill.b, 0.92f});
  }
  if (t >= 0.78f && distance < 3.0f * (1.0f - t) / 0.22f + 0.5f) {
    colour = Over(colour, nib);
  }
  return colour;
}

}  // namespace

Image DrawDefaultLogo()
{
  return ToImage(DrawSupersampled(256, 256, 4, Sample));
}

}  // namespace Datagen

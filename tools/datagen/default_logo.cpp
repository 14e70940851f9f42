// The framework's logo shown by the default scene: a pale crescent moon with
// a quill across it on a deep blue disc, 256 x 256 RGBA, transparent outside
// the disc. Drawn from a few shapes with 4 x 4 supersampling so the edges
// are smooth.

#include "default_logo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Datagen {

namespace {

struct Rgba
{
  float r, g, b, a;
};

// Blends colour over base (straight alpha).
Rgba Over(const Rgba& base, const Rgba& colour)
{
  const float alpha = colour.a + base.a * (1.0f - colour.a);
  if (alpha <= 0.0f) {
    return {0.0f, 0.0f, 0.0f, 0.0f};
  }
  auto channel = [&](float top, float bottom) { return (top * colour.a + bottom * base.a * (1.0f - colour.a)) / alpha; };
  return {channel(colour.r, base.r), channel(colour.g, base.g), channel(colour.b, base.b), alpha};
}

bool InsideCircle(float x, float y, float centerX, float centerY, float radius)
{
  const float dx = x - centerX;
  const float dy = y - centerY;
  return dx * dx + dy * dy < radius * radius;
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
  const float abx = bx - ax;
  const float aby = by - ay;
  const float t = std::clamp(((x - ax) * abx + (y - ay) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
  const float dx = x - (ax + t * abx);
  const float dy = y - (ay + t * aby);
  return std::sqrt(dx * dx + dy * dy);
}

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

std::vector<unsigned char> DrawDefaultLogo()
{
  constexpr int kSize = 256;
  constexpr int kSamples = 4;
  std::vector<unsigned char> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Averaged premultiplied, then straightened again for the file.
      std::array<float, 4> sum = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba s = Sample(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
          sum[0] += s.r * s.a;
          sum[1] += s.g * s.a;
          sum[2] += s.b * s.a;
          sum[3] += s.a;
        }
      }
      const float alpha = sum[3] / (kSamples * kSamples);
      unsigned char* pixel = &pixels[(y * kSize + x) * 4];
      for (int channel = 0; channel < 3; ++channel) {
        const float straight = (sum[3] > 0.0f) ? sum[channel] / sum[3] : 0.0f;
        pixel[channel] = static_cast<unsigned char>(std::lround(straight * 255.0f));
      }
      pixel[3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
    }
  }
  return pixels;
}

}  // namespace Datagen

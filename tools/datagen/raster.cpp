/*
 * Software rasterising for the generated images. DrawSupersampled builds a Canvas by sampling a
 * shape function several times per pixel, PaintCoverage then lays coloured masks over it with
 * Over, and ToImage turns the float canvas into 8-bit RGBA bytes. Canvas colours stay straight
 * alpha; only the supersampling sum is premultiplied. InsideCircle and SegmentDistance are plain
 * geometric tests for writing shape functions.
 */
#include "datagen/raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Datagen {

// Straight-alpha "over": the result alpha is a_top + a_base(1 - a_top), and each channel is the
// alpha-weighted mix divided by that alpha. Half-transparent red over opaque blue gives alpha 1
// with r = 0.5 and b = 0.5.
Rgba Over(const Rgba& base, const Rgba& colour)
{
  const float alpha = colour.a + base.a * (1.0f - colour.a);
  // Both inputs fully transparent: return transparent black instead of dividing by zero.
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
  // The test is strict, so points exactly on the rim count as outside.
  return dx * dx + dy * dy < radius * radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
  const float abx = bx - ax;
  const float aby = by - ay;
  // t projects the point onto the line through a and b; clamping it to 0..1 makes points past
  // either end measure to that end point.
  const float t = std::clamp(((x - ax) * abx + (y - ay) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
  const float dx = x - (ax + t * abx);
  const float dy = y - (ay + t * aby);
  return std::sqrt(dx * dx + dy * dy);
}

Canvas DrawSupersampled(int width, int height, int samples, const std::function<Rgba(float x, float y)>& sample)
{
  Canvas canvas{width, height, std::vector<Rgba>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::array<float, 4> sum = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Sample points sit at the centres of a samples x samples grid; with 4 the offsets are
          // 0.125, 0.375, 0.625 and 0.875.
          const Rgba s = sample(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples);
          // Summing premultiplied means transparent samples add no colour.
          sum[0] += s.r * s.a;
          sum[1] += s.g * s.a;
          sum[2] += s.b * s.a;
          sum[3] += s.a;
        }
      }
      // Straight again: a covered pixel's colour is its samples' colour, not
      // darkened by the uncovered ones.
      auto straight = [&](int channel) { return (sum[3] > 0.0f) ? sum[channel] / sum[3] : 0.0f; };
      // Alpha is the mean coverage over all samples: 4 of 16 samples opaque red gives r = 1, a =
      // 0.25.
      canvas.pixels[std::size_t(y) * width + x] = {straight(0), straight(1), straight(2), sum[3] / (samples * samples)};
    }
  }
  return canvas;
}

void PaintCoverage(Canvas& canvas, const Coverage& mask, int left, int top,
                   const std::function<Rgba(int x, int y)>& colour)
{
  // The bounds keep only the part of the mask that overlaps the canvas, so negative or oversized
  // offsets visit nothing outside it.
  for (int y = std::max(top, 0); y < std::min(top + mask.height, canvas.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(left + mask.width, canvas.width); ++x) {
      const float covered = mask.At(x - left, y - top);
      if (covered <= 0.0f) {
        continue;
      }
      Rgba paint = colour(x, y);
      // Coverage scales the paint's alpha, so partly covered edge pixels blend in.
      paint.a *= covered;
      Rgba& pixel = canvas.pixels[std::size_t(y) * canvas.width + x];
      pixel = Over(pixel, paint);
    }
  }
}

Image ToImage(const Canvas& canvas)
{
  Image image{canvas.width, canvas.height, std::vector<std::uint8_t>(canvas.pixels.size() * 4)};
  for (std::size_t index = 0; index < canvas.pixels.size(); ++index) {
    const Rgba& pixel = canvas.pixels[index];
    std::uint8_t* bytes = &image.rgba[index * 4];
    // Channels are expected in 0..1 and round to the nearest byte; 0.5 becomes 128.
    bytes[0] = std::uint8_t(std::lround(pixel.r * 255.0f));
    bytes[1] = std::uint8_t(std::lround(pixel.g * 255.0f));
    bytes[2] = std::uint8_t(std::lround(pixel.b * 255.0f));
    bytes[3] = std::uint8_t(std::lround(pixel.a * 255.0f));
  }
  return image;
}

}  // namespace Datagen

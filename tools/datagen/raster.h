#ifndef TOOLS_DATAGEN_RASTER_H
#define TOOLS_DATAGEN_RASTER_H

// What the generator's images are drawn with: straight-alpha colours, a
// canvas of them, drawing by supersampling a function of the position
// (smooth edges from plain shape tests), laying coverage masks over a
// canvas, and the conversion to RGBA bytes.

#include <cstdint>
#include <functional>
#include <vector>

namespace Datagen {

// Straight (not premultiplied) alpha, channels 0..1.
struct Rgba
{
  float r, g, b, a;
};

struct Canvas
{
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // rows from the top
};

// An image file's pixels: 4 bytes each (R, G, B, A, straight alpha), rows
// from the top.
struct Image
{
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// How much of each pixel a shape covers, 0..1, rows from the top; 0 outside.
struct Coverage
{
  int width = 0;
  int height = 0;
  std::vector<float> values;

  float At(int x, int y) const
  {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : values[std::size_t(y) * width + x];
  }
};

// colour blended over base.
Rgba Over(const Rgba& base, const Rgba& colour);

bool InsideCircle(float x, float y, float centerX, float centerY, float radius);

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);

// Each pixel the mean of samples x samples evenly spread sample points of
// sample(x, y) (pixel (0, 0) spans 0..1 in both), averaged premultiplied.
Canvas DrawSupersampled(int width, int height, int samples, const std::function<Rgba(float x, float y)>& sample);

// Lays colour(x, y) over the canvas where the mask covers it, the mask's
// top-left at (left, top).
void PaintCoverage(Canvas& canvas, const Coverage& mask, int left, int top,
                   const std::function<Rgba(int x, int y)>& colour);

// The canvas as bytes, each channel rounded from 0..255.
Image ToImage(const Canvas& canvas);

}  // namespace Datagen

#endif

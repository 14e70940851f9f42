#include "datagen/title_logo.h"

#include "datagen/lettering.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Datagen {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 256;
constexpr float kSunX = 512.0f;
constexpr float kSunY = 132.0f;
constexpr float kSunRadius = 112.0f;
constexpr int kOutline = 6;

Rgba Mix(const Rgba& from, const Rgba& to, float t)
{
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// The sun behind the title: yellow at the top to red at the bottom, cut by
// gaps that widen towards the horizon.
Rgba Sun(float x, float y)
{
  if (!InsideCircle(x, y, kSunX, kSunY, kSunRadius)) {
    return {0.0f, 0.0f, 0.0f, 0.0f};
  }
  const float below = y - kSunY;
  if (below > 0.0f && std::fmod(below, 20.0f) < 3.0f + below / 12.0f) {
    return {0.0f, 0.0f, 0.0f, 0.0f};
  }
  return Mix({1.0f, 0.86f, 0.43f, 1.0f}, {0.92f, 0.36f, 0.22f, 1.0f}, (y - (kSunY - kSunRadius)) / (2.0f * kSunRadius));
}

// Two dune ridges along the bottom, fading out towards the sides.
Rgba Dunes(float x, float y)
{
  const float fade = std::clamp((470.0f - std::fabs(x - kSunX)) / 120.0f, 0.0f, 1.0f);
  const float backRidge = 196.0f + 12.0f * std::sin(x / 70.0f) + 6.0f * std::sin(x / 23.0f + 1.0f);
  const float frontRidge = 222.0f + 10.0f * std::sin(x / 95.0f + 2.0f);
  if (y > frontRidge) {
    return {0.55f, 0.30f, 0.16f, fade};
  }
  if (y > backRidge) {
    return {0.78f, 0.48f, 0.25f, fade};
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}

Rgba Backdrop(float x, float y)
{
  return Over(Sun(x, y), Dunes(x, y));
}

// The first and last rows of the mask with anything on them.
std::pair<int, int> InkRows(const Coverage& mask)
{
  int first = mask.height;
  int last = 0;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.At(x, y) > 0.0f) {
        first = std::min(first, y);
        last = std::max(last, y);
      }
    }
  }
  return {first, last};
}

}  // namespace

Image DrawTitleLogo()
{
  const std::string title = "DUNEHOWLER";
  // The em size that makes the title 920 pixels wide.
  const float em = 100.0f * 920.0f / float(TextWidth(title, 100.0f));
  const Coverage letters = LetterText(title, em);
  const Coverage outline = Grow(letters, kOutline);
  const std::pair<int, int> ink = InkRows(letters);
  const int inkTop = ink.first;
  const int left = (kWidth - letters.width) / 2;
  const int top = int(kSunY) - (inkTop + ink.second) / 2;

  Canvas canvas = DrawSupersampled(kWidth, kHeight, 4, Backdrop);
  PaintCoverage(canvas, outline, left - kOutline + 7, top - kOutline + 9,
                [](int, int) { return Rgba{0.0f, 0.0f, 0.0f, 0.45f}; });
  PaintCoverage(canvas, outline, left - kOutline, top - kOutline,
                [](int, int) { return Rgba{0.22f, 0.11f, 0.05f, 1.0f}; });
  const float inkHeight = float(ink.second - inkTop);
  PaintCoverage(canvas, letters, left, top, [&](int, int y) {
    return Mix({1.0f, 0.90f, 0.62f, 1.0f}, {0.86f, 0.47f, 0.18f, 1.0f}, (y - top - inkTop) / inkHeight);
  });
  return ToImage(canvas);
}

}  // namespace Datagen

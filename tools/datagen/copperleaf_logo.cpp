#include "datagen/copperleaf_logo.h"

#include "datagen/angles.h"
#include "datagen/lettering.h"

#include <algorithm>
#include <cmath>

namespace Datagen {

namespace {

constexpr int kSize = 512;
constexpr float kRingX = 256.0f;
constexpr float kRingY = 218.0f;

// The leaf lies along the line from its base to its tip.
constexpr float kBaseX = 186.0f, kBaseY = 318.0f;
constexpr float kTipX = 330.0f, kTipY = 112.0f;

const Rgba kLightCopper = {0.88f, 0.55f, 0.32f, 1.0f};
const Rgba kDarkCopper = {0.68f, 0.36f, 0.19f, 1.0f};
const Rgba kVein = {0.42f, 0.20f, 0.09f, 1.0f};
const Rgba kRing = {0.80f, 0.48f, 0.26f, 1.0f};

// Where (x, y) lies in the leaf's frame: t along it (0 base, 1 tip) and the
// signed distance across it in pixels.
struct LeafPoint
{
  float t;
  float across;
};

LeafPoint ToLeaf(float x, float y)
{
  const float dx = kTipX - kBaseX;
  const float dy = kTipY - kBaseY;
  const float length = std::hypot(dx, dy);
  return {((x - kBaseX) * dx + (y - kBaseY) * dy) / (length * length), ((x - kBaseX) * dy - (y - kBaseY) * dx) / length};
}

// Half the leaf's width at t: round at the base, pointed at the tip.
float HalfWidth(float t)
{
  return (t <= 0.0f || t >= 1.0f) ? 0.0f : 78.0f * float(std::pow(std::sin(kPi * t), 0.9)) * (1.0f - 0.3f * t);
}

bool OnVein(const LeafPoint& point)
{
  if (std::fabs(point.across) < 2.6f * (1.0f - 0.6f * point.t)) {
    return true;  // the midrib
  }
  // Side veins leave the midrib every sixth of the leaf, slanting tipwards.
  for (int vein = 1; vein <= 5; ++vein) {
    const float start = vein / 6.0f - 0.08f;
    const float reach = std::fabs(point.across) / (HalfWidth(start) + 1.0f);
    const float veinT = start + 0.22f * reach;
    if (reach < 0.92f && std::fabs(point.t - veinT) * 240.0f < 1.8f) {
      return true;
    }
  }
  return false;
}

Rgba Sample(float x, float y)
{
  Rgba colour = {0.0f, 0.0f, 0.0f, 0.0f};
  const float ringDistance = std::hypot(x - kRingX, y - kRingY);
  if (std::fabs(ringDistance - 190.0f) < 4.5f) {
    colour = kRing;
  }
  const LeafPoint point = ToLeaf(x, y);
  const bool inStem = point.t > -0.24f && point.t <= 0.02f && std::fabs(point.across) < 4.0f + 8.0f * point.t;
  if (inStem) {
    colour = Over(colour, kVein);
  }
  if (std::fabs(point.across) < HalfWidth(point.t)) {
    colour = Over(colour, point.across < 0.0f ? kLightCopper : kDarkCopper);
    if (OnVein(point)) {
      colour = Over(colour, kVein);
    }
  }
  return colour;
}

}  // namespace

Image DrawCopperleafLogo()
{
  Canvas canvas = DrawSupersampled(kSize, kSize, 4, Sample);
  const std::string name = "COPPERLEAF";
  const float em = 100.0f * 400.0f / float(TextWidth(name, 100.0f));
  const Coverage letters = LetterText(name, em);
  PaintCoverage(canvas, letters, (kSize - letters.width) / 2, 418, [](int, int) { return kRing; });
  return ToImage(canvas);
}

}  // namespace Datagen

// The kit's boxes and spheres: overlap and containment with their exact
// boundaries, and the reports of sizes that make no volume.

#include "game_kit/game_bounding_volumes.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using GameKit::BoundingVolume;
using GameKit::Vector3;
using TestSupport::RecordingErrorHandler;

// Checks GameKit::BoundingVolume boxes and spheres. Intersects is tried at exact touching and
// just-apart distances, in both argument orders. BoxOverlapsSphere is compared with a
// closest-point computation on seeded random pairs. Contains is checked with points on the
// surface, which count as outside. Sizes of zero or less, and asking a box for its radius, must be
// reported. At copies a volume and sets its offset, and every placed volume here is built that
// way; boxes are given full width, height and depth, spheres a radius.
BoundingVolume At(BoundingVolume volume, const Vector3& offset)
{
  volume.SetOffset(offset);
  return volume;
}

struct IntersectCase
{
  const char* name;
  BoundingVolume a;
  BoundingVolume b;
  bool overlap;
};

TEST(GameBoundingVolumes, IntersectsAtTheExactBoundaries)
{
  const BoundingVolume cube(2.0f, 2.0f, 2.0f);
  const BoundingVolume unit(1.0f);
  const BoundingVolume small(0.1f);
  // Two unit spheres 2 apart only touch and do not count, while boxes touching at a face or a
  // corner do, and so does a unit sphere exactly 1 from a box face. For the 0.1 sphere near the
  // cube corner (1, 1, 1): at 1.05 on each axis the distance is about 0.087, within reach; at 1.08
  // it is about 0.139, beyond it; off an edge at 1.08 on two axes it is about 0.113, also beyond.
  const IntersectCase cases[] = {
      {"spheres touching", unit, At(unit, Vector3(2, 0, 0)), false},
      {"spheres just overlapping", unit, At(unit, Vector3(1.999f, 0, 0)), true},
      {"spheres apart", unit, At(unit, Vector3(0, 3, 0)), false},
      {"boxes touching faces", cube, At(cube, Vector3(2, 0, 0)), true},
      {"boxes touching corners", cube, At(cube, Vector3(2, 2, 2)), true},
      {"boxes apart on z only", cube, At(cube, Vector3(0.5f, 0.5f, 2.01f)), false},
      {"box and sphere touching a face", cube, At(unit, Vector3(0, 0, 2)), true},
      {"box and sphere apart from a face", cube, At(unit, Vector3(0, 2.01f, 0)), false},
      {"sphere off an edge, inside one slab", cube, At(small, Vector3(1.08f, 1.08f, 0.5f)), false},
      {"sphere off a corner", cube, At(small, Vector3(1.08f, 1.08f, 1.08f)), false},
      {"sphere reaching an edge", cube, At(small, Vector3(1.05f, 1.05f, 0.5f)), true},
      {"sphere reaching a corner", cube, At(small, Vector3(1.05f, 1.05f, 1.05f)), true},
      {"sphere centred inside the box", cube, At(small, Vector3(0.2f, -0.3f, 0.9f)), true},
  };
  for (const IntersectCase& c : cases) {
    EXPECT_EQ(c.a.Intersects(c.b), c.overlap) << c.name;
    EXPECT_EQ(c.b.Intersects(c.a), c.overlap) << c.name << ", other way round";
  }
}

// The distance from the sphere's centre to the box, walked per axis.
bool OracleOverlap(const Vector3& boxCentre, const Vector3& boxHalf, const Vector3& centre, float radius)
{
  // The sum and the clamp bounds are kept in double so the reference's own rounding stays far
  // below that of the floats it judges; touching counts as overlap, as for the box and sphere
  // above.
  double squared = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double low = static_cast<double>(boxCentre[axis]) - boxHalf[axis];
    const double high = static_cast<double>(boxCentre[axis]) + boxHalf[axis];
    const double closest = std::clamp(static_cast<double>(centre[axis]), low, high);
    squared += (centre[axis] - closest) * (centre[axis] - closest);
  }
  return squared <= static_cast<double>(radius) * radius;
}

TEST(GameBoundingVolumes, BoxAndSphereAgreeWithTheClosestPointOnRandomPairs)
{
  // A fixed seed makes every failing pair come back on a rerun, and the failure message prints
  // that pair in full.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> position(-3.0f, 3.0f);
  std::uniform_real_distribution<float> size(0.05f, 2.0f);
  int overlaps = 0;
  for (int pair = 0; pair < 10000; ++pair) {
    const Vector3 boxCentre(position(random), position(random), position(random));
    const Vector3 boxHalf(size(random), size(random), size(random));
    const Vector3 centre(position(random), position(random), position(random));
    const float radius = size(random);
    const bool expected = OracleOverlap(boxCentre, boxHalf, centre, radius);
    // ASSERT stops at the first disagreement instead of reporting up to 10000 of them.
    ASSERT_EQ(GameKit::BoxOverlapsSphere(boxCentre, boxHalf, centre, radius), expected)
        << "pair " << pair << ": box at (" << boxCentre.x << ", " << boxCentre.y << ", " << boxCentre.z
        << ") half (" << boxHalf.x << ", " << boxHalf.y << ", " << boxHalf.z << "), sphere at (" << centre.x
        << ", " << centre.y << ", " << centre.z << ") radius " << radius;
    overlaps += expected ? 1 : 0;
  }
  // Both answers must be well represented for the comparison to mean much.
  EXPECT_GT(overlaps, 1000);
  EXPECT_LT(overlaps, 9000);
}

struct ContainsCase
{
  const char* name;
  Vector3 point;
  bool inside;
};

// Both shapes leave out their surface. The box's half sizes are 2, 1 and 3, so a point at exactly
// 2, -1 or 3 on its axis is outside. The point (1.5, 1.5, 0) is about 2.12 from the centre, beyond
// radius 2, although it lies inside the box around the sphere.
TEST(GameBoundingVolumes, ContainsOnlyPointsStrictlyInside)
{
  const Vector3 centre(10, -20, 5);
  const BoundingVolume box = At(BoundingVolume(4.0f, 2.0f, 6.0f), centre);
  const BoundingVolume sphere = At(BoundingVolume(2.0f), centre);
  const ContainsCase boxCases[] = {
      {"box, centre", Vector3(0, 0, 0), true},
      {"box, near a corner", Vector3(1.9f, 0.9f, -2.9f), true},
      {"box, on the x face", Vector3(2, 0, 0), false},
      {"box, on the y face", Vector3(0, -1, 0), false},
      {"box, on the z face", Vector3(0, 0, 3), false},
      {"box, beyond the z face", Vector3(0, 0, 3.1f), false},
  };
  for (const ContainsCase& c : boxCases) {
    EXPECT_EQ(box.Contains(centre + c.point), c.inside) << c.name;
  }
  const ContainsCase sphereCases[] = {
      {"sphere, near the surface", Vector3(0, 1.99f, 0), true},
      {"sphere, on the surface", Vector3(0, 0, -2), false},
      {"sphere, inside the box around it only", Vector3(1.5f, 1.5f, 0), false},
  };
  for (const ContainsCase& c : sphereCases) {
    EXPECT_EQ(sphere.Contains(centre + c.point), c.inside) << c.name;
  }
}

TEST(GameBoundingVolumes, KindFollowsTheConstructor)
{
  const BoundingVolume sphere(1.5f);
  const BoundingVolume box(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(sphere.IsSphere());
  EXPECT_FALSE(sphere.IsBox());
  EXPECT_FLOAT_EQ(sphere.GetRadius(), 1.5f);
  EXPECT_TRUE(box.IsBox());
  EXPECT_FALSE(box.IsSphere());
}

TEST(GameBoundingVolumes, SizesOfZeroOrLessAreReportedAndKept)
{
  RecordingErrorHandler errors;
  const BoundingVolume sphere(0.0f);
  const BoundingVolume box(-1.0f, 2.0f, 0.0f);
  // Each size of zero or less gives one report naming its parameter; the height of 2 gives none.
  EXPECT_EQ(errors.Messages(),
      (std::vector<std::string>{"mqExternalError: Expected parameter radius(0.000) to be greater than 0.0",
          "mqExternalError: Expected parameter width(-1.000) to be greater than 0.0",
          "mqExternalError: Expected parameter depth(0.000) to be greater than 0.0"}))
      << errors.AllMessages();
  // The sizes are kept as given, and a sphere's size reads as (radius, -1, -1).
  EXPECT_EQ(sphere.GetSize(), Vector3(0.0f, -1.0f, -1.0f));
  EXPECT_EQ(box.GetSize(), Vector3(-1.0f, 2.0f, 0.0f));
}

TEST(GameBoundingVolumes, RadiusOfABoxIsReportedAndGivesTheWidth)
{
  RecordingErrorHandler errors;
  // A box asked for its radius is reported and gives its width, 3 here.
  EXPECT_FLOAT_EQ(BoundingVolume(3.0f, 2.0f, 1.0f).GetRadius(), 3.0f);
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"mqExternalError: This bounding volume is not a sphere."}))
      << errors.AllMessages();
}

}  // namespace

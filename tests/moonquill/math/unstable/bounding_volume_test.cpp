/*
 * Tests BoundingVolume, a shape that is a circle when built from one size and a box when built
 * from a width and a positive height, placed by a position passed to each query. It covers
 * Contains with and without a rotation in degrees, and Intersects in both argument orders with
 * touching rules that differ by shape pair. It also covers ResolveCollision, which moves the
 * caller's position out of overlap and returns whether it did, and the reports for bad sizes and
 * queries on the wrong kind. A seeded random test checks that every resolved pair is left at most
 * touching.
 */
#include "moonquill/math/unstable/bounding_volume.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Moonquill::Math::Vector2;
using Moonquill::Math::Unstable::BoundingVolume;
using TestSupport::RecordingErrorHandler;

::testing::AssertionResult IsAt(const Vector2& actual, const Vector2& expected)
{
  // Returning an AssertionResult lets a failure print both positions instead of a bare false.
  if (actual == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "at (" << actual.x << ", " << actual.y << "), expected (" << expected.x << ", "
                                       << expected.y << ")";
}

struct ContainsCase
{
  const char* name;
  BoundingVolume volume;
  Vector2 point;
  bool inside;
};

TEST(BoundingVolume, ContainsOnlyPointsStrictlyInside)
{
  // Boundary points count as outside. The box sizes are full width and height, so a 4 by 2 box
  // spans ±2 in x and ±1 in y around its position.
  const ContainsCase cases[] = {
      {"circle, near the rim", BoundingVolume(2.0f), Vector2(1.9f, 0), true},
      {"circle, on the rim", BoundingVolume(2.0f), Vector2(2, 0), false},
      {"box, near a corner", BoundingVolume(4.0f, 2.0f), Vector2(1.9f, 0.9f), true},
      {"box, on the right side", BoundingVolume(4.0f, 2.0f), Vector2(2, 0), false},
      {"box, on the bottom side", BoundingVolume(4.0f, 2.0f), Vector2(0, 1), false},
      {"box, off to the left", BoundingVolume(4.0f, 2.0f), Vector2(-2.5f, 0), false},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(c.volume.Contains(Vector2(0, 0), c.point), c.inside) << c.name;
    // The same cases shifted by (10, -20) show that containment depends only on the point's offset
    // from the position.
    EXPECT_EQ(c.volume.Contains(Vector2(10, -20), c.point + Vector2(10, -20)), c.inside) << c.name << ", moved";
  }
}

TEST(BoundingVolume, TurnedBoxContainsPointsInItsOwnFrame)
{
  const BoundingVolume box(4.0f, 2.0f);
  // Turned 90 degrees, the 4 by 2 box spans ±1 in x and ±2 in y, so (0, 1.9) is inside and (1.9,
  // 0) is not.
  EXPECT_TRUE(box.Contains(Vector2(0, 0), 90.0f, Vector2(0, 1.9f)));
  EXPECT_FALSE(box.Contains(Vector2(0, 0), 90.0f, Vector2(1.9f, 0)));
  EXPECT_TRUE(box.Contains(Vector2(0, 0), 0.0f, Vector2(1.9f, 0)));
  // A circle is unaffected by rotation: (0.5, 0.5) is about 0.71 from the centre, inside radius 1.
  EXPECT_TRUE(BoundingVolume(1.0f).Contains(Vector2(0, 0), 45.0f, Vector2(0.5f, 0.5f)));
}

struct IntersectCase
{
  const char* name;
  BoundingVolume mine;
  Vector2 myPosition;
  BoundingVolume other;
  Vector2 otherPosition;
  bool intersect;
};

// Touching circles do not intersect; touching boxes, and a circle touching
// a box, do.
TEST(BoundingVolume, IntersectsCountsTouchingDifferentlyForCirclesAndBoxes)
{
  // At a corner: the 4 by 4 box's corner is (2, 2), and a circle at (2.5, 2.5) is about 0.71 from
  // it, inside radius 1; at (2.75, 2.75) the distance is about 1.06, so the circle lies outside.
  const IntersectCase cases[] = {
      {"circles touching", BoundingVolume(1.0f), Vector2(0, 0), BoundingVolume(1.0f), Vector2(2, 0), false},
      {"circles overlapping", BoundingVolume(1.0f), Vector2(0, 0), BoundingVolume(1.0f), Vector2(1.999f, 0), true},
      {"boxes touching", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f), Vector2(2, 0), true},
      {"boxes apart", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f), Vector2(2.001f, 0), false},
      {"boxes apart on y", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f), Vector2(0, -2.5f), false},
      {"circle at a box corner", BoundingVolume(1.0f), Vector2(2.5f, 2.5f), BoundingVolume(4.0f, 4.0f), Vector2(0, 0), true},
      {"circle past a box corner", BoundingVolume(1.0f), Vector2(2.75f, 2.75f), BoundingVolume(4.0f, 4.0f), Vector2(0, 0), false},
      {"circle touching a box side", BoundingVolume(1.0f), Vector2(3, 0), BoundingVolume(4.0f, 4.0f), Vector2(0, 0), true},
      {"circle beside a box", BoundingVolume(1.0f), Vector2(3.001f, 0), BoundingVolume(4.0f, 4.0f), Vector2(0, 0), false},
  };
  for (const IntersectCase& c : cases) {
    EXPECT_EQ(c.mine.Intersects(c.myPosition, c.other, c.otherPosition), c.intersect) << c.name;
    // Swapping the roles checks that Intersects gives the same answer in either order for each
    // pair of kinds.
    EXPECT_EQ(c.other.Intersects(c.otherPosition, c.mine, c.myPosition), c.intersect) << c.name << ", swapped";
  }
}

struct ResolveCase
{
  const char* name;
  BoundingVolume mine;
  Vector2 myPosition;
  BoundingVolume other;
  Vector2 otherPosition;
  bool resolved;
  Vector2 endPosition;
};

TEST(BoundingVolume, ResolveCollisionPushesOverlappingShapesApartAlongTheLeastPenetration)
{
  // For box off a box, 2 by 2 boxes 1.5 apart in x and 0.2 in y overlap by 0.5 in x and 1.8 in y,
  // so the first moves -0.5 along x only. A circle whose centre is inside the 4 by 2 box needs 1.5
  // to leave through the right side but 1.8 through the top, so it goes right to x = 2 + 1. Equal
  // overlaps, or shapes at the same centre, move along +y by the combined half-sizes or radii,
  // such as 1 + 2 = 3 for the stacked circles.
  const ResolveCase cases[] = {
      {"box off a box", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f), Vector2(1.5f, 0.2f), true,
          Vector2(-0.5f, 0)},
      {"box off a box, tie moves along y", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f),
          Vector2(1, 1), true, Vector2(0, -1)},
      {"circle off a box side", BoundingVolume(1.0f), Vector2(0, 1.5f), BoundingVolume(4.0f, 2.0f), Vector2(0, 0), true,
          Vector2(0, 2)},
      {"circle centre inside a box", BoundingVolume(1.0f), Vector2(1.5f, 0.2f), BoundingVolume(4.0f, 2.0f), Vector2(0, 0),
          true, Vector2(3, 0.2f)},
      {"circle centre at a box centre", BoundingVolume(1.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f), Vector2(0, 0),
          true, Vector2(0, 2)},
      {"circle off a circle", BoundingVolume(1.0f), Vector2(0.5f, 0), BoundingVolume(1.0f), Vector2(0, 0), true,
          Vector2(2, 0)},
      {"circle off a circle at the same place", BoundingVolume(1.0f), Vector2(0, 0), BoundingVolume(2.0f), Vector2(0, 0),
          true, Vector2(0, 3)},
      {"box off a circle", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(1.0f), Vector2(1.5f, 0), true,
          Vector2(-0.5f, 0)},
      {"circle apart from a box", BoundingVolume(1.0f), Vector2(0, 5), BoundingVolume(4.0f, 2.0f), Vector2(0, 0), false,
          Vector2(0, 5)},
      {"boxes apart", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(2.0f, 2.0f), Vector2(5, 0), false,
          Vector2(0, 0)},
      {"circles touching", BoundingVolume(1.0f), Vector2(0, 0), BoundingVolume(1.0f), Vector2(0, 2), false, Vector2(0, 0)},
      {"box apart from a circle", BoundingVolume(2.0f, 2.0f), Vector2(0, 0), BoundingVolume(1.0f), Vector2(3, 3), false,
          Vector2(0, 0)},
  };
  // The recorder confirms that none of these valid shapes reports anything.
  RecordingErrorHandler recorder;
  for (const ResolveCase& c : cases) {
    // ResolveCollision writes to position, so a copy is passed each time; cases that do not
    // resolve must leave it at its start.
    Vector2 position = c.myPosition;
    EXPECT_EQ(c.mine.ResolveCollision(position, c.other, c.otherPosition), c.resolved) << c.name;
    EXPECT_TRUE(IsAt(position, c.endPosition)) << c.name;
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(BoundingVolume, BoxResolutionWritesItsTranslationToStandardOutput)
{
  const BoundingVolume box(2.0f, 2.0f);
  Vector2 position(0, 0);
  ::testing::internal::CaptureStdout();
  // Only the overlapping call prints. The pair at (50, 50) is apart and adds nothing, so the
  // capture holds one line with two-decimal components.
  box.ResolveCollision(position, box, Vector2(1.5f, 0.2f));
  box.ResolveCollision(position, box, Vector2(50, 50));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "mtd: -0.50, 0.00\n");
}

// Whatever the shapes and places, a resolved pair only touches: shrunk a
// little, the two no longer intersect.
TEST(BoundingVolume, ResolvedShapesNoLongerOverlap)
{
  // A fixed engine seed keeps the 400 rounds repeatable. The parity of round and of round / 2
  // cycles through all four box and circle pairings.
  std::mt19937 engine(21);
  std::uniform_real_distribution<float> size(0.5f, 4.0f);
  std::uniform_real_distribution<float> place(-4.0f, 4.0f);
  int resolvedCount = 0;
  for (int round = 0; round < 400; ++round) {
    const bool myBox = round % 2 == 0;
    const bool otherBox = (round / 2) % 2 == 0;
    const float myWidth = size(engine);
    const float myHeight = size(engine);
    const float otherWidth = size(engine);
    const float otherHeight = size(engine);
    const BoundingVolume mine = myBox ? BoundingVolume(myWidth, myHeight) : BoundingVolume(myWidth);
    const BoundingVolume other = otherBox ? BoundingVolume(otherWidth, otherHeight) : BoundingVolume(otherWidth);
    Vector2 position(place(engine), place(engine));
    const Vector2 otherPosition(place(engine), place(engine));

    ::testing::internal::CaptureStdout();
    const bool resolved = mine.ResolveCollision(position, other, otherPosition);
    ::testing::internal::GetCapturedStdout();
    if (!resolved) {
      continue;
    }
    ++resolvedCount;
    // Shrinking both shapes by 0.1% turns an exact touch into a small gap, so any overlap left
    // after resolution still shows as an intersection.
    const float shrink = 0.999f;
    const BoundingVolume smaller = myBox ? BoundingVolume(myWidth * shrink, myHeight * shrink) : BoundingVolume(myWidth * shrink);
    const BoundingVolume otherSmaller =
        otherBox ? BoundingVolume(otherWidth * shrink, otherHeight * shrink) : BoundingVolume(otherWidth * shrink);
    EXPECT_FALSE(smaller.Intersects(position, otherSmaller, otherPosition)) << "round " << round;
  }
  // Requires enough overlapping placements that the loop cannot pass with almost nothing checked.
  EXPECT_GT(resolvedCount, 100);
}

TEST(BoundingVolume, ReportsBadSizesAndWrongKindQueriesAndGoesOn)
{
  RecordingErrorHandler recorder;
  // A zero radius is reported but still builds a circle, and that circle contains nothing, not
  // even its own centre.
  const BoundingVolume point(0.0f);
  EXPECT_TRUE(point.IsCircle());
  EXPECT_FALSE(point.Contains(Vector2(0, 0), Vector2(0, 0)));
  // Width and height are each reported, in that order, and the result is a circle.
  const BoundingVolume flat(0.0f, -1.0f);
  EXPECT_TRUE(flat.IsCircle()) << "a height at or below zero makes a circle";
  EXPECT_FALSE(flat.IsBox());

  // Queries on the wrong kind report and still return a value: GetRadius of a box gives its width
  // 3, and a circle's GetWidth and GetHeight give its radius and -1. The reports must appear in
  // the order of the calls.
  const BoundingVolume box(3.0f, 5.0f);
  EXPECT_EQ(box.GetRadius(), 3.0f);
  const BoundingVolume circle(2.0f);
  EXPECT_EQ(circle.GetWidth(), 2.0f);
  EXPECT_EQ(circle.GetHeight(), -1.0f);
  EXPECT_EQ(box.GetWidth(), 3.0f);
  EXPECT_EQ(box.GetHeight(), 5.0f);
  EXPECT_EQ(circle.GetRadius(), 2.0f);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{
                                     "mqExternalError: Expected parameter radius(0.000) to be greater than 0.0",
                                     "mqExternalError: Expected parameter width(0.000) to be greater than 0.0",
                                     "mqExternalError: Expected parameter height(-1.000) to be greater than 0.0",
                                     "mqExternalError: This bounding volume is not a circle.",
                                     "mqExternalError: This bounding volume is not a box.",
                                     "mqExternalError: This bounding volume is not a box.",
                                 }));
}

}  // namespace

// The geometry tests under the quad tree: the one-sided segment test against
// a triangle, the segment-box and triangle-column overlaps, crossings in the
// ground plane and the containment tests. Expected values are worked out by
// hand.

#include "core/track_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Core::Collision;

// Facing up: (c - a) x (b - a) = (0, 50, 0).
const Triangle kFloor(Vector3(45, 0, 20), Vector3(55, 0, 20), Vector3(50, 0, 25));
// The same corners wound the other way, facing down.
const Triangle kCeiling(Vector3(45, 0, 20), Vector3(50, 0, 25), Vector3(55, 0, 20));

// Compares each coordinate within 1e-4, loose enough for hit points found through float division;
// the label carries the failing case's name into all three messages.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Checks the values a Triangle and a LineSegment work out when built: for kFloor, ab = b - a =
// (10, 0, 0), ac = c - a = (5, 0, 5), and the normal (0, 50, 0) scales to the unit normal (0, 1,
// 0).
TEST(TrackGeometry, ATriangleKeepsItsCornersNormalAndEdges)
{
  EXPECT_EQ(kFloor.normal, Vector3(0, 50, 0));
  EXPECT_EQ(kFloor.unitNormal, Vector3(0, 1, 0));
  EXPECT_EQ(kFloor.ab, Vector3(10, 0, 0));
  EXPECT_EQ(kFloor.ac, Vector3(5, 0, 5));
  EXPECT_EQ(kCeiling.unitNormal, Vector3(0, -1, 0));
  EXPECT_EQ(&kFloor.GetVertex(0), &kFloor.a);
  EXPECT_EQ(&kFloor.GetVertex(1), &kFloor.b);
  EXPECT_EQ(&kFloor.GetVertex(2), &kFloor.c);
  // Indices outside 0 to 2, both 7 and -1, are expected to give a; they do not wrap, since 7 mod 3
  // would give b.
  EXPECT_EQ(&kFloor.GetVertex(7), &kFloor.a);
  EXPECT_EQ(&kFloor.GetVertex(-1), &kFloor.a);

  const LineSegment segment(Vector3(1, 2, 3), Vector3(1, 6, 6));
  // delta is end - start = (0, 4, 3), whose length is sqrt(16 + 9) = 5, so direction is delta / 5
  // = (0, 0.8, 0.6).
  EXPECT_EQ(segment.delta, Vector3(0, 4, 3));
  EXPECT_EQ(segment.direction, Vector3(0, 0.8f, 0.6f));
  EXPECT_FLOAT_EQ(segment.length, 5.0f);
  // A segment of zero length is expected to get a zero direction rather than a division by its
  // zero length.
  EXPECT_EQ(LineSegment(Vector3(1, 2, 3), Vector3(1, 2, 3)).direction, Vector3(0, 0, 0));
}

TEST(TrackGeometry, ASegmentHitsATriangleOnlyCrossingFromTheSideItsNormalFaces)
{
  struct SegmentCase
  {
    const char* name;
    Vector3 start;
    Vector3 end;
    const Triangle* triangle;
    bool hits;
    Vector3 hitPoint;
  };
  // Slanted case: from (46, 2, 20) to (50, -2, 22) the height falls 4 evenly, so it reaches y = 0
  // halfway, at (48, 0, 21); at z = 21 the triangle spans x from 46 to 54, so that point is
  // inside. Ending exactly on the plane or on a corner counts as a hit, while segments lying in
  // the plane or parallel to it miss.
  const SegmentCase cases[] = {
      {"straight down through a floor", {50, 10000, 22}, {50, -10000, 22}, &kFloor, true, {50, 0, 22}},
      {"straight down through a ceiling", {50, 10000, 22}, {50, -10000, 22}, &kCeiling, false, {}},
      {"straight up through a ceiling", {50, -10000, 22}, {50, 10000, 22}, &kCeiling, true, {50, 0, 22}},
      {"straight up through a floor", {50, -10000, 22}, {50, 10000, 22}, &kFloor, false, {}},
      {"slanted down through a floor", {46, 2, 20}, {50, -2, 22}, &kFloor, true, {48, 0, 21}},
      {"onto a corner", {45, 1, 20}, {45, -1, 20}, &kFloor, true, {45, 0, 20}},
      {"along the plane", {40, 0, 22}, {60, 0, 22}, &kFloor, false, {}},
      {"parallel above the plane", {40, 1, 22}, {60, 1, 22}, &kFloor, false, {}},
      {"stopping above the plane", {50, 2, 22}, {50, 0.5f, 22}, &kFloor, false, {}},
      {"starting below the plane", {50, -0.5f, 22}, {50, -2, 22}, &kFloor, false, {}},
      {"ending on the plane", {50, 2, 22}, {50, 0, 22}, &kFloor, true, {50, 0, 22}},
      {"beside the triangle", {44, 2, 22}, {44, -2, 22}, &kFloor, false, {}},
      {"beyond the apex", {50, 2, 25.5f}, {50, -2, 25.5f}, &kFloor, false, {}},
  };
  for (const SegmentCase& test : cases) {
    // Seeded with (-1, -1, -1) so the check below also proves that a miss leaves the output point
    // untouched.
    Vector3 hit(-1, -1, -1);
    EXPECT_EQ(IntersectSegmentTriangle(LineSegment(test.start, test.end), *test.triangle, hit), test.hits)
        << test.name;
    ExpectNear(hit, test.hits ? test.hitPoint : Vector3(-1, -1, -1), test.name);
  }
}

TEST(TrackGeometry, ASegmentOverlapsABoxUnlessAnAxisSeparatesThem)
{
  struct BoxCase
  {
    const char* name;
    Vector3 start;
    Vector3 end;
    bool overlaps;
  };
  // The box from (0, 0, 0) to (2, 4, 6).
  const Vector3 center(1, 2, 3);
  const Vector3 half(1, 2, 3);
  // Past the corner: x runs -1 to 1 against the box's 0 to 2, y runs -2 to 0 against 0 to 4, and z
  // stays at 0.5, so every box axis overlaps; yet the segment lies on x + y = -1, below the corner
  // (0, 0) where x + y = 0. The next segment lies on x + y = 0 and just touches that corner, which
  // counts.
  const BoxCase cases[] = {
      {"through the middle", {-5, 2, 3}, {5, 2, 3}, true},
      {"wholly inside", {0.5f, 1, 1}, {1.5f, 3, 5}, true},
      {"ending on a face", {-5, 2, 3}, {0, 2, 3}, true},
      {"along an edge", {0, 0, -1}, {0, 0, 7}, true},
      {"short of a face", {-5, 2, 3}, {-0.1f, 2, 3}, false},
      {"passing above", {-5, 5, 3}, {5, 5, 3}, false},
      // Every axis of the box sees the segment's shadow overlap the box's;
      // only the cross-product axes separate them.
      {"diagonally past a corner", {-1, 0, 0.5f}, {1, -2, 0.5f}, false},
      {"diagonally through a corner", {-1, 1, 0.5f}, {1, -1, 0.5f}, true},
  };
  for (const BoxCase& test : cases) {
    // Each case runs in both directions, since swapping start and end must not change the answer.
    EXPECT_EQ(IntersectSegmentBox(test.start, test.end, center, half), test.overlaps) << test.name;
    EXPECT_EQ(IntersectSegmentBox(test.end, test.start, center, half), test.overlaps) << test.name << ", reversed";
  }
}

TEST(TrackGeometry, ATriangleBelongsToEveryColumnItTouches)
{
  struct ColumnCase
  {
    const char* name;
    Vector3 minimum;
    Vector3 maximum;
    const Triangle* triangle;
    bool overlaps;
  };
  // Below, crossing it: the triangle's edge from b (55, 0, 20) to c (50, 0, 25) reaches x = 54.8
  // at z = 20.2, which lies within the column's z range of 19 to 20.5, so the column's side x =
  // 54.8 meets that edge even though the column's heights, -10 to -5, miss the triangle at y = 0.
  const ColumnCase cases[] = {
      {"holding the whole triangle", {40, -10, 15}, {60, 10, 30}, &kFloor, true},
      {"holding one corner", {54, -10, 19}, {56, 10, 21}, &kFloor, true},
      {"crossed by two edges", {49, -10, 10}, {51, 10, 21}, &kFloor, true},
      // Wholly inside the triangle's ground outline: only the vertical lines
      // through the column's corners find it, in either winding.
      {"inside a floor", {49, -10, 21}, {51, 10, 22}, &kFloor, true},
      {"inside a ceiling", {49, -10, 21}, {51, 10, 22}, &kCeiling, true},
      {"beside it", {30, -10, 15}, {44, 10, 30}, &kFloor, false},
      {"beyond the apex", {40, -10, 25.5f}, {60, 10, 30}, &kFloor, false},
      // Below the triangle the column does not hold its corner b (heights
      // count there), but its edges still cross the triangle's in the
      // ground plane.
      {"below, crossing it", {54.8f, -10, 19}, {56, -5, 20.5f}, &kFloor, true},
  };
  for (const ColumnCase& test : cases) {
    EXPECT_EQ(TriangleOverlapsBox(test.minimum, test.maximum, *test.triangle), test.overlaps) << test.name;
  }
}

TEST(TrackGeometry, SegmentsCrossInTheGroundPlaneTheirEndsIncluded)
{
  struct CrossingCase
  {
    const char* name;
    LineSegment first;
    LineSegment second;
    bool crosses;
    float x;
    float z;
  };
  // Only x and z matter: at different heights, the first rises from y -3 to 9 and the second stays
  // at 5, yet they still cross at (2, 2). Touching ends count as a crossing; parallel and
  // overlapping collinear segments do not.
  const CrossingCase cases[] = {
      {"crossing", {{0, 0, 0}, {4, 0, 4}}, {{0, 0, 4}, {4, 0, 0}}, true, 2, 2},
      {"crossing at different heights", {{0, -3, 0}, {4, 9, 4}}, {{0, 5, 4}, {4, 5, 0}}, true, 2, 2},
      {"touching end to end", {{0, 0, 0}, {2, 0, 2}}, {{2, 0, 2}, {4, 0, 0}}, true, 2, 2},
      {"one ending on the other", {{0, 0, 0}, {4, 0, 0}}, {{2, 0, 0}, {2, 0, 3}}, true, 2, 0},
      {"short of each other", {{0, 0, 0}, {1, 0, 1}}, {{0, 0, 4}, {4, 0, 0}}, false, 0, 0},
      {"parallel", {{0, 0, 0}, {4, 0, 0}}, {{0, 0, 1}, {4, 0, 1}}, false, 0, 0},
      {"on one line", {{0, 0, 0}, {4, 0, 0}}, {{2, 0, 0}, {6, 0, 0}}, false, 0, 0},
  };
  for (const CrossingCase& test : cases) {
    // Seeded with 7 and 8 as heights and -1 elsewhere, so the checks below show that a miss writes
    // neither output and a hit writes only x and z.
    Vector3 point(-1, 7, -1);
    Vector3 normal(-1, 8, -1);
    EXPECT_EQ(IntersectSegmentsXZ(test.first, test.second, point, normal), test.crosses) << test.name;
    if (test.crosses) {
      EXPECT_NEAR(point.x, test.x, 1e-5f) << test.name;
      EXPECT_NEAR(point.z, test.z, 1e-5f) << test.name;
      // The first segment's direction turned a quarter: (-dz, dx).
      EXPECT_NEAR(normal.x, -test.first.direction.z, 1e-6f) << test.name;
      // For the first case the direction is (0.707, 0, 0.707), so the normal is expected to be
      // (-0.707, 0.707) in x and z.
      EXPECT_NEAR(normal.z, test.first.direction.x, 1e-6f) << test.name;
    } else {
      EXPECT_EQ(point, Vector3(-1, 7, -1)) << test.name;
      EXPECT_EQ(normal, Vector3(-1, 8, -1)) << test.name;
    }
    EXPECT_EQ(point.y, 7.0f) << test.name << ": heights are left alone";
    EXPECT_EQ(normal.y, 8.0f) << test.name << ": heights are left alone";
  }
}

TEST(TrackGeometry, ASegmentMeetsAPolygonAtItsFirstEdgeClosingEdgeFirst)
{
  // The square from (0, 0) to (4, 4); its closing edge runs from (0, 0, 4)
  // back to (0, 0, 0).
  const std::vector<Vector3> square = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  Vector3 point;
  Vector3 normal;
  // Running from x = -1 to 5 at z = 2, the segment crosses both the closing edge at x = 0 and the
  // edge x = 4; the point reported is (0, 2), on the closing edge.
  ASSERT_TRUE(IntersectSegmentPolygonXZ(square, {-1, 0, 2}, {5, 0, 2}, point, normal));
  EXPECT_NEAR(point.x, 0.0f, 1e-5f);
  EXPECT_NEAR(point.z, 2.0f, 1e-5f);
  // Starting inside at (2, 2), it leaves through the edge from (4, 0, 4) to (0, 0, 4) at (2, 4).
  ASSERT_TRUE(IntersectSegmentPolygonXZ(square, {2, 0, 2}, {2, 0, 9}, point, normal));
  EXPECT_NEAR(point.x, 2.0f, 1e-5f);
  EXPECT_NEAR(point.z, 4.0f, 1e-5f);
  // No edge is crossed, so lying inside the polygon alone does not count.
  EXPECT_FALSE(IntersectSegmentPolygonXZ(square, {1, 0, 1}, {3, 0, 3}, point, normal)) << "wholly inside";
  // An empty polygon has no edges and reports no crossing.
  EXPECT_FALSE(IntersectSegmentPolygonXZ({}, {1, 0, 1}, {3, 0, 3}, point, normal)) << "no polygon";
}

TEST(TrackGeometry, PointsAreInsideBoxesAndQuadsTheirBordersIncluded)
{
  // (0, 2, 1.5) lies on the faces x = 0 and y = 2, and (1, 0, 3) is a corner; both count as
  // inside.
  EXPECT_TRUE(PointInBox({0, 0, 0}, {1, 2, 3}, {0, 2, 1.5f}));
  EXPECT_TRUE(PointInBox({0, 0, 0}, {1, 2, 3}, {1, 0, 3}));
  EXPECT_FALSE(PointInBox({0, 0, 0}, {1, 2, 3}, {0.5f, 2.01f, 1}));
  EXPECT_FALSE(PointInBox({0, 0, 0}, {1, 2, 3}, {-0.01f, 1, 1}));

  // The quad is a diamond centred on (0, 1), with corners listed in order around it.
  const Vector2 a(0, 0);
  const Vector2 b(1, 1);
  const Vector2 c(0, 2);
  const Vector2 d(-1, 1);
  for (const Vector2& corner : {a, b, c, d}) {
    EXPECT_TRUE(PointInQuad2D(a, b, c, d, corner)) << corner.x << ", " << corner.y;
  }
  EXPECT_TRUE(PointInQuad2D(a, b, c, d, {0, 1}));
  EXPECT_FALSE(PointInQuad2D(a, b, c, d, {2, 0}));
  // On the line through a and b, far outside: the area of (p, a, b) comes
  // out of rounding a little below zero before its root.
  EXPECT_EQ(TriangleArea2D({4, 4}, a, b), 0.0f);
  // Even with that area at zero, the far point on the line through a and b must still be reported
  // outside.
  EXPECT_FALSE(PointInQuad2D(a, b, c, d, {4, 4}));

  // Heights are ignored: the quad sits at y 5, and the point (0, 1) in x and z counts as inside at
  // y -30; (0, 3) lies beyond c at z = 2.
  EXPECT_TRUE(PointInQuadXZ({0, 5, 0}, {1, 5, 1}, {0, 5, 2}, {-1, 5, 1}, {0, -30, 1}));
  EXPECT_FALSE(PointInQuadXZ({0, 5, 0}, {1, 5, 1}, {0, 5, 2}, {-1, 5, 1}, {0, 1, 3}));
  // For a right triangle with legs 4 and 3, the area is 4 * 3 / 2 = 6, not twice that.
  EXPECT_FLOAT_EQ(TriangleArea2D({0, 0}, {4, 0}, {0, 3}), 6.0f);
}

TEST(TrackGeometry, MidPointsAndPointsInFront)
{
  // Each coordinate is the mean of its pair: (1 + 3) / 2 = 2, (2 + 6) / 2 = 4, (3 - 1) / 2 = 1.
  EXPECT_EQ(MidPoint({1, 2, 3}, {3, 6, -1}), Vector3(2, 4, 1));
  EXPECT_EQ(MidPoint({1, 2, 3}, {1, 2, 3}), Vector3(1, 2, 3));
  // From the first argument to the second is (0, 0, -5), whose dot product with (0, 0, -1) is 5;
  // the next case gives (0, 0, 5) and -5, and the last gives (5, 0, 0) and 0, which does not count
  // as in front.
  EXPECT_TRUE(IsInFront({1, 0, 0}, {1, 0, -5}, {0, 0, -1}));
  EXPECT_FALSE(IsInFront({1, 0, 0}, {1, 0, 5}, {0, 0, -1}));
  EXPECT_FALSE(IsInFront({1, 0, 0}, {6, 0, 0}, {0, 0, -1})) << "beside is not in front";
}

}  // namespace

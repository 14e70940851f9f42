// The game's shared helpers: the debug-drawing switch, the world's up and
// transforms built from a forward direction.

#include "game_helpers.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// Debug drawing is a process-wide switch: the first check needs nothing earlier to have turned it
// on, and the test leaves it off for the tests that follow.
TEST(GameHelpers, DebugDrawingIsOffUntilSwitchedOn)
{
  EXPECT_FALSE(IsDebugDrawing());
  SetDebugDrawing(true);
  EXPECT_TRUE(IsDebugDrawing());
  SetDebugDrawing(false);
  EXPECT_FALSE(IsDebugDrawing());
  EXPECT_EQ(GetWorldUp(), Vector3(0, 1, 0));
}

TEST(GameHelpers, ATransformFromForwardHasAnOrthonormalBasisAroundIt)
{
  struct ForwardCase
  {
    const char* name;
    Vector3 forward;
    // (0, 3, 4) has length 5, giving (0, 0.6, 0.8); (2, -2, 1) has length 3.
    Vector3 unitForward;  // worked out by hand
  };
  // The last two cases point along the world up, where up itself gives no sideways direction; a
  // full orthonormal basis is still expected.
  const ForwardCase cases[] = {
      {"level", {1, 0, 0}, {1, 0, 0}},
      {"level, not unit", {0, 0, -3}, {0, 0, -1}},
      {"pitched up", {0, 3, 4}, {0, 0.6f, 0.8f}},
      {"pitched down and turned", {2, -2, 1}, {2.0f / 3, -2.0f / 3, 1.0f / 3}},
      {"straight up", {0, 2, 0}, {0, 1, 0}},
      {"straight down", {0, -1, 0}, {0, -1, 0}},
  };
  const Vector3 position(5, -6, 7);
  for (const ForwardCase& test : cases) {
    const Matrix4 transform = CreateTransformFromForward(test.forward, position);
    const Vector3 right = transform.GetBasis(0);
    const Vector3 up = transform.GetBasis(1);
    const Vector3 forward = transform.GetBasis(2);
    EXPECT_EQ(forward, test.unitForward) << test.name;
    EXPECT_NEAR(right.Magnitude(), 1.0f, 1e-5f) << test.name;
    EXPECT_NEAR(up.Magnitude(), 1.0f, 1e-5f) << test.name;
    // Here * is the dot product, since each result is compared with a scalar 0.
    EXPECT_NEAR(right * up, 0.0f, 1e-5f) << test.name;
    EXPECT_NEAR(right * forward, 0.0f, 1e-5f) << test.name;
    EXPECT_NEAR(up * forward, 0.0f, 1e-5f) << test.name;
    // Exact equality: the cross product of right and up must give forward with no rounding at all.
    EXPECT_EQ(right ^ up, forward) << test.name << ": right-handed";
    EXPECT_EQ(transform.GetPosition(), position) << test.name;
    EXPECT_EQ(transform[3] + transform[7] + transform[11], 0.0f) << test.name;
    EXPECT_EQ(transform[15], 1.0f) << test.name;
  }
  // Not tilted, the right stays level; straight up it is (1, 0, 0).
  EXPECT_NEAR(CreateTransformFromForward({0, 3, 4}, position).GetBasis(0).y, 0.0f, 1e-6f);
  EXPECT_EQ(CreateTransformFromForward({0, 2, 0}, position).GetBasis(0), Vector3(1, 0, 0));
}

TEST(GameHelpers, ForwardAlongZGivesTheIdentityBasis)
{
  // Forward along +z at (1, 2, 3) must give right x, up y and forward z, the basis order read by
  // GetBasis(0..2) above, plus only the translation.
  Matrix4 expected = Matrix4::Translation(1, 2, 3);
  EXPECT_EQ(CreateTransformFromForward({0, 0, 1}, {1, 2, 3}), expected);
}

}  // namespace

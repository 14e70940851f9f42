/*
 * Checks that RandomRange draws from the same shared generator as RandomFloat and RandomInt. After
 * the same reseed, drawing through a range must reproduce the direct calls: one draw for a scalar
 * range, and one per component for Vector2, x before y.
 */
#include "moonquill/math/random_range.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Math::RandomFloat;
using Moonquill::Math::RandomInt;
using Moonquill::Math::RandomRange;
using Moonquill::Math::SetRandomSeed;
using Moonquill::Math::Vector2;
using TestSupport::RecordingErrorHandler;

TEST(RandomRange, DrawsTheSameNumbersAsTheRandomFunctionsInTheSameOrder)
{
  const RandomRange<float> speed(10.0f, 20.0f);
  const RandomRange<std::int32_t> life(500, 1500);
  const RandomRange<Vector2> push(Vector2(-1.0f, 100.0f), Vector2(1.0f, 300.0f));

  // Seeding before each pass starts both passes from the same generator state, so any mismatch
  // comes from the order or number of draws.
  SetRandomSeed(7u);
  const float expectedSpeed = RandomFloat(10.0f, 20.0f);
  const std::int32_t expectedLife = RandomInt(500, 1500);
  const float expectedX = RandomFloat(-1.0f, 1.0f);
  const float expectedY = RandomFloat(100.0f, 300.0f);

  SetRandomSeed(7u);
  EXPECT_EQ(speed.GetRandomValue(), expectedSpeed);
  EXPECT_EQ(life.GetRandomValue(), expectedLife);
  const Vector2 drawn = push.GetRandomValue();
  EXPECT_EQ(drawn.x, expectedX);
  EXPECT_EQ(drawn.y, expectedY);
}

TEST(RandomRange, OneValueIsBothEndsAndStillTakesADraw)
{
  const RandomRange<float> fixed(2.5f);
  EXPECT_EQ(fixed.GetMinimum(), 2.5f);
  EXPECT_EQ(fixed.GetMaximum(), 2.5f);

  SetRandomSeed(3u);
  // The first draw is thrown away so that second is the value left next after one draw; matching
  // it shows a single-value range still consumed exactly one draw.
  RandomInt();
  const std::int32_t second = RandomInt();
  SetRandomSeed(3u);
  EXPECT_EQ(fixed.GetRandomValue(), 2.5f);
  EXPECT_EQ(RandomInt(), second);
}

TEST(RandomRange, AReversedRangeIsKeptAndReportedByTheDraw)
{
  RecordingErrorHandler errors;
  const RandomRange<std::int32_t> reversed(9, 4);
  EXPECT_EQ(reversed.GetMinimum(), 9);
  EXPECT_EQ(reversed.GetMaximum(), 4);
  // The draw returns the stored first bound, 9, and reports once.
  EXPECT_EQ(reversed.GetRandomValue(), 9);
  EXPECT_EQ(errors.Messages(),
            std::vector<std::string>{"mqExternalError: Expected minimumValue to be less than maximumValue."});
}

}  // namespace

/*
 * Exercises the shared random generator through its free functions: the bare 15-bit RandomInt, the
 * unit RandomFloat, bounded integer and float draws, seeding from numbers, strings and the clock,
 * and reports for reversed bounds. Tests that seed put the shared generator into a known state.
 * The others check only bounds and coverage, so they hold whatever state earlier tests leave
 * behind.
 */
#include "moonquill/math/random.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <set>
#include <vector>

namespace {

using Moonquill::Math::RandomFloat;
using Moonquill::Math::RandomInt;
using Moonquill::Math::SetRandomSeed;
using TestSupport::RecordingErrorHandler;

// With 200000 draws over 32768 possible values, each value is expected about six times, so both
// ends of the range are almost surely reached.
constexpr int kDraws = 200000;

TEST(Random, DrawsAreFifteenBitsAndCoverTheRange)
{
  int smallest = INT_MAX;
  int largest = INT_MIN;
  for (int i = 0; i < kDraws; ++i) {
    const int draw = RandomInt();
    smallest = std::min(smallest, draw);
    largest = std::max(largest, draw);
  }
  EXPECT_GE(smallest, 0);
  EXPECT_LE(largest, 32767);
  // Both ends are reached in practice: the draw is uniform over 15 bits.
  EXPECT_LT(smallest, 100);
  EXPECT_GT(largest, 32667);
}

TEST(Random, UnitFloatStaysBelowOne)
{
  float largest = 0.0f;
  for (int i = 0; i < kDraws; ++i) {
    const float value = RandomFloat();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    largest = std::max(largest, value);
  }
  // 32767 / 32768, about 0.99997, is the largest unit value the assertions allow, one step below
  // 1.
  EXPECT_LE(largest, 32767.0f / 32768.0f);
}

TEST(Random, RangesHitEveryValueAndStayInside)
{
  struct Case
  {
    int minimum;
    int maximum;
  };
  for (const Case& c : {Case{0, 1}, Case{-3, 3}, Case{10, 20}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = RandomInt(c.minimum, c.maximum);
      ASSERT_GE(value, c.minimum);
      ASSERT_LE(value, c.maximum);
      seen.insert(value);
    }
    // A range has maximum - minimum + 1 values, for example 11 for 10..20, and 2000 draws must
    // produce every one of them.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.maximum - c.minimum + 1)) << c.minimum << ".." << c.maximum;
  }
}

TEST(Random, WideRangesAreLimitedByTheDrawAndNeverOverflow)
{
  RecordingErrorHandler handler;
  for (int i = 0; i < 5000; ++i) {
    // The span of 100000 is wider than the 32768 values one draw gives, so results stop at minimum
    // + 32767 instead of covering the range, and nothing is reported.
    const int wide = RandomInt(0, 99999);
    ASSERT_GE(wide, 0);
    ASSERT_LE(wide, 32767);
    // The span INT_MIN..INT_MAX does not fit in an int, yet the result still lands in the first
    // 32768 values above INT_MIN.
    const int full = RandomInt(INT_MIN, INT_MAX);
    ASSERT_GE(full, INT_MIN);
    ASSERT_LE(full, INT_MIN + 32767);
  }
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(Random, EqualBoundsGiveTheBoundWithoutAReport)
{
  RecordingErrorHandler handler;
  EXPECT_EQ(RandomInt(5, 5), 5);
  EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(Random, ReversedBoundsAreReportedAndStillGiveADefinedValue)
{
  RecordingErrorHandler handler;
  EXPECT_EQ(RandomInt(5, 4), 5);  // would divide by zero in the plain formula
  EXPECT_EQ(RandomInt(10, -10), 10);
  // The reversed float draw is not pinned to the first bound: it lands in (1, 3], between the
  // bounds taken the other way round.
  const float value = RandomFloat(3.0f, 1.0f);
  EXPECT_GT(value, 1.0f);
  EXPECT_LE(value, 3.0f);
  ASSERT_EQ(handler.Messages().size(), 3u);
  for (const std::string& message : handler.Messages()) {
    EXPECT_EQ(message, "mqExternalError: Expected minimumValue to be less than maximumValue.");
  }
}

std::vector<int> Draws(int count)
{
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(RandomInt());
  }
  return draws;
}

TEST(Random, SeedingRepeatsTheSequence)
{
  // Each string overload returns the 32-bit seed it derives, so these lines pin the string-to-seed
  // mapping exactly.
  EXPECT_EQ(SetRandomSeed(std::string("")), 2166136261u);
  EXPECT_EQ(SetRandomSeed(std::string("a")), 0xe40c292cu);
  EXPECT_EQ(SetRandomSeed(std::string("foobar")), 0xbf9cf968u);

  SetRandomSeed(std::string("track 1"));
  const std::vector<int> first = Draws(50);
  SetRandomSeed(std::string("track 1"));
  EXPECT_EQ(Draws(50), first);
  SetRandomSeed(std::string("track 2"));
  // A different string must produce a different sequence within the first 50 draws.
  EXPECT_NE(Draws(50), first);

  // An unseeded generator draws as if seeded with 1.
  SetRandomSeed(1u);
  const std::vector<int> seededWithOne = Draws(10);
  SetRandomSeed(1u);
  EXPECT_EQ(Draws(10), seededWithOne);
}

TEST(Random, TimeSeedIsTheCurrentTime)
{
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  // The no-argument overload seeds from std::time and returns that value, so it lies between
  // readings taken just before and just after.
  const std::uint32_t seed = SetRandomSeed();
  const auto after = static_cast<std::uint32_t>(std::time(nullptr));
  EXPECT_GE(seed, before);
  EXPECT_LE(seed, after);
}

}  // namespace

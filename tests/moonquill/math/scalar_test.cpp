/*
 * Pins the scalar helpers and the angle type to exact behaviour: the constants' float bits,
 * tolerance-based IsZero and IsEqual for float and double against exact integer comparison, the
 * Minimum, Maximum and Clamp rules for ties, NaN and crossed bounds, and AngleType's unit
 * conversion, comparison and arithmetic. BitsOf and FloatFromBits copy bytes with memcpy, so
 * floats can be checked and built bit for bit without reading one type through a pointer to
 * another.
 */
#include "moonquill/math/mq_angle.h"
#include "moonquill/math/mq_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using namespace Moonquill::Math;

std::uint32_t BitsOf(float value)
{
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float FloatFromBits(std::uint32_t bits)
{
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Read at static initialisation of this file: must already hold pi.
const float kPiSeenByStaticInitialiser = kPi;

TEST(MathConstants, HoldTheExactFloatBitPatterns)
{
  EXPECT_EQ(BitsOf(kTolerance), 0x3727C5ACu);
  EXPECT_EQ(BitsOf(Pi()), 0x40490FDBu);
  EXPECT_EQ(BitsOf(TwoPi()), 0x40C90FDBu);
  static_assert(kPi == Pi() && kTwoPi == TwoPi(), "the constants are known at compile time");
  EXPECT_EQ(BitsOf(kPiSeenByStaticInitialiser), 0x40490FDBu);
}

struct ToleranceCase
{
  double value;
  bool isZero;
};

TEST(MathComparisons, CountValuesWithinTheToleranceAsZeroForFloatAndDouble)
{
  // 0.00002 lies outside the tolerance and 0.000005 inside it, and each is mirrored in sign to
  // show the check uses the absolute difference.
  const ToleranceCase cases[] = {
      {0.0, true}, {0.00002, false}, {-0.00002, false}, {0.000005, true}, {-0.000005, true}, {5.0, false}, {-15.0, false}};
  // Widening the float tolerance to double gives the double overloads the same threshold, so one
  // isZero column serves both types.
  const double widenedTolerance = kTolerance;
  for (const ToleranceCase& testCase : cases) {
    const float value = static_cast<float>(testCase.value);
    EXPECT_EQ(IsZero(value, kTolerance), testCase.isZero) << testCase.value;
    EXPECT_EQ(IsZero(testCase.value, widenedTolerance), testCase.isZero) << testCase.value;
    EXPECT_EQ(IsEqual(0.0f, value, kTolerance), testCase.isZero) << testCase.value;
    // Swapping the arguments must not change the result.
    EXPECT_EQ(IsEqual(value, 0.0f, kTolerance), testCase.isZero) << "symmetric " << testCase.value;
    EXPECT_EQ(IsEqual(0.0, testCase.value, widenedTolerance), testCase.isZero) << testCase.value;
  }
}

TEST(MathComparisons, IncludeTheToleranceItself)
{
  // The bound is inclusive. A difference exactly equal to the tolerance counts, and 1.25 - 1.0 is
  // exactly 0.25 in float, so the third line tests equality right at the bound.
  EXPECT_TRUE(IsZero(kTolerance, kTolerance));
  EXPECT_TRUE(IsZero(-kTolerance, kTolerance));
  EXPECT_TRUE(IsEqual(1.0f, 1.0f + 0.25f, 0.25f));
  EXPECT_FALSE(IsEqual(0.00002f, -200000.0f, kTolerance));
}

TEST(MathComparisons, CompareIntegersExactly)
{
  // The integer overloads take no tolerance and compare exactly, so 1 and -1 are not zero.
  EXPECT_TRUE(IsZero(0));
  EXPECT_FALSE(IsZero(1));
  EXPECT_FALSE(IsZero(-1));
  EXPECT_TRUE(IsEqual(4, 4));
  EXPECT_FALSE(IsEqual(5, -5));
  EXPECT_FALSE(IsEqual(0, 1));
}

TEST(MathComparisons, TreatNaNAsNeitherZeroNorEqual)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with everything, so it is neither zero nor equal to anything, not even
  // itself.
  EXPECT_FALSE(IsZero(nan, kTolerance));
  EXPECT_FALSE(IsEqual(nan, nan, kTolerance));
  EXPECT_FALSE(IsEqual(0.0f, nan, kTolerance));
}

struct LimitCase
{
  int a;
  int b;
  int minimum;
  int maximum;
};

TEST(MathLimits, MinimumAndMaximumAgreeForFloatDoubleAndInt)
{
  // Each row gives a, b and the expected minimum and maximum; the same rows are replayed as int,
  // float and double.
  const LimitCase cases[] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, -1, -1, 0}, {5, -5, -5, 5}, {-10, 5, -10, 5}, {4, 4, 4, 4}};
  for (const LimitCase& c : cases) {
    EXPECT_EQ(Minimum(c.a, c.b), c.minimum);
    EXPECT_EQ(Maximum(c.a, c.b), c.maximum);
    EXPECT_EQ(Minimum(float(c.a), float(c.b)), float(c.minimum));
    EXPECT_EQ(Maximum(float(c.a), float(c.b)), float(c.maximum));
    EXPECT_EQ(Minimum(double(c.a), double(c.b)), double(c.minimum));
    EXPECT_EQ(Maximum(double(c.a), double(c.b)), double(c.maximum));
  }
}

TEST(MathLimits, TiesReturnTheDocumentedArgument)
{
  const float first = 2.0f;
  const float second = 2.0f;
  // Minimum and Maximum return references, so comparing addresses shows which argument won: on a
  // tie Minimum returns the second and Maximum the first.
  EXPECT_EQ(&Minimum(first, second), &second);
  EXPECT_EQ(&Maximum(first, second), &first);
}

TEST(MathLimits, NaNFallsThroughToTheRulesLastArgument)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float one = 1.0f;
  // A NaN comparison is false and behaves like a tie: Minimum(nan, one) returns the second
  // argument and Maximum(one, nan) the first, which is one both times.
  EXPECT_EQ(&Minimum(nan, one), &one);
  EXPECT_EQ(&Maximum(one, nan), &one);
  // Clamp passes NaN through unchanged instead of snapping it to a bound.
  EXPECT_TRUE(std::isnan(Clamp(nan, 0.0f, 1.0f)));
}

struct ClampCase
{
  float value;
  float minimum;
  float maximum;
  float expected;
  int expectedInt;
};

TEST(MathLimits, ClampKeepsValuesWithinTheBounds)
{
  // The int column truncates 0.5 to 0 before clamping, so it expects 0 where the float column
  // expects 0.5; the first two rows clamp into the empty range 0..0.
  const ClampCase cases[] = {{-1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {-1, -1, 0, -1, -1}, {1, 0, 1, 1, 1}, {0.5f, 0, 1, 0.5f, 0},
      {15, 20, 30, 20, 20}, {25, 20, 30, 25, 25}, {35, 20, 30, 30, 30}};
  for (const ClampCase& c : cases) {
    EXPECT_EQ(Clamp(c.value, c.minimum, c.maximum), c.expected) << c.value;
    EXPECT_EQ(Clamp(double(c.value), double(c.minimum), double(c.maximum)), double(c.expected)) << c.value;
    EXPECT_EQ(Clamp(int(c.value), int(c.minimum), int(c.maximum)), c.expectedInt) << c.value;
  }
}

TEST(MathLimits, ClampWithCrossedBoundsPrefersMinimumBelowItAndMaximumOtherwise)
{
  // With minimum 5 above maximum 2, values below 5 give 5 and values at or above 5 give 2: the
  // minimum test decides first and the maximum applies only when it fails.
  EXPECT_EQ(Clamp(1.0f, 5.0f, 2.0f), 5.0f);
  EXPECT_EQ(Clamp(3.0f, 5.0f, 2.0f), 5.0f);
  EXPECT_EQ(Clamp(5.0f, 5.0f, 2.0f), 2.0f);
  EXPECT_EQ(Clamp(9.0f, 5.0f, 2.0f), 2.0f);
}

struct AngleCase
{
  const char* name;
  AngleType<float> angle;
  float radians;
  float degrees;
};

TEST(Angles, ConvertBetweenUnitsExactlyInSinglePrecision)
{
  // Built from bits so that the expected radians for 90 degrees is an exact float rather than a
  // rounded decimal literal.
  const float halfPi = FloatFromBits(0x3FC90FDBu);
  const AngleCase cases[] = {
      {"pi radians", AngleType<float>(kPi, AngleUnit::Radians), kPi, 180.0f},
      {"180 degrees", AngleType<float>(180.0f, AngleUnit::Degrees), kPi, 180.0f},
      {"90.0_degrees", 90.0_degrees, halfPi, 90.0f},
      {"Radians(two pi)", Radians(kTwoPi), kTwoPi, 360.0f},
      {"Degrees(360)", Degrees(360.0f), kTwoPi, 360.0f},
      {"0.0_radians", 0.0_radians, 0.0f, 0.0f},
      {"0.0_degrees", 0.0_degrees, 0.0f, 0.0f},
  };
  for (const AngleCase& c : cases) {
    EXPECT_EQ(BitsOf(c.angle.AsRadians()), BitsOf(c.radians)) << c.name;
    // Degrees are compared with plain equality because every row here converts back to a whole
    // number of degrees exactly.
    EXPECT_EQ(c.angle.AsDegrees(), c.degrees) << c.name;
  }
}

TEST(Angles, LiteralRadiansNearHalfPiAreNinetyDegreesOnlyUnderALooserTolerance)
{
  // 1.570796 falls just short of the float nearest half pi and reads as 89.99998 degrees; the
  // 0.00002 gap is outside kTolerance but inside 0.0001.
  const AngleType<float> angle = 1.570796_radians;
  EXPECT_FLOAT_EQ(angle.AsDegrees(), 89.99998f);
  EXPECT_FALSE(IsEqual(angle.AsDegrees(), 90.0f, kTolerance));
  EXPECT_TRUE(IsEqual(angle.AsDegrees(), 90.0f, 0.0001f));
}

TEST(Angles, CompareWithinTheToleranceAndOrderExactly)
{
  const AngleType<float> pi(kPi, AngleUnit::Radians);
  const AngleType<float> oneEighty(180.0f, AngleUnit::Degrees);
  const AngleType<float> piOverTwo = Radians(FloatFromBits(0x3FC90FDBu));
  const AngleType<float> ninety = Degrees(90.0f);
  EXPECT_TRUE(pi == oneEighty);
  EXPECT_FALSE(pi != oneEighty);
  EXPECT_TRUE(piOverTwo == ninety);
  EXPECT_FALSE(piOverTwo == pi);
  EXPECT_TRUE(piOverTwo != pi);
  // == and != use the tolerance, so a difference of 0.000005 radians counts as equal and 0.00002
  // does not; < and > compare exactly, so equal angles are not less.
  EXPECT_TRUE(Radians(1.0f) == Radians(1.0f + 0.000005f));
  EXPECT_FALSE(Radians(1.0f) == Radians(1.00002f));
  EXPECT_TRUE(piOverTwo < pi);
  EXPECT_TRUE(pi > piOverTwo);
  EXPECT_FALSE(Radians(1.0f) < Radians(1.0f));
}

TEST(Angles, ArithmeticWorksOnRadiansAndNeverWraps)
{
  // Sums are formed in radians, so the result equals adding the two converted values, with no wrap
  // at 2 pi.
  EXPECT_EQ((Degrees(90.0f) + Degrees(90.0f)).AsRadians(), DegreesToRadians(90.0f) + DegreesToRadians(90.0f));
  EXPECT_EQ((-Radians(2.0f)).AsRadians(), -2.0f);
  EXPECT_EQ((Radians(2.0f) * 3.0f).AsRadians(), 6.0f);
  EXPECT_EQ((3.0f * Radians(2.0f)).AsRadians(), 6.0f);
  // 720 degrees stays at 4 pi instead of wrapping to zero.
  EXPECT_FLOAT_EQ(Degrees(720.0f).AsRadians(), 2.0f * kTwoPi);
  EXPECT_FLOAT_EQ(Degrees(-90.0f).AsDegrees(), -90.0f);
}

TEST(Angles, AnyUnitOtherThanRadiansReadsAsDegrees)
{
  // The out-of-range unit value 7 takes the degrees path, so 180 reads back as pi.
  EXPECT_EQ(AngleType<float>(180.0f, static_cast<AngleUnit>(7)).AsRadians(), kPi);
}

}  // namespace

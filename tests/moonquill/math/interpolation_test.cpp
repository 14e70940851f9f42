/*
 * Checks the easing curves of Interpolate at fixed points, the numbering of InterpolationMode, how
 * unknown modes are reported, and the value blends built on the curves. Expected values are worked
 * by hand, so each case checks one curve on its own.
 */
#include "moonquill/math/mq_interpolation.h"
#include "moonquill/math/mq_vector.h"

#include "math_printers.h"
#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Math;
using TestSupport::RecordingErrorHandler;

// The base curve of the exponential family is not 0 at 0 (2^-10), nor is
// the elastic one (-0.5 x 2^-10); every other curve runs from 0 to 1.
constexpr float kExponentialStart = 0.0009765625f;
// Both starts fit 2^(10 x (t - 1)) for ExponentialIn: 2^-10 at 0, and 2^-5 = 0.03125 at the half,
// as the table below expects.
constexpr float kElasticStart = -0.00048828125f;

struct EasingCase
{
  InterpolationMode mode;
  float atZero;
  float atHalf;
  float atOne;
};

TEST(Interpolation, EveryModeHasItsHandComputedValuesAtZeroHalfAndOne)
{
  // At the half, QuadraticIn gives 0.5^2 = 0.25, CubicIn 0.125 and QuinticIn 0.03125. Each Out
  // value is 1 minus its In value, and each InOut curve passes through 0.5. SineIn at the half is
  // 1 - cos(pi/4) = 0.29289322.
  const EasingCase cases[] = {
      {InterpolationMode::Linear, 0, 0.5f, 1},
      {InterpolationMode::QuadraticIn, 0, 0.25f, 1},
      {InterpolationMode::QuadraticOut, 0, 0.75f, 1},
      {InterpolationMode::QuadraticInOut, 0, 0.5f, 1},
      {InterpolationMode::CubicIn, 0, 0.125f, 1},
      {InterpolationMode::CubicOut, 0, 0.875f, 1},
      {InterpolationMode::CubicInOut, 0, 0.5f, 1},
      {InterpolationMode::QuarticIn, 0, 0.0625f, 1},
      {InterpolationMode::QuarticOut, 0, 0.9375f, 1},
      {InterpolationMode::QuarticInOut, 0, 0.5f, 1},
      {InterpolationMode::QuinticIn, 0, 0.03125f, 1},
      {InterpolationMode::QuinticOut, 0, 0.96875f, 1},
      {InterpolationMode::QuinticInOut, 0, 0.5f, 1},
      {InterpolationMode::ExponentialIn, kExponentialStart, 0.03125f, 1},
      {InterpolationMode::ExponentialOut, 0, 0.96875f, 1 - kExponentialStart},
      {InterpolationMode::ExponentialInOut, kExponentialStart / 2, 0.5f, 1 - kExponentialStart / 2},
      {InterpolationMode::SineIn, 0, 0.29289322f, 1},
      {InterpolationMode::SineOut, 0, 0.70710678f, 1},
      {InterpolationMode::SineInOut, 0, 0.5f, 1},
      {InterpolationMode::ElasticIn, kElasticStart, -0.015625f, 1},
      {InterpolationMode::ElasticOut, 0, 1.015625f, 1 - kElasticStart},
      {InterpolationMode::ElasticInOut, kElasticStart / 2, 0.5f, 1 - kElasticStart / 2},
      {InterpolationMode::BounceIn, 0, 0.765625f, 1},
      {InterpolationMode::BounceOut, 0, 0.234375f, 1},
      {InterpolationMode::BounceInOut, 0, 0.5f, 1},
  };
  // Twenty-five rows, one for each mode numbered 0 to 24.
  ASSERT_EQ(std::size(cases), 25u);
  for (const EasingCase& c : cases) {
    const int mode = static_cast<int>(c.mode);
    // The tolerance 2e-6 absorbs float rounding in the power and sine based curves.
    EXPECT_NEAR(Interpolate(0.0f, c.mode), c.atZero, 2e-6f) << "mode " << mode;
    EXPECT_NEAR(Interpolate(0.5f, c.mode), c.atHalf, 2e-6f) << "mode " << mode;
    EXPECT_NEAR(Interpolate(1.0f, c.mode), c.atOne, 2e-6f) << "mode " << mode;
  }
}

TEST(Interpolation, ModesKeepTheirFixedNumbers)
{
  EXPECT_EQ(static_cast<int>(InterpolationMode::CubicOut), 5);
  EXPECT_EQ(static_cast<int>(InterpolationMode::BounceInOut), 24);
  // Casting 5 reaches CubicOut, so a stored number selects the same curve.
  EXPECT_EQ(Interpolate(0.5f, static_cast<InterpolationMode>(5)), 0.875f);
}

TEST(Interpolation, BounceReachesOneEarlyThenBounces)
{
  // 1/2.75 (about 0.364) is where this curve first reaches 1; by 0.7 it is below 1 again.
  EXPECT_NEAR(Interpolate(1.0f / 2.75f, InterpolationMode::BounceIn), 1.0f, 1e-6f);
  EXPECT_LT(Interpolate(0.7f, InterpolationMode::BounceIn), 1.0f);
  EXPECT_NEAR(BounceEase(1.0f), 1.0f, 1e-6f);
}

TEST(Interpolation, UnknownModesAreReportedAndGiveZero)
{
  RecordingErrorHandler recorder;
  // 25 is one past BounceInOut and -1 is below Linear. Both are reported with their number and
  // give 0.
  EXPECT_EQ(Interpolate(0.5f, static_cast<InterpolationMode>(25)), 0.0f);
  EXPECT_EQ(Interpolate(0.5f, static_cast<InterpolationMode>(-1)), 0.0f);
  // With a weight of 0 the blend is 3 + (9 - 3) x 0 = 3. Only the first two of the three messages
  // are compared.
  EXPECT_EQ(Interpolate(0.5f, 3.0f, 9.0f, static_cast<InterpolationMode>(99)), 3.0f) << "a bad tween stays at its start";
  ASSERT_EQ(recorder.Messages().size(), 3u);
  EXPECT_EQ(recorder.Messages()[0], "mqInternalError: Unhandled case for InterpolationMode: 25\n");
  EXPECT_EQ(recorder.Messages()[1], "mqInternalError: Unhandled case for InterpolationMode: -1\n");
}

TEST(Interpolation, BlendsValuesWithoutClamping)
{
  // 10 + 0.25 x 10 = 12.5. CubicOut at the half is 0.875, so 8 x 0.875 = 7 per axis. QuadraticIn
  // at the half is 0.25, so (1, 1, 1) + 0.25 x (4, 0, -4) = (2, 1, 0).
  EXPECT_EQ(Interpolate(0.25f, 10.0f, 20.0f, InterpolationMode::Linear), 12.5f);
  EXPECT_EQ(Interpolate(0.5f, Vector2(0, 0), Vector2(8, -8), InterpolationMode::CubicOut), Vector2(7, -7));
  EXPECT_EQ(Interpolate(0.5f, Vector3(1, 1, 1), Vector3(5, 1, -3), InterpolationMode::QuadraticIn), Vector3(2, 1, 0));
  // Weights outside 0 to 1 extrapolate: 2 doubles the span and -1 mirrors it.
  EXPECT_EQ(InterpolateLinear(2.0f, Vector3(0, 0, 0), Vector3(1, 1, 1)), Vector3(2, 2, 2));
  EXPECT_EQ(InterpolateLinear(-1.0f, Vector3(0, 0, 0), Vector3(1, 2, 3)), Vector3(-1, -2, -3));
}

TEST(Interpolation, CubicBezierRunsFromFirstToLastPoint)
{
  const Vector3 p0(0, 0, 0);
  const Vector3 p1(0, 1, 0);
  const Vector3 p2(1, 1, 0);
  const Vector3 p3(1, 0, 0);
  EXPECT_EQ(InterpolateCubicBezier(0.0f, p0, p1, p2, p3), p0);
  // At the half the Bernstein weights are 1/8, 3/8, 3/8, 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 +
  // 3/8 = 0.75.
  EXPECT_EQ(InterpolateCubicBezier(0.5f, p0, p1, p2, p3), Vector3(0.5f, 0.75f, 0));
  EXPECT_EQ(InterpolateCubicBezier(1.0f, p0, p1, p2, p3), p3);
}

}  // namespace

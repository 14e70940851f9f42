/*
 * Checks the unstable Quaternion type: its constructors, component-wise arithmetic, tolerant
 * equality and normalization, and the pointer-taking free functions that mirror them. The free
 * functions write through a result pointer that may be one of the inputs, and they return that
 * pointer. When an argument is null, they report each null one through the error handler, in an
 * order that differs per function, and leave the result untouched. A RecordingErrorHandler
 * collects those messages so that the last test can compare the whole sequence.
 */
#include "moonquill/math/unstable/mq_quaternion.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Moonquill::Math::Unstable {

// Declared in Quaternion's own namespace so that gtest finds it by argument-dependent lookup and
// prints failed comparisons as (x, y, z, w).
inline void PrintTo(const Quaternion& value, std::ostream* stream)
{
  *stream << "(" << value.x << ", " << value.y << ", " << value.z << ", " << value.w << ")";
}

}  // namespace Moonquill::Math::Unstable

namespace {

using Moonquill::Math::Unstable::Quaternion;
using namespace Moonquill::Math::Unstable;
using TestSupport::RecordingErrorHandler;

// The quaternion functions name their operands left and right, while the vector functions use
// leftSide and rightSide.
const std::string kNullLeft = "mqExternalError: Invalid parameter for left, expected valid pointer.";
const std::string kNullRight = "mqExternalError: Invalid parameter for right, expected valid pointer.";
const std::string kNullResult = "mqExternalError: Invalid parameter for result, expected valid pointer.";
const std::string kNullInput = "mqExternalError: Invalid parameter for input, expected valid pointer.";

TEST(Quaternion, DefaultsToTheIdentityWithWLast)
{
  const Quaternion identity;
  EXPECT_EQ(identity, Quaternion(0, 0, 0, 1));
  EXPECT_EQ(Quaternion::Identity(), identity);
  // The conversion to const float* gives the components in x, y, z, w order, so index 3 is w.
  const float* components = identity;
  EXPECT_EQ(components[3], 1.0f);
  const float values[4] = {1, 2, 3, 4};
  Quaternion copy(values);
  copy[0] = 9.0f;
  EXPECT_EQ(copy, Quaternion(9, 2, 3, 4));
}

TEST(Quaternion, ArithmeticWorksComponentWise)
{
  const Quaternion a(1, 2, 3, 4);
  const Quaternion b(4, 3, 2, 1);
  EXPECT_EQ(a + b, Quaternion(5, 5, 5, 5));
  EXPECT_EQ(a - b, Quaternion(-3, -1, 1, 3));
  EXPECT_EQ(-a, Quaternion(-1, -2, -3, -4));
  EXPECT_EQ(a * 2.0f, Quaternion(2, 4, 6, 8));
  EXPECT_EQ(2.0f * a, Quaternion(2, 4, 6, 8));
  EXPECT_EQ(a / 2.0f, Quaternion(0.5f, 1, 1.5f, 2));
  Quaternion c(a);
  c += b;
  c -= a;
  c *= 3.0f;
  c /= 6.0f;
  // Traced: a + b = (5, 5, 5, 5); minus a gives (4, 3, 2, 1); times 3 gives (12, 9, 6, 3); divided
  // by 6 gives (2, 1.5, 1, 0.5).
  EXPECT_EQ(c, Quaternion(2, 1.5f, 1, 0.5f));
  // 1 + 4 + 9 + 16 = 30.
  EXPECT_EQ(a.MagnitudeSquared(), 30.0f);
  // A difference of 0.000005 still compares equal and 0.00002 does not, so the tolerance lies
  // between them.
  EXPECT_TRUE(a == Quaternion(1.000005f, 2, 3, 4));
  EXPECT_TRUE(a != Quaternion(1.00002f, 2, 3, 4));
}

TEST(Quaternion, NormalizesAndTurnsZeroIntoTheIdentity)
{
  Quaternion value(1, 2, 2, 4);
  // Normalize returns the magnitude it divided by: sqrt(1 + 4 + 4 + 16) = 5.
  EXPECT_EQ(value.Normalize(), 5.0f);
  EXPECT_EQ(value, Quaternion(0.2f, 0.4f, 0.4f, 0.8f));

  // A zero vector stays zero, but a zero quaternion normalizes to the identity, and Normalize
  // returns 0.
  Quaternion zero(0, 0, 0, 0);
  EXPECT_EQ(zero.GetNormalized(), Quaternion::Identity());
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_EQ(zero, Quaternion::Identity());

  // A magnitude of 0.000005 counts as zero, so this also becomes the identity rather than (1, 0,
  // 0, 0).
  Quaternion tiny(0.000005f, 0, 0, 0);
  tiny.Normalize();
  EXPECT_EQ(tiny, Quaternion::Identity());

  Quaternion result(7, 7, 7, 7);
  const Quaternion zeroInput(0, 0, 0, 0);
  float magnitude = 9.0f;
  // The magnitude out-parameter is overwritten, here from 9 to 0.
  QuaternionNormalize(&result, &zeroInput, magnitude);
  EXPECT_EQ(result, Quaternion::Identity());
  EXPECT_EQ(magnitude, 0.0f);
  Quaternion inPlace(0, 3, 0, 4);
  // Result and input may be the same object: (0, 3, 0, 4) has magnitude 5 and becomes (0, 0.6, 0,
  // 0.8).
  QuaternionNormalize(&inPlace, &inPlace);
  EXPECT_EQ(inPlace, Quaternion(0, 0.6f, 0, 0.8f));
  EXPECT_EQ(QuaternionMagnitude(&inPlace), 1.0f);
  EXPECT_EQ(QuaternionMagnitudeSquared(&inPlace), 1.0f);
}

TEST(Quaternion, FreeFunctionsAllowResultToBeAnInput)
{
  Quaternion value(1, 2, 3, 4);
  const Quaternion other(1, 1, 1, 1);
  // Each call returns its result pointer. Traced: (2, 3, 4, 5), then back to (1, 2, 3, 4), times 4
  // gives (4, 8, 12, 16), halved gives (2, 4, 6, 8), and negation gives the expected value.
  EXPECT_EQ(QuaternionAdd(&value, &value, &other), &value);
  QuaternionSubtract(&value, &value, &other);
  QuaternionScale(&value, &value, 4.0f);
  QuaternionScaleDivide(&value, &value, 2.0f);
  QuaternionNegate(&value, &value);
  EXPECT_EQ(value, Quaternion(-2, -4, -6, -8));
}

TEST(Quaternion, FreeFunctionsReportNullPointersInTheirOwnOrderAndTouchNothing)
{
  RecordingErrorHandler recorder;
  const Quaternion value(1, 2, 3, 4);
  Quaternion result(7, 7, 7, 7);
  // Every null argument of a call is reported, not only the first. Add reports left before result,
  // Negate reports input before result, and Scale and Normalize report result before input.
  QuaternionAdd(nullptr, nullptr, &value);
  QuaternionSubtract(&result, &value, nullptr);
  QuaternionNegate(nullptr, nullptr);
  QuaternionScale(nullptr, nullptr, 2.0f);
  QuaternionScaleDivide(&result, nullptr, 2.0f);
  float magnitude = 3.0f;
  QuaternionNormalize(nullptr, nullptr, magnitude);
  // A null input still sets the magnitude out-parameter to 0.
  EXPECT_EQ(magnitude, 0.0f);
  EXPECT_EQ(result, Quaternion(7, 7, 7, 7));
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{kNullLeft, kNullResult, kNullRight, kNullInput, kNullResult,
                                     kNullResult, kNullInput, kNullInput, kNullResult, kNullInput}));
}

}  // namespace

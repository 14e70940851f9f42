/*
 * Checks Vector2, Vector3 and Vector4: their packed float layout, member operators, tolerant
 * comparison, cross product, normalization and SetLength. It also checks the pointer-taking free
 * functions and the heading conversions between angles and directions. The free functions write
 * through a result pointer that may be one of the inputs, and they return that pointer. A null
 * argument is reported through the error handler; the result is then left unwritten and queries
 * return zero. A RecordingErrorHandler collects the messages and is cleared between groups, so
 * each expected list covers only the calls just made.
 */
#include "moonquill/math/mq_vector.h"

#include "math_printers.h"
#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Math;
using TestSupport::RecordingErrorHandler;

const std::string kNullResult = "mqExternalError: Invalid parameter for result, expected valid pointer.";
// The vector functions name their operands leftSide and rightSide in these messages.
const std::string kNullLeft = "mqExternalError: Invalid parameter for leftSide, expected valid pointer.";
const std::string kNullRight = "mqExternalError: Invalid parameter for rightSide, expected valid pointer.";
const std::string kNullInput = "mqExternalError: Invalid parameter for input, expected valid pointer.";

TEST(Vectors, AreTightlyPackedFloatsWithZeroDefaults)
{
  const Vector3 points[2] = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
  // The six floats of the array follow one another with no padding, so reading past points[0]
  // through this pointer continues into points[1].
  const float* floats = points[0];
  for (int index = 0; index < 6; ++index) {
    EXPECT_EQ(floats[index], index + 1.0f);
  }
  EXPECT_EQ(Vector2(), Vector2(0, 0));
  EXPECT_EQ(Vector4(), Vector4(0, 0, 0, 0));
  const float components[4] = {7, 8, 9, 10};
  EXPECT_EQ(Vector4(components), Vector4(7, 8, 9, 10));
  // A Vector3 built from a four-float array takes the first three floats.
  EXPECT_EQ(Vector3(components), Vector3(7, 8, 9));

  Vector4 vector(1, 2, 3, 4);
  // Index 3 of a Vector4 is w.
  vector[3] = 40.0f;
  EXPECT_EQ(vector.w, 40.0f);
}

TEST(Vectors, MemberArithmeticWorksComponentWise)
{
  const Vector3 a(1, 2, 3);
  const Vector3 b(4, -5, 6);
  EXPECT_EQ(a + b, Vector3(5, -3, 9));
  EXPECT_EQ(a - b, Vector3(-3, 7, -3));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
  EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
  // Vector times vector is the dot product: 4 - 10 + 18 = 12, and in the Vector4 case 5 + 12 + 21
  // + 32 = 70.
  EXPECT_EQ(a * b, 4.0f - 10.0f + 18.0f);
  EXPECT_EQ(Vector4(1, 2, 3, 4) * Vector4(5, 6, 7, 8), 70.0f);

  Vector2 c(1, 2);
  // Compound operators return the vector itself. Traced: (2, 3); minus 0.5 gives (1.5, 2.5); times
  // 4 gives (6, 10); halved gives (3, 5).
  EXPECT_EQ(&(c += Vector2(1, 1)), &c);
  c -= Vector2(0.5f, 0.5f);
  c *= 4.0f;
  c /= 2.0f;
  EXPECT_EQ(c, Vector2(3, 5));
}

TEST(Vectors, CompareWithinTheTolerance)
{
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000005f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.00002f, 2, 3));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.00002f));
}

TEST(Vectors, CrossProductIsRightHanded)
{
  EXPECT_EQ(Vector3(1, 0, 0) ^ Vector3(0, 1, 0), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3(0, 1, 0) ^ Vector3(0, 0, 1), Vector3(1, 0, 0));
  // The ^ operator is the cross product: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
  EXPECT_EQ(Vector3(1, 2, 3) ^ Vector3(4, 5, 6), Vector3(-3, 6, -3));
  Vector3 result;
  const Vector3 left(1, 2, 3);
  const Vector3 right(4, 5, 6);
  EXPECT_EQ(*Vector3CrossProduct(&result, &left, &right), Vector3(-3, 6, -3));
}

TEST(Vectors, NormalizeTreatsLengthsWithinTheToleranceAsZero)
{
  Vector3 zero;
  // A zero vector stays zero and Normalize returns 0, unlike the quaternion, which becomes the
  // identity.
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_EQ(zero, Vector3::Zero());

  Vector3 tiny(0.000005f, 0, 0);
  // At length 0.000005, Normalize returns the length but does not scale the vector, and
  // GetNormalized gives zero. At 0.00002 the vector is scaled to unit length, so the cut-off lies
  // between the two.
  EXPECT_FLOAT_EQ(tiny.Normalize(), 0.000005f);
  EXPECT_EQ(tiny.x, 0.000005f) << "left unchanged";
  EXPECT_EQ(Vector3(0.000005f, 0, 0).GetNormalized(), Vector3::Zero());

  Vector3 small(0.00002f, 0, 0);
  small.Normalize();
  EXPECT_EQ(small, Vector3(1, 0, 0));

  Vector2 vector(3, 4);
  EXPECT_EQ(vector.Normalize(), 5.0f);
  EXPECT_EQ(vector, Vector2(0.6f, 0.8f));
  EXPECT_EQ(Vector2(3, 4).GetNormalized(), Vector2(0.6f, 0.8f));
}

TEST(Vectors, SetLengthScalesTheDirection)
{
  Vector2 vector(3, 4);
  // (3, 4) has length 5, so a length of 10 doubles it. A negative length reverses the direction,
  // and a zero vector stays zero.
  EXPECT_EQ(vector.SetLength(10.0f), Vector2(6, 8));
  EXPECT_EQ(Vector2(3, 4).SetLength(-5.0f), Vector2(-3, -4));
  EXPECT_EQ(Vector3().SetLength(10.0f), Vector3::Zero());
  // (1, 1, 1, 1) has length 2; EXPECT_FLOAT_EQ allows for rounding in the square root.
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).SetLength(4.0f).Magnitude(), 4.0f);
}

TEST(VectorFunctions, ComputeLikeTheMemberOperatorsAndAllowResultToBeAnInput)
{
  Vector4 a(1, 2, 3, 4);
  const Vector4 b(10, 20, 30, 40);
  // Traced: (11, 22, 33, 44), then back to (1, 2, 3, 4), then times 3 gives (3, 6, 9, 12).
  // Dividing by 3 and negating gives (-1, -2, -3, -4), whose dot product with b is -(10 + 40 + 90
  // + 160) = -300.
  EXPECT_EQ(Vector4Add(&a, &a, &b), &a);
  EXPECT_EQ(a, Vector4(11, 22, 33, 44));
  Vector4Subtract(&a, &a, &b);
  EXPECT_EQ(a, Vector4(1, 2, 3, 4));
  Vector4Scale(&a, &a, 3.0f);
  EXPECT_EQ(a, Vector4(3, 6, 9, 12));
  Vector4ScaleDivide(&a, &a, 3.0f);
  Vector4Negate(&a, &a);
  EXPECT_EQ(a, Vector4(-1, -2, -3, -4));
  EXPECT_EQ(Vector4DotProduct(&a, &b), -300.0f);
  EXPECT_EQ(Vector4MagnitudeSquared(&a), 30.0f);

  Vector2 direction(3, 4);
  float magnitude = 0.0f;
  Vector2Normalize(&direction, &direction, magnitude);
  EXPECT_EQ(magnitude, 5.0f);
  EXPECT_EQ(direction, Vector2(0.6f, 0.8f));
  EXPECT_EQ(Vector2Magnitude(&direction), 1.0f);

  Vector3 zero;
  Vector3 normalized(9, 9, 9);
  // Normalizing zero overwrites the result with zero and sets the magnitude to 0.
  Vector3Normalize(&normalized, &zero, magnitude);
  EXPECT_EQ(normalized, Vector3::Zero());
  EXPECT_EQ(magnitude, 0.0f);
}

// A null pointer is reported, in the documented order, and the function
// then neither reads nor writes through any pointer.
TEST(VectorFunctions, ReportEveryNullPointerInOrderAndTouchNothing)
{
  RecordingErrorHandler recorder;
  const Vector3 value(1, 2, 3);
  Vector3 result(7, 7, 7);

  // With result and left both null, Add returns nullptr and reports result before left, the
  // reverse of the quaternion Add.
  EXPECT_EQ(Vector3Add(nullptr, nullptr, &value), nullptr);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{kNullResult, kNullLeft}));
  recorder.Clear();

  Vector3Subtract(&result, &value, nullptr);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{kNullRight}));
  EXPECT_EQ(result, Vector3(7, 7, 7));
  recorder.Clear();

  Vector2Scale(nullptr, nullptr, 2.0f);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{kNullResult, kNullInput}));
  recorder.Clear();

  float magnitude = 5.0f;
  // A null input still resets the magnitude out-parameter from 5 to 0.
  Vector4Normalize(nullptr, nullptr, magnitude);
  EXPECT_EQ(magnitude, 0.0f);
  Vector3ScaleDivide(&result, nullptr, 2.0f);
  Vector2Negate(nullptr, nullptr);
  EXPECT_EQ(Vector3DotProduct(nullptr, &value), 0.0f);
  EXPECT_EQ(Vector4Magnitude(nullptr), 0.0f);
  EXPECT_EQ(Vector2MagnitudeSquared(nullptr), 0.0f);
  // Messages by call: Normalize reports result then input; ScaleDivide reports input; Negate
  // reports result then input; DotProduct reports leftSide only; Magnitude and MagnitudeSquared
  // report input and return 0.
  EXPECT_EQ(recorder.Messages(),
      (std::vector<std::string>{kNullResult, kNullInput, kNullInput, kNullResult, kNullInput, kNullLeft, kNullInput, kNullInput}));
  EXPECT_EQ(result, Vector3(7, 7, 7));
  recorder.Clear();

  // Only the null arguments are named; the valid leftSide produces no message.
  Vector3CrossProduct(nullptr, &value, nullptr);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{kNullResult, kNullRight}));
}

TEST(VectorFunctions, CrossProductReportsSharedArgumentsAndStillComputes)
{
  RecordingErrorHandler recorder;
  Vector3 left(1, 2, 3);
  const Vector3 right(4, 5, 6);
  Vector3CrossProduct(&left, &left, &right);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  // Passing the result as leftSide gives exactly one message, and it lacks the mqExternalError
  // prefix that the other messages carry.
  EXPECT_EQ(recorder.Messages()[0], "Invalid parameter; expected result to be different than leftSide and rightSide");
  EXPECT_NE(left, Vector3(-3, 6, -3)) << "components are overwritten while still being read";

  recorder.Clear();
  Vector3 result;
  // The same vector on both sides is reported but still computed, and a vector crossed with itself
  // is zero.
  Vector3CrossProduct(&result, &right, &right);
  EXPECT_EQ(recorder.Messages(),
      (std::vector<std::string>{"mqExternalError: Invalid parameter; expected leftSide to be different from rightSide."}));
  EXPECT_EQ(result, Vector3::Zero());
}

// One row of the angle table: two vectors and their expected angle in degrees.
struct AngleBetweenCase
{
  Vector3 left;
  Vector3 right;
  float degrees;
};

TEST(VectorAngles, AngleBetweenIsUnsignedAndZeroForZeroVectors)
{
  // (1, 1, 0) against (3, 0, 0) has cosine 3 / (3 * sqrt 2), so 45 degrees. Swapping the first
  // pair gives the same 90, so the angle has no sign, and a zero vector gives 0.
  const AngleBetweenCase cases[] = {
      {Vector3(1, 0, 0), Vector3(0, -1, 0), 90.0f},
      {Vector3(0, -1, 0), Vector3(1, 0, 0), 90.0f},
      {Vector3(1, 0, 0), Vector3(-1, 0, 0), 180.0f},
      {Vector3(2, 0, 0), Vector3(5, 0, 0), 0.0f},
      {Vector3(1, 1, 0), Vector3(3, 0, 0), 45.0f},
      {Vector3(0, 0, 0), Vector3(1, 0, 0), 0.0f},
      {Vector3(1e-3f, 0, 0), Vector3(1e-3f, 0, 0), 0.0f},
  };
  for (const AngleBetweenCase& c : cases) {
    EXPECT_NEAR(Vector3AngleBetween(&c.left, &c.right).AsDegrees(), c.degrees, 1e-4f);
  }
}

// One heading row: a unit direction and its heading in degrees.
struct HeadingCase
{
  Vector3 direction;
  float degrees;
};

TEST(VectorAngles, HeadingsRunClockwiseFromMinusZAndInvertEachOther)
{
  // Headings start at -Z and turn toward +X: -Z is 0, +X is 90, +Z is 180 and -X is 270. The unit
  // vector halfway between -Z and +X is 45.
  const HeadingCase cases[] = {
      {Vector3(0, 0, -1), 0.0f}, {Vector3(1, 0, 0), 90.0f}, {Vector3(0, 0, 1), 180.0f}, {Vector3(-1, 0, 0), 270.0f},
      {Vector3(0.70710678f, 0, -0.70710678f), 45.0f}, {Vector3(-0.70710678f, 0, -0.70710678f), 315.0f}};
  for (const HeadingCase& c : cases) {
    EXPECT_NEAR(Vector3ToRotation(c.direction).AsDegrees(), c.degrees, 1e-3f);
    // Converting back must give the same direction within the vector tolerance.
    EXPECT_EQ(RotationToVector3(Degrees(c.degrees)), c.direction) << c.degrees;

    // The 2D forms use the direction's x and z as the vector's x and y.
    const Vector2 flat(c.direction.x, c.direction.z);
    EXPECT_NEAR(Vector2ToRotation(flat).AsDegrees(), c.degrees, 1e-3f);
    EXPECT_EQ(RotationToVector2(Degrees(c.degrees)), flat) << c.degrees;
  }
}

TEST(VectorAngles, RotationToVectorAlsoWritesIntoAResult)
{
  Vector2 flat(9, 9);
  // This overload writes into the given vector and returns it. 90 degrees gives (1, 0), and every
  // old component is replaced, including y of the Vector3.
  EXPECT_EQ(&RotationToVector2(flat, Degrees(90.0f)), &flat);
  EXPECT_EQ(flat, Vector2(1, 0));
  Vector3 direction(9, 9, 9);
  EXPECT_EQ(&RotationToVector3(direction, Degrees(270.0f)), &direction);
  EXPECT_EQ(direction, Vector3(-1, 0, 0));
}

}  // namespace

/*
 * Checks the matrix builder functions against hand-worked layouts and against GLM, using the
 * oracle's conventions: our angle is GLM's negated, and our composition order is GLM's reversed.
 * Builders that write through a pointer start from kGarbage, so any element they skip shows up as
 * 32. Random cases come from fixed seeds. Error reports go to a RecordingErrorHandler, so the
 * look-at cases can check exactly which inputs are reported.
 */
#include "moonquill/math/mq_matrix.h"

#include "glm_oracle.h"
#include "math_printers.h"
#include "support/recording_error_handler.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Math;
using MathTest::ElementsNear;
using MathTest::kRandomCaseCount;
using MathTest::RandomInputs;
using MathTest::ToGlm;
using TestSupport::RecordingErrorHandler;

// Builders must overwrite all 16 elements: anything left shows up as 32.
const Matrix4 kGarbage(32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32);

// Vector overload beside the oracle's matrix one; copies the three components.
glm::vec3 ToGlm(const Vector3& vector)
{
  return glm::vec3(vector.x, vector.y, vector.z);
}

struct TurnCase
{
  const char* name;
  // The signature shared by the three principal rotation builders: fill the result and return it.
  Matrix4* (*builder)(Matrix4*, AngleType<float>);
  Vector3 axis;
  Vector3 from;
  Vector3 to;
};

// With row vectors a positive angle turns clockwise seen from the axis.
TEST(MatrixBuilders, PrincipalRotationsTurnClockwiseSeenFromTheAxis)
{
  // A 90 degree turn about x takes +y to -z, about y it takes +x to +z, and about z it takes +x to
  // -y.
  const TurnCase cases[] = {
      {"x", MatrixCreateRotationX, Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1)},
      {"y", MatrixCreateRotationY, Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
      {"z", MatrixCreateRotationZ, Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, -1, 0)},
  };
  for (const TurnCase& c : cases) {
    Matrix4 rotation(kGarbage);
    c.builder(&rotation, Degrees(90.0f));
    EXPECT_EQ(rotation.TransformCoordinate(c.from), c.to) << c.name;
    // Rotations carry no translation, and elements 12 to 15 stay 0, 0, 0, 1.
    EXPECT_EQ(rotation.GetPosition(), Vector3::Zero()) << c.name;
    EXPECT_EQ(Vector4(&rotation[12]), Vector4(0, 0, 0, 1)) << c.name;
    // For every angle, including 0 and a full 360, the axis-angle builder on the unit axis gives
    // the same matrix as the principal builder.
    for (const float degrees : {45.0f, -22.5f, 90.0f, 0.0f, 360.0f}) {
      c.builder(&rotation, Degrees(degrees));
      Matrix4 aboutAxis(kGarbage);
      EXPECT_EQ(*MatrixCreateRotationA(&aboutAxis, &c.axis, Degrees(degrees)), rotation) << c.name << " " << degrees;
    }
  }
  Matrix4 built(kGarbage);
  EXPECT_EQ(Matrix4::RotationX(Degrees(30.0f)), *MatrixCreateRotationX(&built, Degrees(30.0f)));
}

TEST(MatrixBuilders, PrincipalRotationsHaveTheDocumentedLayout)
{
  const float s = std::sin(DegreesToRadians(45.0f));
  const float c = std::cos(DegreesToRadians(45.0f));
  // With s and c of 45 degrees, X puts -s at element 6 and s at element 9. Y puts s at element 2
  // and -s at element 8. Z puts -s at element 1 and s at element 4.
  EXPECT_EQ(Matrix4::RotationX(Degrees(45.0f)), Matrix4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1));
  EXPECT_EQ(Matrix4::RotationY(Degrees(45.0f)), Matrix4(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1));
  EXPECT_EQ(Matrix4::RotationZ(Degrees(45.0f)), Matrix4(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(MatrixBuilders, RotationsAboutAnyAxisAgreeWithGlmTurnedTheOtherWay)
{
  RandomInputs random(11);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    // Axes are random and not unit length; glm::rotate normalises its axis, so agreement requires
    // the builder to give the same result for any length.
    const Vector3 axis = random.Vector(3.0f);
    const float radians = random.Uniform(-7.0f, 7.0f);
    Matrix4 rotation(kGarbage);
    MatrixCreateRotationA(&rotation, &axis, Radians(radians));
    EXPECT_TRUE(ElementsNear(rotation, glm::rotate(glm::mat4(1.0f), -radians, ToGlm(axis)), 2e-6f)) << round;
  }
}

TEST(MatrixBuilders, ZeroAxisGivesAUniformScaleByTheCosine)
{
  const Vector3 zero;
  Matrix4 result(kGarbage);
  MatrixCreateRotationA(&result, &zero, Degrees(60.0f));
  // The zero axis yields cos 60 = 0.5 on the first three diagonal entries.
  EXPECT_EQ(result, Matrix4::Scaling(0.5f, 0.5f, 0.5f));
}

TEST(MatrixBuilders, TranslationAndScaleAgreeWithGlm)
{
  RandomInputs random(12);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    const Vector3 offset = random.Vector(100.0f);
    Matrix4 result(kGarbage);
    // Tolerance 0: translation and scale must match GLM element for element.
    EXPECT_TRUE(ElementsNear(*MatrixCreateTranslation(&result, &offset), glm::translate(glm::mat4(1.0f), ToGlm(offset)), 0.0f));
    result = kGarbage;
    EXPECT_TRUE(ElementsNear(*MatrixCreateScale(&result, &offset), glm::scale(glm::mat4(1.0f), ToGlm(offset)), 0.0f));
    EXPECT_EQ(Matrix4::Translation(offset), Matrix4::Translation(offset.x, offset.y, offset.z));
    result = kGarbage;
    // Identity also overwrites every garbage element.
    EXPECT_EQ(*MatrixCreateIdentity(&result), Matrix4());
  }
}

TEST(MatrixBuilders, CompositionAppliesTheNewTransformFirstLikeGlm)
{
  RandomInputs random(13);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    const Matrix4 matrix = random.Matrix(2.0f);
    const Vector3 vector = random.Vector(4.0f);
    const float radians = random.Uniform(-3.0f, 3.0f);
    const glm::mat4 oracle = ToGlm(matrix);
    // glm::translate(M, v) is M * T, which applies T first. Our Translate(matrix, v) must match
    // it, so the offset passes through the matrix.
    EXPECT_TRUE(ElementsNear(Translate(matrix, vector), glm::translate(oracle, ToGlm(vector)), 1e-6f)) << round;
    EXPECT_TRUE(ElementsNear(Scale(matrix, vector), glm::scale(oracle, ToGlm(vector)), 1e-6f)) << round;
    EXPECT_TRUE(ElementsNear(Rotate(matrix, vector, Radians(radians)), glm::rotate(oracle, -radians, ToGlm(vector)), 1e-5f))
        << round;
    const std::size_t axisIndex = static_cast<std::size_t>(round % 3);
    // Rotating about axis index i equals rotating about the matrix's own basis row i.
    EXPECT_EQ(Rotate(axisIndex, matrix, Radians(radians)), Rotate(matrix, matrix.GetBasis(axisIndex), Radians(radians)));
  }
}

TEST(MatrixBuilders, CompositionWorksInTheMatrixsOwnFrame)
{
  // RotationY of 90 degrees turns +x into +z, so an offset of 5 along local x lands at (0, 0, 5).
  const Matrix4 moved = Translate(Matrix4::RotationY(Degrees(90.0f)), 5, 0, 0);
  EXPECT_EQ(moved.GetPosition(), Vector3(0, 0, 5));
  EXPECT_EQ(Translate(Matrix4(), 4, -7, 3), Matrix4::Translation(4, -7, 3));
  EXPECT_EQ(Scale(Matrix4(), 5, 5, 5), Matrix4(5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1));
}

struct LookAtCase
{
  Vector3 eye;
  Vector3 target;
  Vector3 unitUp;
};

TEST(MatrixBuilders, LookAtIsRightHandedLikeGlm)
{
  const LookAtCase fixedCases[] = {
      {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 1, 0)},
      {Vector3(5, 0, 0), Vector3(10, 0, 0), Vector3(0, 1, 0)},
      {Vector3(0, 10, 0), Vector3(0, -10, 0), Vector3(1, 0, 0)},
      {Vector3(30, 0, 0), Vector3(-10, 20, 0), Vector3(0, 0, 1)},
      {Vector3(40, 0, 0), Vector3(0, 20, -10), Vector3(0, 0, -1)},
  };
  // Five hand-picked cases, then random ones up to 300 in all.
  std::vector<LookAtCase> cases(std::begin(fixedCases), std::end(fixedCases));
  RandomInputs random(14);
  while (cases.size() < static_cast<std::size_t>(kRandomCaseCount)) {
    const LookAtCase candidate{random.Vector(50.0f), random.Vector(50.0f), random.UnitVector()};
    const Vector3 direction = (candidate.eye - candidate.target).GetNormalized();
    // Skips candidates whose eye and target coincide, since the normalised direction is then not
    // unit length. Also skips candidates whose up is within about 8 degrees of the direction. Both
    // are reported as errors, and the recorder must stay empty.
    if (direction.Magnitude() > 0.5f && std::fabs(direction * candidate.unitUp) < 0.99f) {
      cases.push_back(candidate);
    }
  }
  RecordingErrorHandler recorder;
  for (const LookAtCase& c : cases) {
    Matrix4 view;
    MatrixCreateLookAt(&view, &c.eye, &c.target, &c.unitUp);
    // glm::lookAtRH builds a right-handed view, matching the builder's.
    EXPECT_TRUE(ElementsNear(view, glm::lookAtRH(ToGlm(c.eye), ToGlm(c.target), ToGlm(c.unitUp)), 1e-5f));
    const Vector3 ahead = c.eye + (c.target - c.eye).GetNormalized() * 3.0f;
    // A point three units ahead of the eye must map to (0, 0, -3) in view space.
    EXPECT_EQ(view.TransformCoordinate(ahead), Vector3(0, 0, -3)) << "looks along -z";
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(MatrixBuilders, LookAtWritesTwelveElementsOnly)
{
  const Vector3 eye(0, 0, 5);
  const Vector3 target;
  const Vector3 up(0, 1, 0);
  Matrix4 view(kGarbage);
  MatrixCreateLookAt(&view, &eye, &target, &up);
  // An eye at z = 5 looking at the origin gives an identity rotation and -5 in element 14.
  // Elements 3, 7, 11 and 15 keep their 32.
  EXPECT_EQ(view, Matrix4(1, 0, 0, 32, 0, 1, 0, 32, 0, 0, 1, 32, 0, 0, -5, 32));
}

TEST(MatrixBuilders, LookAtReportsBadVectorsAndStillComputes)
{
  RecordingErrorHandler recorder;
  const Vector3 origin;
  const Vector3 above(0, 10, 0);
  const Vector3 longUp(0, 2, 0);
  const Vector3 up(0, 1, 0);
  const Vector3 eye(0, 0, 5);
  Matrix4 view;
  // Each call trips one check: an up of length 2, an up parallel to the line of sight from (0, 10,
  // 0) to the origin, and a target equal to the eye. Each call still writes the matrix.
  MatrixCreateLookAt(&view, &eye, &origin, &longUp);
  MatrixCreateLookAt(&view, &above, &origin, &up);
  MatrixCreateLookAt(&view, &eye, &eye, &up);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{
                                     "mqExternalError: Invalid unitUp, this is not a unit length vector.",
                                     "mqExternalError: Invalid looking direction, parallel to unitUp.",
                                     "mqExternalError: Invalid parameter; This would result in looking directly at eye position.",
                                 }));
  // The last call's zero direction leaves a zero first basis row.
  EXPECT_EQ(view.GetBasis(0), Vector3(0, 0, 0)) << "a zero direction gives a degenerate matrix";
}

TEST(MatrixBuilders, LookAtWritesNothingThroughNullPointers)
{
  RecordingErrorHandler recorder;
  const Vector3 eye(0, 0, 5);
  const Vector3 target;
  const Vector3 up(0, 1, 0);
  // A null result returns null. A null eye returns before writing, so view keeps every garbage
  // element.
  EXPECT_EQ(MatrixCreateLookAt(nullptr, &eye, &target, &up), nullptr);
  Matrix4 view(kGarbage);
  MatrixCreateLookAt(&view, nullptr, &target, &up);
  EXPECT_EQ(view, kGarbage);
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{
                                     "mqExternalError: Invalid parameter; Expected result to be valid pointer.",
                                     "mqExternalError: Invalid parameter for eye, expected valid pointer.",
                                 }));
}

TEST(MatrixBuilders, ProjectionsAgreeWithGlm)
{
  RandomInputs random(15);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    // The field of view, 0.2 to 2.8 radians, stays below pi, and far is at least 1 beyond near, so
    // every projection element is finite.
    const float fieldOfView = random.Uniform(0.2f, 2.8f);
    const float aspect = random.Uniform(0.5f, 3.0f);
    const float nearPlane = random.Uniform(0.05f, 5.0f);
    const float farPlane = nearPlane + random.Uniform(1.0f, 5000.0f);
    Matrix4 result(kGarbage);
    // The _NO variants map depth to the range -1 to 1.
    EXPECT_TRUE(ElementsNear(*MatrixCreatePerspectiveRH(&result, fieldOfView, aspect, nearPlane, farPlane),
        glm::perspectiveRH_NO(fieldOfView, aspect, nearPlane, farPlane), 1e-6f));
    result = kGarbage;
    EXPECT_TRUE(ElementsNear(*MatrixCreatePerspectiveLH(&result, fieldOfView, aspect, nearPlane, farPlane),
        glm::perspectiveLH_NO(fieldOfView, aspect, nearPlane, farPlane), 1e-6f));

    const float left = random.Uniform(-1000.0f, 0.0f);
    const float right = left + random.Uniform(1.0f, 2000.0f);
    const float top = random.Uniform(-1000.0f, 1000.0f);
    const float bottom = top + random.Uniform(-2000.0f, 2000.0f);
    result = kGarbage;
    // GLM takes bottom before top and ours takes top before bottom, so the two arguments swap
    // places.
    EXPECT_TRUE(ElementsNear(*MatrixCreateOrthoRH(&result, left, right, top, bottom, -nearPlane, farPlane),
        glm::orthoRH_NO(left, right, bottom, top, -nearPlane, farPlane), 1e-6f));
    result = kGarbage;
    EXPECT_TRUE(ElementsNear(*MatrixCreateOrthoLH(&result, left, right, top, bottom, -nearPlane, farPlane),
        glm::orthoLH_NO(left, right, bottom, top, -nearPlane, farPlane), 1e-6f));
  }
}

TEST(MatrixBuilders, PerspectiveOfNinetyDegreesHasTheHandComputedElements)
{
  Matrix4 result(kGarbage);
  MatrixCreatePerspectiveRH(&result, kPi / 2.0f, 1.0f, 1.0f, 100.0f);
  // tan(45 degrees) is 1, so y scales by 1 and x by 1 / aspect (0.5 at aspect 2). z gets -(100 +
  // 1) / 99 and -2 x 100 x 1 / 99. Element 11 is -1 right-handed and +1 left-handed.
  EXPECT_EQ(result, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0));
  MatrixCreatePerspectiveLH(&result, kPi / 2.0f, 2.0f, 1.0f, 100.0f);
  EXPECT_EQ(result, Matrix4(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 101.0f / 99.0f, 1, 0, 0, -200.0f / 99.0f, 0));
}

TEST(MatrixBuilders, ScreenOrthoMapsTheTopLeftCornerUp)
{
  Matrix4 result(kGarbage);
  // Top 0 and bottom 600 make y point down the screen: pixel (0, 0) maps to (-1, 1) and (800, 600)
  // to (1, -1).
  MatrixCreateOrthoRH(&result, 0, 800, 0, 600, -1, 1);
  EXPECT_EQ(result.TransformCoordinate(Vector3(0, 0, 0)), Vector3(-1, 1, 0));
  EXPECT_EQ(result.TransformCoordinate(Vector3(800, 600, 0)), Vector3(1, -1, 0));
  // Element 10 is -2 / (1 - (-1)) = -1. Element 14 is -(1 + (-1)) / 2, a zero with its sign bit
  // set.
  EXPECT_EQ(result[10], -1.0f);
  EXPECT_EQ(result[14], 0.0f);
  EXPECT_TRUE(std::signbit(result[14])) << "a negative zero";
}

}  // namespace

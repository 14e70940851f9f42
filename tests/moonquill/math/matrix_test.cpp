/*
 * Checks Matrix4 and Matrix3 storage, access, arithmetic, inverses and transforms, mostly against
 * GLM through the oracle header and against hand-worked matrices. kCounting holds 1 to 16 in
 * element order, which makes each index visible in the expected values. Random cases use fixed
 * seeds. The last Matrix4 case uses a RecordingErrorHandler to check which pointer functions
 * report a result that aliases an input.
 */
#include "moonquill/math/mq_matrix.h"

#include "glm_oracle.h"
#include "math_printers.h"
#include "support/recording_error_handler.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Moonquill::Math;
using MathTest::ElementsNear;
using MathTest::FromGlm;
using MathTest::kRandomCaseCount;
using MathTest::RandomInputs;
using MathTest::ToGlm;
using TestSupport::RecordingErrorHandler;

// Elements 0 to 15 hold 1 to 16. Its rows are arithmetic progressions, so the matrix is singular.
const Matrix4 kCounting(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

TEST(Matrix4, DefaultsToIdentityAndAddressesElementsColumnFirst)
{
  const Matrix4 identity;
  for (int index = 0; index < 16; ++index) {
    // The diagonal sits at indices 0, 5, 10 and 15, the ones divisible by 5.
    EXPECT_EQ(identity[index], (index % 5 == 0) ? 1.0f : 0.0f) << index;
  }
  // The call operator takes (i, j) and reads element j x 4 + i. So (1, 2) is element 9, holding
  // 10, and (3, 0) is element 3, holding 4.
  EXPECT_EQ(kCounting(1, 2), 10.0f);
  EXPECT_EQ(kCounting(std::size_t{3}, std::size_t{0}), 4.0f);
  // Basis row 1 is elements 4 to 6, and the position is elements 12 to 14.
  EXPECT_EQ(kCounting.GetBasis(1), Vector3(5, 6, 7));
  EXPECT_EQ(kCounting.GetPosition(), Vector3(13, 14, 15));

  const Matrix4 translation = Matrix4::Translation(4, -7, 3);
  EXPECT_EQ(translation(3, 3), 1.0f);
  EXPECT_EQ(Vector3(translation(0, 3), translation(1, 3), translation(2, 3)), Vector3(4, -7, 3));
}

TEST(Matrix4, ColumnMajorConstructorsTranspose)
{
  // Arguments come column by column and are stored transposed, so element i ends up holding i + 1.
  const Matrix4 fromArguments(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16, ColumnMajor());
  const float columns[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
  const Matrix4 fromPointer(columns, ColumnMajor());
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(fromArguments[index], index + 1.0f);
    EXPECT_EQ(fromPointer[index], index + 1.0f);
  }
}

TEST(Matrix4, SettersWriteOnlyTheirElements)
{
  Matrix4 matrix(kCounting);
  matrix.SetBasis(0, Vector3(-1, -2, -3));
  matrix.SetPosition(-13, -14, -15);
  // SetBasis(0) writes elements 0 to 2 and SetPosition writes 12 to 14; elements 3 and 15 keep
  // their values.
  EXPECT_EQ(matrix, Matrix4(-1, -2, -3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -13, -14, -15, 16));
  // The implicit float pointer gives write access to the stored elements.
  float* elements = matrix;
  elements[15] = 0.0f;
  EXPECT_EQ(matrix[15], 0.0f);
}

TEST(Matrix4, ComparesWithinTheTolerance)
{
  Matrix4 close(kCounting);
  // A difference of 0.000005 is within the equality tolerance; 0.00002 is not.
  close[7] += 0.000005f;
  EXPECT_TRUE(close == kCounting);
  Matrix4 apart(kCounting);
  apart[7] += 0.00002f;
  EXPECT_TRUE(apart != kCounting);
}

TEST(Matrix4, IdentityAndZeroBehaveInProducts)
{
  RandomInputs random(1);
  const Matrix4 matrix = random.Matrix(10.0f);
  EXPECT_EQ(Matrix4::Identity() * matrix, matrix);
  EXPECT_EQ(matrix * Matrix4::Identity(), matrix);
  EXPECT_EQ(matrix * Matrix4::Zero(), Matrix4::Zero());
  // Twice the identity doubles every element, so matrix x 2I equals matrix + matrix.
  Matrix4 doubleIdentity = Matrix4::Identity() + Matrix4::Identity();
  EXPECT_EQ(matrix * doubleIdentity, matrix + matrix);
  EXPECT_EQ((matrix + matrix) - matrix, matrix);
  Matrix4 accumulated(matrix);
  accumulated += matrix;
  accumulated -= matrix;
  EXPECT_EQ(accumulated, matrix);
}

TEST(Matrix4, ProductsTransposesAndDeterminantsAgreeWithGlm)
{
  RandomInputs random(2);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    const Matrix4 a = random.Matrix(10.0f);
    const Matrix4 b = random.Matrix(10.0f);
    // A first, then B: GLM writes that B * A.
    EXPECT_TRUE(ElementsNear(a * b, ToGlm(b) * ToGlm(a), 1e-6f)) << "round " << round;
    // NoInitialization leaves the elements unset, so MatrixMultiply must write all of them.
    Matrix4 product{NoInitialization()};
    EXPECT_TRUE(ElementsNear(*MatrixMultiply(&product, &a, &b), ToGlm(b) * ToGlm(a), 1e-6f));
    EXPECT_TRUE(ElementsNear(a.GetTransposed(), glm::transpose(ToGlm(a)), 0.0f));

    const float expected = glm::determinant(ToGlm(a));
    // The allowed error is 1e-5 of the determinant's size, but never below 1e-5 x 1e4 = 0.1.
    EXPECT_NEAR(MatrixDeterminant(&a), expected, 1e-5f * std::max(1e4f, std::fabs(expected))) << "round " << round;
  }
}

TEST(Matrix4, InversesAgreeWithGlmAndUndoTheMatrix)
{
  RandomInputs random(3);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    // Diagonal dominance keeps the inverse well conditioned, so 1e-5 suffices.
    const Matrix4 matrix = random.InvertibleMatrix();
    const Matrix4 inverse = matrix.ComputeInverse();
    EXPECT_TRUE(ElementsNear(inverse, glm::inverse(ToGlm(matrix)), 1e-5f)) << "round " << round;
    EXPECT_TRUE(ElementsNear(matrix * inverse, glm::mat4(1.0f), 1e-5f)) << "round " << round;
  }
}

TEST(Matrix4, VectorProductsAgreeWithGlm)
{
  RandomInputs random(4);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    const Matrix4 matrix = random.Matrix(10.0f);
    const Vector3 point = random.Vector(10.0f);
    const glm::mat4 oracle = ToGlm(matrix);
    // A w of 1 carries the translation and a w of 0 does not. TransformCoordinate is compared with
    // the xyz of the product, with no division by w.
    const glm::vec4 moved = oracle * glm::vec4(point.x, point.y, point.z, 1.0f);
    const glm::vec4 turned = oracle * glm::vec4(point.x, point.y, point.z, 0.0f);
    const float tolerance = 1e-3f;
    EXPECT_NEAR((matrix.TransformCoordinate(point) - Vector3(moved.x, moved.y, moved.z)).Magnitude(), 0.0f, tolerance);
    EXPECT_NEAR((matrix.TransformNormal(point) - Vector3(turned.x, turned.y, turned.z)).Magnitude(), 0.0f, tolerance);

    const Vector4 row(point.x, point.y, point.z, random.Uniform(-2.0f, 2.0f));
    const glm::vec4 rowOracle(row.x, row.y, row.z, row.w);
    // row * matrix and Transform match GLM's M * v. matrix * row multiplies a column vector, which
    // is GLM's v * M.
    const glm::vec4 rowTimesMatrix = oracle * rowOracle;
    const glm::vec4 matrixTimesColumn = rowOracle * oracle;
    EXPECT_NEAR(((row * matrix) - Vector4(&rowTimesMatrix[0])).Magnitude(), 0.0f, tolerance);
    EXPECT_NEAR((matrix.Transform(row) - Vector4(&rowTimesMatrix[0])).Magnitude(), 0.0f, tolerance);
    EXPECT_NEAR(((matrix * row) - Vector4(&matrixTimesColumn[0])).Magnitude(), 0.0f, tolerance);
  }
}

TEST(Matrix4, TransformsIgnoreTheFourthColumnAndNormalsIgnoreTranslation)
{
  Matrix4 translation = Matrix4::Translation(12, 3, -9);
  // Elements 3 and 15 get values that would show if they were read. The results still equal the
  // plain translation.
  translation[3] = 100.0f;
  translation[15] = 7.0f;
  EXPECT_EQ(translation.TransformCoordinate(Vector3(0, 0, 0)), Vector3(12, 3, -9));
  EXPECT_EQ(translation.TransformNormal(Vector3(0.3f, -4, 5)), Vector3(0.3f, -4, 5));
}

struct DeterminantCase
{
  const char* name;
  Matrix4 matrix;
  float determinant;
};

TEST(Matrix4, DeterminantsOfKnownMatrices)
{
  // The diagonal scale gives 2 x 3 x 4 = 24, a translation leaves 1, and swapping the first two
  // rows flips the sign.
  const DeterminantCase cases[] = {
      {"identity", Matrix4(), 1.0f},
      {"scale 2, 3, 4", Matrix4::Scaling(2, 3, 4), 24.0f},
      {"counting 1 to 16", kCounting, 0.0f},
      {"translation", Matrix4::Translation(5, 6, 7), 1.0f},
      {"row swap", Matrix4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), -1.0f},
  };
  for (const DeterminantCase& c : cases) {
    EXPECT_FLOAT_EQ(MatrixDeterminant(&c.matrix), c.determinant) << c.name;
  }
}

TEST(Matrix4, InverseOfATranslationNegatesIt)
{
  EXPECT_EQ(Matrix4::Translation(4, -7, 3).ComputeInverse(), Matrix4::Translation(-4, 7, -3));
}

// The singular test is relative to the matrix's own size, so small but
// perfectly regular transforms still invert.
TEST(Matrix4, InvertsSmallUniformScalesThatHaveTinyDeterminants)
{
  const Matrix4 smallScale = Matrix4::Scaling(0.02f, 0.02f, 0.02f);
  // 0.02^3 = 8e-6, below 1e-5, though the matrix is regular.
  EXPECT_LT(MatrixDeterminant(&smallScale), 1e-5f);
  // The inverse of a 0.02 scale is 1 / 0.02 = 50.
  EXPECT_EQ(smallScale.ComputeInverse(), Matrix4::Scaling(50, 50, 50));

  // A large translation tests the same threshold with elements of very different sizes.
  const Matrix4 placed = Translate(smallScale, 300, -200, 100);
  EXPECT_TRUE(ElementsNear(placed * placed.ComputeInverse(), glm::mat4(1.0f), 1e-5f));
  EXPECT_TRUE(ElementsNear(placed.ComputeInverse(), glm::inverse(ToGlm(placed)), 1e-5f));
}

TEST(Matrix4, SingularMatricesComeBackUnchanged)
{
  Matrix4 flat = Matrix4::Scaling(1, 1, 0);
  Matrix4 nearlyDependent(kCounting);
  // 5e-7 on element 0 must not make kCounting invertible.
  nearlyDependent[0] += 0.0000005f;
  Matrix4 hugeButDependent = Matrix4::Scaling(1000, 1000, 1000);
  hugeButDependent.SetBasis(2, 1000, 1000, 0.001f);
  hugeButDependent.SetBasis(1, 1000, 1000, 0.0f);
  for (const Matrix4& singular : {kCounting, flat, nearlyDependent, Matrix4::Zero()}) {
    Matrix4 result = Matrix4::Identity();
    // Result starts as the identity so that the copy of singular is visible.
    MatrixComputeInverse(&result, &singular);
    EXPECT_EQ(result, singular);
    for (int index = 0; index < 16; ++index) {
      EXPECT_EQ(result[index], singular[index]) << "copied exactly";
    }
  }
}

// Rigid transforms in the column layout: translation in elements 3, 7, 11.
TEST(Matrix4, FastInverseInvertsRigidTransformsInTheColumnLayout)
{
  RandomInputs random(5);
  for (int round = 0; round < kRandomCaseCount; ++round) {
    // Rotation and translation only, so the matrix is rigid. Its transpose moves the translation
    // into elements 3, 7 and 11.
    const Matrix4 rigid = Translate(Rotate(Matrix4(), random.UnitVector(), Radians(random.Uniform(-3.0f, 3.0f))),
        random.Vector(5.0f));
    const Matrix4 columnLayout = rigid.GetTransposed();
    Matrix4 fast{NoInitialization()};
    MatrixFastInverse(&fast, &columnLayout);
    // Three checks: against the general inverse, that the product is the identity, and that
    // transposed back it inverts the row layout.
    EXPECT_TRUE(ElementsNear(fast, ToGlm(columnLayout.ComputeInverse()), 1e-5f)) << round;
    EXPECT_TRUE(ElementsNear(fast * columnLayout, glm::mat4(1.0f), 1e-5f)) << round;
    EXPECT_TRUE(ElementsNear(fast.GetTransposed(), ToGlm(rigid.ComputeInverse()), 1e-5f)) << round;
  }
}

TEST(Matrix4, FastInverseReadsTranslationOnlyFromTheColumnLayout)
{
  const Matrix4 rotation = Matrix4::RotationY(Degrees(45.0f));
  Matrix4 columnLayout = rotation.GetTransposed();
  // Element 3 is in the column layout's translation slot, so the fast inverse matches the general
  // one.
  columnLayout[3] = 5.0f;
  Matrix4 fast{NoInitialization()};
  MatrixFastInverse(&fast, &columnLayout);
  EXPECT_EQ(fast, columnLayout.ComputeInverse());

  // Here the offset sits in elements 12 to 14, which the fast inverse does not read, so only the
  // transposed rotation comes back.
  const Matrix4 rowLayout = Translate(Matrix4(), 4, 5, 6) * rotation;
  MatrixFastInverse(&fast, &rowLayout);
  Matrix4 expected = rotation.GetTransposed();
  EXPECT_EQ(fast, expected) << "the translation in elements 12 to 14 is dropped";
}

TEST(Matrix4, SharedResultsAreReported)
{
  RecordingErrorHandler recorder;
  RandomInputs random(6);
  const Matrix4 a = random.Matrix(3.0f);
  const Matrix4 b = random.Matrix(3.0f);
  Matrix4 inPlace(a);
  // The result aliases the left input. A report is recorded and the product differs from a * b.
  MatrixMultiply(&inPlace, &inPlace, &b);
  EXPECT_NE(inPlace, a * b) << "written while still read";
  Matrix4 compound(a);
  // The compound operator gives a * b even though it writes into its left operand.
  EXPECT_EQ(compound *= b, a * b);
  EXPECT_EQ(compound, a * b);

  Matrix4 other(a);
  MatrixTranspose(&other, &other);
  MatrixComputeInverse(&other, &other);
  MatrixFastInverse(&other, &other);
  Vector3 point(1, 2, 3);
  Vector3TransformCoordinate(&point, &point, &a);
  Vector3TransformNormal(&point, &point, &a);
  Vector4 row(1, 2, 3, 4);
  Vector4MatrixMultiply(&row, &row, &a);
  MatrixVector4Multiply(&row, &a, &row);
  // One report per aliased call, in call order. The wording differs between functions and is
  // compared exactly.
  EXPECT_EQ(recorder.Messages(),
      (std::vector<std::string>{
          "mqExternalError: Invalid parameter; expected result to be different than leftSide and rightSide",
          "mqExternalError: Invalid parameter; expected result to be different than input",
          "mqExternalError: Invalid parameter, expected result to be different than input.",
          "mqExternalError: Invalid parameter, expected result to be different than input.",
          "mqExternalError: Invalid parameter; expected result to be different than inputVector",
          "mqExternalError: Invalid parameter; expected result to be different than inputVector",
          "mqExternalError: Invalid parameter; expected result to be different than inputVector.",
          "mqExternalError: Invalid parameter; expected result to be different than inputVector.",
      }));
}

TEST(Matrix3, DefaultsToIdentityAndSharesTheAccessConventions)
{
  const Matrix3 identity;
  EXPECT_EQ(identity, Matrix3(1, 0, 0, 0, 1, 0, 0, 0, 1));
  EXPECT_EQ(Matrix3::Identity(), identity);

  const float elements[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Matrix3 matrix(elements);
  // Same rule as Matrix4 with 3: element j x 3 + i, so (2, 0) is element 2 and (0, 2) is element
  // 6.
  EXPECT_EQ(matrix(2, 0), 3.0f);
  EXPECT_EQ(matrix(0, 2), 7.0f);
  EXPECT_EQ(matrix.GetBasis(1), Vector3(4, 5, 6));
  // Basis row 2 is elements 6 to 8.
  matrix.SetBasis(2, 0, 0, 1);
  EXPECT_EQ(matrix[8], 1.0f);

  float* writable = matrix;
  writable[0] = 10.0f;
  const Matrix3& readOnly = matrix;
  const float* readable = readOnly;
  EXPECT_EQ(readable[0], 10.0f);
  Matrix3 close(matrix);
  // Matrix3 compares with the same tolerance: 0.000005 still counts as equal, and a further
  // 0.00002 does not.
  close[4] += 0.000005f;
  EXPECT_TRUE(close == matrix);
  close[4] += 0.00002f;
  EXPECT_TRUE(close != matrix);
}

}  // namespace

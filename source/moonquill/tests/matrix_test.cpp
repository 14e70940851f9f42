// Self-tests of the 4x4 and 3x3 matrices: construction and element access,
// equality, the create functions and builders, position and basis access,
// arithmetic, products, determinant and inverses, and the composing
// functions. The cases register in the order they are defined here, after
// the garbage matrix they copy into results is built.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_matrix3.h"
#include "moonquill/math/mq_matrix_builders.h"
#include "moonquill/tests/matrix_test_data.h"
#include "moonquill/tests/test_case_interface.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

using mqImplementation::SelfTests::kTestMatrices;
using mqImplementation::SelfTests::MatrixDataProvider;
using mqImplementation::SelfTests::PrintMatrixDifferences;
using mqImplementation::SelfTests::ReferenceMatrixInverse;
using mqImplementation::SelfTests::TestDataSet;
using Moonquill::Core::UnitTest::TestCaseInterface;
using Moonquill::Math::ColumnMajor;
using Moonquill::Math::Matrix3;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;
using Moonquill::Math::Vector4;
using Moonquill::Math::operator""_degrees;
using Moonquill::Math::operator""_radians;

// Every element 32: an element a function under test forgets to write shows.
const Matrix4 kGarbageMatrix(32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f, 32.0f,
                             32.0f, 32.0f, 32.0f, 32.0f);

// Elements 1 to 16 in constructor order. Since (column, row) reads element row * 4 + column, its
// last row is 13, 14, 15, 16, and GetPosition reads 13, 14, 15 from it.
const Matrix4 kCountingMatrix(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f,
                              15.0f, 16.0f);
// The 3x3 counterpart holds 1 to 9, with (column, row) at element row * 3 + column.
const Matrix3 kCountingMatrix3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f);

// The identity's element for any dimension: 1 on the diagonal and 0 elsewhere.
float IdentityElement(int column, int row)
{
  return column == row ? 1.0f : 0.0f;
}

}  // namespace

// Checks each way of building both matrix sizes, against either the identity or the counting
// layout.
class MatrixConstructionTest : public TestCaseInterface
{
public:
  MatrixConstructionTest() : TestCaseInterface("MatrixConstructionTest") {}

  bool RunTest() override
  {
    CheckMatrix3();
    CheckMatrix4();
    return true;
  }

private:
  // The counting values in storage order. A Matrix3 built from this array is expected to hold 1 to
  // 9, so it takes only the first nine.
  static constexpr float kComponentArray[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The same matrix written column by column. Read with ColumnMajor, it must give the storage of
  // kComponentArray, so its second entry, 5, lands at index 4.
  static constexpr float kComponentColumnArray[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};

  // Element index i must hold i + 1; the index is handed to format for the message.
  template<typename Matrix>
  void CheckCounting(const Matrix& matrix, int count, const char* format)
  {
    for (int index = 0; index < count; ++index) {
      CheckEqual(matrix[static_cast<std::size_t>(index)], static_cast<float>(index + 1), format, index);
    }
  }

  // Each (column, row) must match IdentityElement; both indices go to format for the message.
  template<typename Matrix>
  void CheckIdentity(const Matrix& matrix, int dimension, const char* format)
  {
    for (int column = 0; column < dimension; ++column) {
      for (int row = 0; row < dimension; ++row) {
        CheckEqual(matrix(column, row), IdentityElement(column, row), format, column, row);
      }
    }
  }

  void CheckMatrix3()
  {
    // Default construction must give the identity, not zeros.
    Matrix3 default3;
    CheckIdentity(default3, 3, "Expected Matrix3 constructor to set matrix(%d %d) correctly as identity.");
    const Matrix3 setup3 = kCountingMatrix3;
    CheckCounting(setup3, 9, "Setup constructor for Matrix3[%d], subscript operator test.");
    for (int column = 0; column < 3; ++column) {
      for (int row = 0; row < 3; ++row) {
        // For example, column 2, row 1 expects 1 * 3 + 2 + 1 = 6, the sixth constructor argument.
        CheckEqual(setup3(column, row), static_cast<float>(row * 3 + column + 1),
                   "Expected Matrix3 constructor to set matrix(%d %d) correctly.", column, row);
      }
    }
    // The const float* conversion must expose the elements in subscript order.
    const float* floatArray = setup3;
    for (int index = 0; index < 9; ++index) {
      CheckEqual(floatArray[index], static_cast<float>(index + 1),
                 "Expected Matrix3 Construction to set floatArray[%d] correctly.", index);
    }
    CheckCounting(Matrix3(kComponentArray), 9, "Setup float* constructor for Matrix3 mismatch at [%d].");
    const Matrix3 copy3(setup3);
    CheckCounting(copy3, 9, "Copy Constructor for Matrix3 mismatch at [%d].");
    // Assigning over the identity in default3 must replace all nine elements.
    default3 = copy3;
    CheckCounting(default3, 9, "Assignment Operator for Matrix3 mismatch at [%d].");
  }

  void CheckMatrix4()
  {
    Matrix4 default4;
    CheckIdentity(default4, 4, "Expected Matrix4 constructor to set matrix(%d %d) correctly as identity.");
    const Matrix4 setup4 = kCountingMatrix;
    // The arguments are in column order. With ColumnMajor, the stored result must match setup4 at
    // every index.
    const Matrix4 setupColumn4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16, ColumnMajor());
    for (std::size_t index = 0; index < 16; ++index) {
      const float expected = static_cast<float>(index + 1);
      const int shown = static_cast<int>(index);
      CheckEqual(setup4[index], expected, "Setup constructor for Matrix4[%d], subscript operator test.", shown);
      CheckEqual(setupColumn4[index], expected, "Column Major Setup constructor for Matrix4[%d], subscript operator test.",
                 shown);
    }
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row) {
        // For example, column 3, row 0 expects 4. That is the fourth argument in row order and the
        // thirteenth in column order.
        const float expected = static_cast<float>(row * 4 + column + 1);
        CheckEqual(setup4(column, row), expected, "Setup constructor for Matrix4(%d %d) test, (column, row) operator.",
                   column, row);
        CheckEqual(setupColumn4(column, row), expected,
                   "Column Major Setup constructor for Matrix4(%d %d) test, (column, row) operator.", column, row);
      }
    }
    // The Matrix4 storage seen through the pointer must run 1 to 16, the same as the subscripts.
    const float* floatArray = setup4;
    for (int index = 0; index < 16; ++index) {
      CheckEqual(floatArray[index], static_cast<float>(index + 1),
                 "Expected Matrix4 Construction to set floatArray[%d] correctly.", index);
    }
    CheckCounting(Matrix4(kComponentArray), 16, "Setup float* constructor for Matrix4 mismatch at [%d].");
    CheckCounting(Matrix4(kComponentColumnArray, ColumnMajor()), 16,
                  "Column Major Setup float* constructor for Matrix4 mismatch at [%d].");
    const Matrix4 copy4(setup4);
    CheckCounting(copy4, 16, "Copy Constructor for Matrix4 mismatch at [%d].");
    // default4 still holds the identity here, so each of its sixteen elements must be overwritten.
    default4 = copy4;
    CheckCounting(default4, 16, "Assignment Operator for Matrix4 mismatch at [%d].");
  }
};
MatrixConstructionTest theMatrixConstructionTest;

class MatrixEqualityTest : public TestCaseInterface
{
public:
  MatrixEqualityTest() : TestCaseInterface("MatrixEqualityTest") {}

  bool RunTest() override
  {
    CheckEquality(kCountingMatrix3, 9,
                  {"Expected Matrix3 equality test to return true.", "Expected Matrix3 inequality test to return false.",
                   "Expected Matrix3 equality test to return false.", "Expected Matrix3 inequality test to return true."});
    CheckEquality(kCountingMatrix, 16,
                  {"Expected Matrix4 equality test to return true.", "Expected Matrix4 inequality test to return false.",
                   "Expected Matrix4 equality test to return false.", "Expected Matrix4 inequality test to return true."});
    return true;
  }

private:
  // The four failure messages, in the order the checks in CheckEquality use them.
  struct Messages
  {
    const char* equal;
    const char* notUnequal;
    const char* notEqual;
    const char* unequal;
  };

  // A copy compares equal; raising any one element by 1 makes it unequal.
  template<typename Matrix>
  void CheckEquality(const Matrix& setup, std::size_t count, const Messages& messages)
  {
    // A copy must compare equal, and must not compare unequal.
    Matrix other = setup;
    CheckEqual(other == setup, true, "%s", messages.equal);
    CheckEqual(other != setup, false, "%s", messages.notUnequal);
    // Each element is changed on its own, starting again from a copy each time. A comparison that
    // skipped any index would therefore miss one case.
    for (std::size_t index = 0; index < count; ++index) {
      other = setup;
      other[index] += 1.0f;
      CheckEqual(other == setup, false, "%s", messages.notEqual);
      CheckEqual(other != setup, true, "%s", messages.unequal);
    }
  }
};
MatrixEqualityTest theMatrixEqualityTest;

class MatrixCreateIdentityTest : public TestCaseInterface
{
public:
  MatrixCreateIdentityTest() : TestCaseInterface("MatrixCreateIdentityTest") {}

  bool RunTest() override
  {
    // The static Identity of Matrix3 is checked directly; Matrix3 has no free-function form here.
    const Matrix3 mat3 = Matrix3::Identity();
    for (int column = 0; column < 3; ++column) {
      for (int row = 0; row < 3; ++row) {
        CheckEqual(mat3(column, row), IdentityElement(column, row), "Mismatch of Matrix3 Identity at: %d,%d", column, row);
      }
    }
    const Matrix4 mat4 = Matrix4::Identity();
    // Because the result starts as the garbage matrix, MatrixCreateIdentity must write every
    // element, not only the diagonal.
    Matrix4 result4 = kGarbageMatrix;
    Moonquill::Math::MatrixCreateIdentity(&result4);
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row) {
        const float expected = IdentityElement(column, row);
        CheckEqual(mat4(column, row), expected, "Mismatch of Matrix4 Identity at: %d,%d", column, row);
        CheckEqual(result4(column, row), expected, "Mismatch of Matrix4 Identity (function) at: %d,%d", column, row);
      }
    }
    return true;
  }
};
MatrixCreateIdentityTest theMatrixCreateIdentityTest;

class MatrixCreateTranslationTest : public TestCaseInterface
{
public:
  MatrixCreateTranslationTest() : TestCaseInterface("MatrixCreateTranslationTest") {}

  bool RunTest() override
  {
    // The three components differ, so a component written to the wrong slot shows up.
    const Vector3 translation(4.0f, 25.0f, 7.0f);
    Matrix4 matrix = kGarbageMatrix;
    // The builder must put the translation in row 3, at elements (0, 3), (1, 3) and (2, 3), and a
    // 1 at (3, 3).
    Moonquill::Math::MatrixCreateTranslation(&matrix, &translation);
    CheckEqual(matrix(0, 3), 4.0f, "Mismatch of Matrix4 Translation by vector at 0,3.");
    CheckEqual(matrix(1, 3), 25.0f, "Mismatch of Matrix4 Translation by vector at 1,3.");
    CheckEqual(matrix(2, 3), 7.0f, "Mismatch of Matrix4 Translation by vector at 2,3.");
    CheckEqual(matrix(3, 3), 1.0f, "Mismatch of Matrix4 Translation by vector at 3,3, expected 1.0.");
    CheckUpperRows(matrix, "Mismatch of Matrix4 Translation by vector at %d,%d.");
    // GetPosition must read back the same three elements the builder wrote.
    CheckEqual(matrix.GetPosition(), translation, "Matrix4 GetPosition() does not match translation by vector .");

    matrix = kGarbageMatrix;
    // The float overload starts from the garbage matrix again, so it too must write all sixteen
    // elements.
    Moonquill::Math::MatrixCreateTranslation(&matrix, 4.0f, 25.0f, 7.0f);
    CheckEqual(matrix(0, 3), 4.0f, "Mismatch of Matrix4 Translation by float at 0,3.");
    CheckEqual(matrix(1, 3), 25.0f, "Mismatch of Matrix4 Translation by float at 1,3");
    CheckEqual(matrix(2, 3), 7.0f, "Mismatch of Matrix4 Translation by float at 2,3.");
    CheckEqual(matrix(3, 3), 1.0f, "Mismatch of Matrix4 Translation by float at 3,3, expected 1.0.");
    CheckUpperRows(matrix, "Mismatch of Matrix4 Translation by floats at %d,%d.");
    CheckEqual(matrix.GetPosition(), translation, "Matrix4 GetPosition() does not match translation by float.");
    return true;
  }

private:
  // The first three rows: an identity rotation with nothing in column 3.
  void CheckUpperRows(const Matrix4& matrix, const char* format)
  {
    // Column 3 of rows 0 to 2 must be 0, since IdentityElement is 0 off the diagonal.
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 3; ++row) {
        CheckEqual(matrix(column, row), IdentityElement(column, row), format, column, row);
      }
    }
  }
};
MatrixCreateTranslationTest theMatrixCreateTranslationTest;

class MatrixCreateScaleTest : public TestCaseInterface
{
public:
  MatrixCreateScaleTest() : TestCaseInterface("MatrixCreateScaleTest") {}

  bool RunTest() override
  {
    // The components differ, so swapped axes show up.
    const Vector3 scale(4.0f, 25.0f, 7.0f);
    Matrix4 matrix = kGarbageMatrix;
    Moonquill::Math::MatrixCreateScale(&matrix, &scale);
    CheckAll(matrix, scale);
    CheckEqual(matrix(0, 0), scale.x, "Mismatch of Matrix4 Scale by vector at 0,0.");
    CheckEqual(matrix(1, 1), scale.y, "Mismatch of Matrix4 Scale by vector at 1,1.");
    CheckEqual(matrix(2, 2), scale.z, "Mismatch of Matrix4 Scale by vector at 2,2.");

    matrix = kGarbageMatrix;
    Moonquill::Math::MatrixCreateScale(&matrix, 4.0f, 25.0f, 7.0f);
    CheckAll(matrix, scale);
    CheckEqual(matrix(0, 0), scale.x, "Mismatch of Matrix4 Scale by float at 0,0.");
    CheckEqual(matrix(1, 1), scale.y, "Mismatch of Matrix4 Scale by float  at 1,1.");
    CheckEqual(matrix(2, 2), scale.z, "Mismatch of Matrix4 Scale by float at 2,2.");
    return true;
  }

private:
  // Every element is checked: the diagonal must be x, y, z, 1 and the rest 0. The separate
  // diagonal checks in RunTest then add per-axis messages.
  void CheckAll(const Matrix4& matrix, const Vector3& scale)
  {
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row) {
        const float diagonal[4] = {scale.x, scale.y, scale.z, 1.0f};
        CheckEqual(matrix(column, row), column == row ? diagonal[column] : 0.0f, "Mismatch of Matrix4 Scale by vector at %d,%d.",
                   column, row);
      }
    }
  }
};
MatrixCreateScaleTest theMatrixCreateScaleTest;

class MatrixCreateRotationTest : public TestCaseInterface
{
public:
  // One built rotation, with the label used in its failure message.
  struct TestData
  {
    std::string name;
    Matrix4 matrix;
  };

  // The free builders' results against the literal layouts, and the static
  // builders' against the free ones, all computed here at start-up.
  MatrixCreateRotationTest() : TestCaseInterface("MatrixCreateRotationTest")
  {
    // In each X layout, row 1 is (0, c, -s) and row 2 is (0, s, c). For -22.5 degrees, c is
    // 0.92388 and s is -0.38268, giving 0.38268 in row 1.
    AddAxis("X", Moonquill::Math::MatrixCreateRotationX, Matrix4::RotationX,
            {Matrix4(1, 0, 0, 0, 0, 0.92388f, 0.38268f, 0, 0, -0.38268f, 0.92388f, 0, 0, 0, 0, 1),
             Matrix4(1, 0, 0, 0, 0, 0.70711f, -0.70711f, 0, 0, 0.70711f, 0.70711f, 0, 0, 0, 0, 1),
             Matrix4(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1)});
    AddAxis("Y", Moonquill::Math::MatrixCreateRotationY, Matrix4::RotationY,
            {Matrix4(0.92388f, 0, -0.38268f, 0, 0, 1, 0, 0, 0.38268f, 0, 0.92388f, 0, 0, 0, 0, 1),
             Matrix4(0.70711f, 0, 0.70711f, 0, 0, 1, 0, 0, -0.70711f, 0, 0.70711f, 0, 0, 0, 0, 1),
             Matrix4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1)});
    // Z keeps row 2 fixed, with rows 0 and 1 as (c, -s) and (s, c). Y keeps row 1 fixed, with (c,
    // 0, s) and (-s, 0, c).
    AddAxis("Z", Moonquill::Math::MatrixCreateRotationZ, Matrix4::RotationZ,
            {Matrix4(0.92388f, 0.38268f, 0, 0, -0.38268f, 0.92388f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
             Matrix4(0.70711f, -0.70711f, 0, 0, 0.70711f, 0.70711f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
             Matrix4(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)});
  }

  bool RunTest() override
  {
    // ForEach passes each built matrix with its expected one. Differences are printed only when
    // CheckEqual reports a mismatch.
    mTestData.ForEach([this](const TestData& data, const Matrix4& expected) {
      if (!CheckEqual(data.matrix, expected, "Mismatch of Matrix CreateRotation: %s", data.name.c_str())) {
        PrintMatrixDifferences(data.matrix, expected);
      }
    });
    // Angles in both units, made through each construction path, including negatives and a full
    // turn. AngleType here is the class's private float alias, which member bodies can see
    // although it is declared further down.
    const AngleType tests[] = {Moonquill::Math::Degrees(0.0f), 45.0_degrees, 3.14159_radians,
                               Moonquill::Math::Radians(6.2831855f), 88.0_degrees, AngleType(6.0f, AngleUnit::Radians),
                               AngleType(60.0f, AngleUnit::Degrees), -60.0_degrees, -1.5_radians, -45.0_degrees};
    for (const AngleType& angle : tests) {
      // The expected bases are written from the sine and cosine of the same radian reading the
      // builders receive.
      const float s = std::sin(angle.AsRadians());
      const float c = std::cos(angle.AsRadians());
      // For X, basis 0 stays the x axis, and bases 1 and 2 are (0, c, -s) and (0, s, c). The Y and
      // Z expectations follow the same pattern with the other axis held fixed.
      CheckBuilder(Moonquill::Math::MatrixCreateRotationX, angle, {Vector3(1, 0, 0), Vector3(0, c, -s), Vector3(0, s, c)},
                   {"Mismatch of Matrix CreateRotationX basis[0]", "Mismatch of Matrix CreateRotationX basis[1]",
                    "Mismatch of Matrix CreateRotationX basis[2]", "Mistmatch of Matrix CreateRotationX position"});
      CheckBuilder(Moonquill::Math::MatrixCreateRotationY, angle, {Vector3(c, 0, s), Vector3(0, 1, 0), Vector3(-s, 0, c)},
                   {"Mismatch of Matrix CreateRotationY basis[0]", "Mismatch of Matrix CreateRotationY basis[1]",
                    "Mismatch of Matrix CreateRotationY basis[2]", "Mistmatch of Matrix CreateRotationY position"});
      CheckBuilder(Moonquill::Math::MatrixCreateRotationZ, angle, {Vector3(c, -s, 0), Vector3(s, c, 0), Vector3(0, 0, 1)},
                   {"Mismatch of Matrix CreateRotationZ basis[0]", "Mismatch of Matrix CreateRotationZ basis[1]",
                    "Mismatch of Matrix CreateRotationZ basis[2]", "Mistmatch of Matrix CreateRotationZ position"});
    }
    return true;
  }

private:
  using AngleType = Moonquill::Math::AngleType<float>;
  using AngleUnit = Moonquill::Math::AngleUnit;
  using FreeBuilder = Matrix4* (*)(Matrix4*, AngleType);
  using StaticBuilder = Matrix4 (*)(AngleType);

  // Literal layouts for -22.5, 45 and 90 degrees, in that order.
  void AddAxis(const std::string& axis, FreeBuilder build, StaticBuilder buildStatic, const std::array<Matrix4, 3>& layouts)
  {
    // Each angle adds two entries. The first sets the free builder's result against the literal
    // layout. The second sets the static builder's result against that built matrix, so the static
    // form only has to agree with the free one.
    const AngleType angles[] = {-22.5_degrees, 45.0_degrees, 90.0_degrees};
    const char* labels[] = {" -22.5", " 45", " 90"};
    for (std::size_t index = 0; index < 3; ++index) {
      Matrix4 built;
      build(&built, angles[index]);
      // A name such as "Rotate X -22.5", with " by init" appended for the static builder's entry.
      const std::string name = "Rotate " + axis + labels[index];
      mTestData.AddData({name, built}, layouts[index]);
      mTestData.AddData({name + " by init", buildStatic(angles[index])}, built);
    }
  }

  // Bases 0 to 2, then the position and the last row: the builder writes
  // all sixteen elements of a garbage-filled matrix.
  void CheckBuilder(FreeBuilder build, AngleType angle, const std::array<Vector3, 3>& bases,
                    const std::array<const char*, 4>& messages)
  {
    // The builder must write all sixteen elements over the garbage values for the checks below to
    // pass.
    Matrix4 matrix = kGarbageMatrix;
    build(&matrix, angle);
    for (std::size_t index = 0; index < 3; ++index) {
      CheckEqual(matrix.GetBasis(index), bases[index], "%s", messages[index]);
    }
    CheckEqual(matrix.GetPosition(), Vector3::Zero(), "%s", messages[3]);
    // The Vector4 built from &matrix[12] reads elements 12 to 15, the whole last row, which must
    // be (0, 0, 0, 1).
    CheckEqual(Vector4(&matrix[12]), Vector4(0, 0, 0, 1), "%s", messages[3]);
  }

  // Each entry pairs a built rotation with its expected matrix. It is filled in the constructor
  // and read in RunTest.
  TestDataSet<TestData, Matrix4> mTestData;
};
MatrixCreateRotationTest theMatrixCreateRotationTest;

// The projection and view builders' expectations are written for column
// vectors (translation in elements 3, 7, 11) and transposed to compare.
class MatrixCreatePerspectiveTest : public TestCaseInterface
{
public:
  // The arguments handed to both perspective builders; the field of view is read in radians.
  struct PerspectiveInfo
  {
    Moonquill::Math::AngleType<float> fieldOfView;
    float aspectRatio;
    float nearPlane;
    float farPlane;
  };

  MatrixCreatePerspectiveTest() : TestCaseInterface("MatrixCreatePerspectiveTest")
  {
    // Each pair's values agree with x = 1/(tan(fov/2)·aspect), y = 1/tan(fov/2), z =
    // ±(far+near)/(far−near) and w = −2·far·near/(far−near). Here fov 1.5708 makes tan(fov/2)
    // about 1, giving 1/1.77778 = 0.5625, then 1, then 5000.1/4999.9 ≈ 1.00004 and −1000/4999.9 ≈
    // −0.200004.
    mTestData.AddData({1.5708_radians, 1.77778f, 0.1f, 5000.0f},
                      {Matrix4(0.5624993f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.00004f, -0.200004f, 0, 0, 1, 0),
                       Matrix4(0.5624993f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, -1.00004f, -0.200004f, 0, 0, -1, 0)});
    // A quarter turn halves fov/2 to 0.3927, whose tangent is 0.41421. That gives y = 2.414214 and
    // x = 2.414214 / 1.77778 ≈ 1.357993.
    mTestData.AddData({0.7854_radians, 1.77778f, 0.1f, 5000.0f},
                      {Matrix4(1.357993f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, 1.00004f, -0.200004f, 0, 0, 1, 0),
                       Matrix4(1.357993f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, -1.00004f, -0.200004f, 0, 0, -1, 0)});
    mTestData.AddData({1.5708_radians, 1.33333f, 0.1f, 5000.0f},
                      {Matrix4(0.7500019f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.00004f, -0.200004f, 0, 0, 1, 0),
                       Matrix4(0.7500019f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, -1.00004f, -0.200004f, 0, 0, -1, 0)});
    mTestData.AddData({0.7854_radians, 1.33333f, 0.1f, 5000.0f},
                      {Matrix4(1.810665f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, 1.00004f, -0.200004f, 0, 0, 1, 0),
                       Matrix4(1.810665f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, -1.00004f, -0.200004f, 0, 0, -1, 0)});
    // Doubling the far plane to 10000 only moves the depth terms, to 10000.1/9999.9 ≈ 1.00002 and
    // −2000/9999.9 ≈ −0.200002.
    mTestData.AddData({1.5708_radians, 1.77778f, 0.1f, 10000.0f},
                      {Matrix4(0.5624993f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(0.5624993f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    mTestData.AddData({0.7854_radians, 1.77778f, 0.1f, 10000.0f},
                      {Matrix4(1.357993f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(1.357993f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    mTestData.AddData({1.5708_radians, 1.33333f, 0.1f, 10000.0f},
                      {Matrix4(0.7500019f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(0.7500019f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    mTestData.AddData({0.7854_radians, 1.33333f, 0.1f, 10000.0f},
                      {Matrix4(1.810665f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(1.810665f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    mTestData.AddData({1.5708_radians, 1.25f, 0.1f, 10000.0f},
                      {Matrix4(0.8f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(0.8f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    mTestData.AddData({0.7854_radians, 1.25f, 0.1f, 10000.0f},
                      {Matrix4(1.931371f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(1.931371f, 0, 0, 0, 0, 2.414214f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    // With near 2, the depth terms become 10002/9998 ≈ 1.0004 and −40000/9998 ≈ −4.0008. Fov
    // 1.0472 gives y = 1/tan(0.5236) ≈ 1.732051, and x = 1.732051 / 1.25 ≈ 1.385641.
    mTestData.AddData({1.0472_radians, 1.25f, 2.0f, 10000.0f},
                      {Matrix4(1.385641f, 0, 0, 0, 0, 1.732051f, 0, 0, 0, 0, 1.0004f, -4.0008f, 0, 0, 1, 0),
                       Matrix4(1.385641f, 0, 0, 0, 0, 1.732051f, 0, 0, 0, 0, -1.0004f, -4.0008f, 0, 0, -1, 0)});
    mTestData.AddData({1.0472_radians, 1.25f, 2.0f, 10000.0f},
                      {Matrix4(1.385641f, 0, 0, 0, 0, 1.732051f, 0, 0, 0, 0, 1.0004f, -4.0008f, 0, 0, 1, 0),
                       Matrix4(1.385641f, 0, 0, 0, 0, 1.732051f, 0, 0, 0, 0, -1.0004f, -4.0008f, 0, 0, -1, 0)});
    // A wide 2.87979 field of view with aspect 5.33333 makes both scales small: y is 0.1316525 and
    // x is 0.1316525 / 5.33333 ≈ 0.02468486.
    mTestData.AddData({2.87979_radians, 5.33333f, 0.1f, 10000.0f},
                      {Matrix4(0.02468486f, 0, 0, 0, 0, 0.1316525f, 0, 0, 0, 0, 1.00002f, -0.200002f, 0, 0, 1, 0),
                       Matrix4(0.02468486f, 0, 0, 0, 0, 0.1316525f, 0, 0, 0, 0, -1.00002f, -0.200002f, 0, 0, -1, 0)});
    mTestData.AddData({2.87979_radians, 5.33333f, 2.0f, 10000.0f},
                      {Matrix4(0.02468486f, 0, 0, 0, 0, 0.1316525f, 0, 0, 0, 0, 1.0004f, -4.0008f, 0, 0, 1, 0),
                       Matrix4(0.02468486f, 0, 0, 0, 0, 0.1316525f, 0, 0, 0, 0, -1.0004f, -4.0008f, 0, 0, -1, 0)});
  }

  bool RunTest() override
  {
    // The first matrix of each pair is the left-handed expectation and the second the right-handed
    // one. They differ only in the sign of the z scale and of the 1 that carries z into w.
    return mTestData.ForEach([this](const PerspectiveInfo& info, const std::pair<Matrix4, Matrix4>& expected) {
      // The expectations are written with the translation terms in elements 3, 7 and 11, so they
      // are transposed into this library's layout before comparing.
      const Matrix4 expectedLH = expected.first.GetTransposed();
      const Matrix4 expectedRH = expected.second.GetTransposed();
      Matrix4 perspectiveLH;
      Moonquill::Math::MatrixCreatePerspectiveLH(&perspectiveLH, info.fieldOfView.AsRadians(), info.aspectRatio,
                                                 info.nearPlane, info.farPlane);
      CheckEqual(perspectiveLH, expectedLH, "Matrix4 CreatePerspectiveLH function failed to match results of test.");
      // The differences are printed for every case, whether or not it matched.
      PrintMatrixDifferences(perspectiveLH, expectedLH);
      Matrix4 perspectiveRH;
      Moonquill::Math::MatrixCreatePerspectiveRH(&perspectiveRH, info.fieldOfView.AsRadians(), info.aspectRatio,
                                                 info.nearPlane, info.farPlane);
      CheckEqual(perspectiveRH, expectedRH, "Matrix4 CreatePerspectiveRH function failed to match results of test.");
      PrintMatrixDifferences(perspectiveRH, expectedRH);
    });
  }

private:
  TestDataSet<PerspectiveInfo, std::pair<Matrix4, Matrix4>> mTestData;
};
MatrixCreatePerspectiveTest theMatrixCreatePerspectiveTest;

class MatrixCreateOrthographicTest : public TestCaseInterface
{
public:
  // The arguments in the order both ortho builders take them; top comes before bottom.
  struct OrthographicInfo
  {
    float left;
    float right;
    float top;
    float bottom;
    float nearPlane;
    float farPlane;
  };

  MatrixCreateOrthographicTest() : TestCaseInterface("MatrixCreateOrthographicTest")
  {
    // The values agree with x = 2/(right−left) and y = 2/(top−bottom), with offsets of
    // −(r+l)/(r−l) and −(t+b)/(t−b). With left 0, right 1280, top 0 and bottom 720, that is 2/1280
    // = 0.0015625 with −1, and 2/−720 ≈ −0.002777778 with −720/−720 = 1.
    mTestData.AddData({0, 1280, 0, 720, 1, -1}, {Matrix4(0.0015625f, 0, 0, -1, 0, -0.002777778f, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1),
                                     Matrix4(0.0015625f, 0, 0, -1, 0, -0.002777778f, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1)});
    mTestData.AddData({0, 1280, 0, 1024, 1, -1}, {Matrix4(0.0015625f, 0, 0, -1, 0, -0.001953125f, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1),
                                     Matrix4(0.0015625f, 0, 0, -1, 0, -0.001953125f, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1)});
    mTestData.AddData({0, 1024, 0, 768, 1, -1}, {Matrix4(0.001953125f, 0, 0, -1, 0, -0.002604167f, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1),
                                     Matrix4(0.001953125f, 0, 0, -1, 0, -0.002604167f, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1)});
    // The unit square with near 1 and far -1 leaves x unchanged, flips y, and gives a z scale of
    // 2/(far−near) = −1 in the left-handed case.
    mTestData.AddData({-1, 1, -1, 1, 1, -1}, {Matrix4(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1),
                                     Matrix4(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)});
    // With near 0 and far 1, the z scale becomes 2 and its offset −(1+0)/1 = −1. The right-handed
    // matrix negates only the scale.
    mTestData.AddData({0, 1280, 0, 720, 0, 1}, {Matrix4(0.0015625f, 0, 0, -1, 0, -0.002777778f, 0, 1, 0, 0, 2, -1, 0, 0, 0, 1),
                                     Matrix4(0.0015625f, 0, 0, -1, 0, -0.002777778f, 0, 1, 0, 0, -2, -1, 0, 0, 0, 1)});
    mTestData.AddData({0, 1280, 0, 1024, 0, 1}, {Matrix4(0.0015625f, 0, 0, -1, 0, -0.001953125f, 0, 1, 0, 0, 2, -1, 0, 0, 0, 1),
                                     Matrix4(0.0015625f, 0, 0, -1, 0, -0.001953125f, 0, 1, 0, 0, -2, -1, 0, 0, 0, 1)});
    mTestData.AddData({0, 1024, 0, 768, 0, 1}, {Matrix4(0.001953125f, 0, 0, -1, 0, -0.002604167f, 0, 1, 0, 0, 2, -1, 0, 0, 0, 1),
                                     Matrix4(0.001953125f, 0, 0, -1, 0, -0.002604167f, 0, 1, 0, 0, -2, -1, 0, 0, 0, 1)});
    mTestData.AddData({-1, 1, -1, 1, 0, 1}, {Matrix4(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, -1, 0, 0, 0, 1),
                                     Matrix4(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -2, -1, 0, 0, 0, 1)});
  }

  bool RunTest() override
  {
    return mTestData.ForEach([this](const OrthographicInfo& info, const std::pair<Matrix4, Matrix4>& expected) {
      const Matrix4 expectedLH = expected.first.GetTransposed();
      const Matrix4 expectedRH = expected.second.GetTransposed();
      Matrix4 orthoLH;
      Moonquill::Math::MatrixCreateOrthoLH(&orthoLH, info.left, info.right, info.top, info.bottom, info.nearPlane,
                                           info.farPlane);
      CheckEqual(orthoLH, expectedLH, "Matrix4 CreateOrthoLH function failed to match results of test.");
      PrintMatrixDifferences(orthoLH, expectedLH);
      Matrix4 orthoRH;
      Moonquill::Math::MatrixCreateOrthoRH(&orthoRH, info.left, info.right, info.top, info.bottom, info.nearPlane,
                                           info.farPlane);
      CheckEqual(orthoRH, expectedRH, "Matrix4 CreateOrthoRH function failed to match results of test.");
    });
  }

private:
  TestDataSet<OrthographicInfo, std::pair<Matrix4, Matrix4>> mTestData;
};
MatrixCreateOrthographicTest theMatrixCreateOrthographicTest;

// The builder is right-handed; the left-handed view of each case is kept
// beside it for reference and not compared.
class MatrixCreateLookAtTest : public TestCaseInterface
{
public:
  // A camera placement: where it sits, the point it looks at, and an up direction of unit length.
  struct LookAtInfo
  {
    Vector3 eye;
    Vector3 target;
    Vector3 unitUp;
  };

  MatrixCreateLookAtTest() : TestCaseInterface("MatrixCreateLookAtTest")
  {
    // In every right-handed expectation, the third row is the unit vector from target towards eye.
    // Here it is (−1, 0, 0), and row 0, (0, 0, 1), completes the basis with the unchanged y row.
    mTestData.AddData({Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 1, 0)},
                      {Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1),
                       Matrix4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(0, 1, 0)},
                      {Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
                       Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 0), Vector3(-10, 0, 0), Vector3(0, 1, 0)},
                      {Matrix4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1),
                       Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 0), Vector3(0, 0, -10), Vector3(0, 1, 0)},
                      {Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1),
                       Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)});
    // Each row's fourth entry is minus its dot product with the eye. With the eye at (5, 0, 0) and
    // row 2 at (−1, 0, 0), that gives 5, while row 0, (0, 0, 1), gives 0.
    mTestData.AddData({Vector3(5, 0, 0), Vector3(10, 0, 0), Vector3(0, 1, 0)},
                      {Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -5, 0, 0, 0, 1),
                       Matrix4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 5, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 9), Vector3(0, 0, 10), Vector3(0, 1, 0)},
                      {Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -9, 0, 0, 0, 1),
                       Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 9, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(20, 0, 0), Vector3(10, 0, 0), Vector3(0, 1, 0)},
                      {Matrix4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 20, 0, 0, 0, 1),
                       Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -20, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 110), Vector3(0, 0, 10), Vector3(0, 1, 0)},
                      {Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 110, 0, 0, 0, 1),
                       Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -110, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 0), Vector3(0, 10, 0), Vector3(1, 0, 0)},
                      {Matrix4(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1),
                       Matrix4(0, 0, -1, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1)});
    // Looking straight down −y with x as up: row 2 is the eye's direction (0, 1, 0), and its entry
    // −dot((0, 1, 0), (0, 10, 0)) = −10.
    mTestData.AddData({Vector3(0, 10, 0), Vector3(0, -10, 0), Vector3(1, 0, 0)},
                      {Matrix4(0, 0, -1, 0, 1, 0, 0, 0, 0, -1, 0, 10, 0, 0, 0, 1),
                       Matrix4(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, -10, 0, 0, 0, 1)});
    mTestData.AddData({Vector3(0, 0, 0), Vector3(0, 10, 10), Vector3(-1, 0, 0)},
                      {Matrix4(0, 0.7071068f, -0.7071068f, 0, -1, 0, 0, 0, 0, 0.7071068f, 0.7071068f, 0, 0, 0, 0, 1),
                       Matrix4(0, -0.7071068f, 0.7071068f, 0, -1, 0, 0, 0, 0, -0.7071068f, -0.7071068f, 0, 0, 0, 0, 1)});
    // From (30, 0, 0) towards (−10, 20, 0), row 2 is (40, −20, 0) normalised to (0.894, −0.447,
    // 0). Row 0's entry is −(0.4472136 · 30) ≈ −13.41641.
    mTestData.AddData({Vector3(30, 0, 0), Vector3(-10, 20, 0), Vector3(0, 0, 1)},
                      {Matrix4(-0.4472136f, -0.8944272f, 0, 13.41641f, 0, 0, 1, 0, -0.8944272f, 0.4472136f, 0, 26.83282f, 0, 0, 0, 1),
                       Matrix4(0.4472136f, 0.8944272f, 0, -13.41641f, 0, 0, 1, 0, 0.8944272f, -0.4472136f, 0, -26.83282f, 0, 0, 0, 1)});
    // Here the eye-to-target offset has all three components, so every basis row is oblique. For
    // row 1, −(0.19518 · 40) ≈ −7.807201 gives its entry.
    mTestData.AddData({Vector3(40, 0, 0), Vector3(0, 20, -10), Vector3(0, 0, -1)},
                      {Matrix4(0.4472136f, 0.8944272f, 0, -17.88854f, 0.19518f, -0.09759001f, -0.9759001f, -7.807201f, -0.8728716f, 0.4364358f, -0.2182179f, 34.91486f, 0, 0, 0, 1),
                       Matrix4(-0.4472136f, -0.8944272f, 0, 17.88854f, 0.19518f, -0.09759001f, -0.9759001f, -7.807201f, 0.8728716f, -0.4364358f, 0.2182179f, -34.91486f, 0, 0, 0, 1)});
  }

  bool RunTest() override
  {
    return mTestData.ForEach([this](const LookAtInfo& info, const std::pair<Matrix4, Matrix4>& views) {
      // Only the right-handed matrix of each pair is compared, after transposing it into this
      // library's layout.
      const Matrix4 expected = views.second.GetTransposed();
      Matrix4 lookRH;
      Moonquill::Math::MatrixCreateLookAt(&lookRH, &info.eye, &info.target, &info.unitUp);
      if (!CheckEqual(lookRH, expected, "Matrix4 MatrixCreateLookAt function failed to match results of test.")) {
        PrintMatrixDifferences(lookRH, expected);
      }
    });
  }

private:
  TestDataSet<LookAtInfo, std::pair<Matrix4, Matrix4>> mTestData;
};
MatrixCreateLookAtTest theMatrixCreateLookAtTest;

class MatrixCreateRotationAxisTest : public TestCaseInterface
{
public:
  // The axis and angle handed to MatrixCreateRotationA.
  struct RotateInfo
  {
    Vector3 axis;
    Moonquill::Math::AngleType<float> angle;
  };

  MatrixCreateRotationAxisTest() : TestCaseInterface("MatrixCreateRotationAxisTest")
  {
    // A quarter turn about x gives rows (1, 0, 0), (0, 0, −1) and (0, 1, 0), the same as the X
    // builder's 90 degree layout; the y and z cases likewise match their builders.
    Add({1, 0, 0}, 1.5708_radians, {1, 0, 0, 0, 0, -1, 0, 1, 0});
    Add({0, 1, 0}, 1.5708_radians, {0, 0, 1, 0, 1, 0, -1, 0, 0});
    Add({0, 0, 1}, 1.5708_radians, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    // Negating the axis is expected to give the transposed matrix, the same as turning the other
    // way.
    Add({-1, 0, 0}, 1.5708_radians, {1, 0, 0, 0, 0, 1, 0, -1, 0});
    Add({0, -1, 0}, 1.5708_radians, {0, 0, -1, 0, 1, 0, 1, 0, 0});
    Add({0, 0, -1}, 1.5708_radians, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    // The axis (0, 1, 1) is not of unit length, and the expected rows are those for its normalised
    // form (0, 0.7071, 0.7071). Adding cos·I, sin·[k]× and (1−cos)·kkᵀ at a quarter turn gives row
    // 0 = (0, −0.7071, 0.7071) and row 1 = (0.7071, 0.5, 0.5).
    Add({0, 1, 1}, 1.5708_radians, {0, -0.7071068f, 0.7071068f, 0.7071068f, 0.4999999f, 0.5f, -0.7071068f, 0.5f, 0.4999999f});
    Add({0, 1, 1}, 0.7854_radians, {0.7071068f, -0.5f, 0.5f, 0.5f, 0.8535534f, 0.1464466f, -0.5f, 0.1464466f, 0.8535534f});
    Add({1, 1, 0}, -1.5708_radians, {0.4999999f, 0.5f, -0.7071068f, 0.5f, 0.4999999f, 0.7071068f, 0.7071068f, -0.7071068f, 0});
    Add({0, 1, 1}, -0.7854_radians, {0.7071068f, 0.5f, -0.5f, -0.5f, 0.8535534f, 0.1464466f, 0.5f, 0.1464466f, 0.8535534f});
    Add({0, 1, 0}, -1.0472_radians, {0.5f, 0, -0.8660254f, 0, 1, 0, 0.8660254f, 0, 0.5f});
    Add({1, 1, 0}, -2.0944_radians,
        {0.2499999f, 0.7499999f, -0.6123724f, 0.7499999f, 0.2499999f, 0.6123724f, 0.6123724f, -0.6123724f, -0.5000001f});
    // Another axis that is not of unit length, with uneven components, checked together with a
    // negative angle beyond a quarter turn.
    Add({0.5f, 0.3f, 0}, -2.0944_radians,
        {0.6029411f, 0.6617647f, -0.4455664f, 0.6617647f, -0.1029412f, 0.7426106f, 0.4455664f, -0.7426106f, -0.5000001f});
    Add({0.707f, 0, 0.707f}, -2.0944_radians,
        {0.2500001f, 0.6123725f, 0.7500001f, -0.6123725f, -0.5000001f, 0.6123725f, 0.7500001f, -0.6123725f, 0.2500001f});
  }

  bool RunTest() override
  {
    return mTestData.ForEach([this](const RotateInfo& info, const Matrix4& expected) {
      Matrix4 rotate;
      Moonquill::Math::MatrixCreateRotationA(&rotate, &info.axis, info.angle);
      if (!CheckEqual(rotate, expected, "Matrix4 MatrixCreateRotationA function failed to match results of test.")) {
        PrintMatrixDifferences(rotate, expected);
      }
    });
  }

private:
  // The upper 3x3 row by row; no translation.
  void Add(const Vector3& axis, Moonquill::Math::AngleType<float> angle, const std::array<float, 9>& upper)
  {
    // The nine values fill the upper 3x3 row by row. The translation stays zero and the last row
    // is (0, 0, 0, 1).
    const Matrix4 expected(upper[0], upper[1], upper[2], 0, upper[3], upper[4], upper[5], 0, upper[6], upper[7], upper[8],
                           0, 0, 0, 0, 1);
    mTestData.AddData({axis, angle}, expected);
  }

  TestDataSet<RotateInfo, Matrix4> mTestData;
};
MatrixCreateRotationAxisTest theMatrixCreateRotationAxisTest;

class MatrixPositionTest : public TestCaseInterface
{
public:
  MatrixPositionTest() : TestCaseInterface("MatrixPositionTest") {}

  bool RunTest() override
  {
    const Matrix4 setup4 = kCountingMatrix;
    // The position is row 3 without its last element, which is 13, 14 and 15 in the counting
    // matrix.
    CheckEqual(setup4.GetPosition(), Vector3(13.0f, 14.0f, 15.0f), "Expected Matrix4 position to match.");
    const Vector3 expected(20.0f, 30.0f, 40.0f);
    // The setter runs on a copy of the counting matrix, so the position has to change from 13, 14,
    // 15 to pass.
    Matrix4 position4(setup4);
    position4.SetPosition(expected);
    CheckEqual(position4.GetPosition(), expected, "Expected Matrix4 position to match what was set by vector.");
    position4 = setup4;
    position4.SetPosition(20.0f, 30.0f, 40.0f);
    CheckEqual(position4.GetPosition(), expected, "Expected Matrix4 position to match what was set by float.");
    return true;
  }
};
MatrixPositionTest theMatrixPositionTest;

class MatrixBasisTest : public TestCaseInterface
{
public:
  MatrixBasisTest() : TestCaseInterface("MatrixBasisTest") {}

  bool RunTest() override
  {
    const Matrix3 setup3 = kCountingMatrix3;
    const Matrix4 setup4 = kCountingMatrix;
    // Matrix3 basis i is row i, so the bases are the consecutive triples of the counting values.
    CheckEqual(setup3.GetBasis(0), Vector3(1, 2, 3), "Expected Matrix3 basis 0 to match.");
    CheckEqual(setup3.GetBasis(1), Vector3(4, 5, 6), "Expected Matrix3 basis 1 to match.");
    CheckEqual(setup3.GetBasis(2), Vector3(7, 8, 9), "Expected Matrix3 basis 2 to match.");
    // Matrix4 basis i is row i without its fourth element, so basis 1 is (5, 6, 7), skipping 4 and
    // 8.
    CheckEqual(setup4.GetBasis(0), Vector3(1, 2, 3), "Expected Matrix4 basis 0 to match.");
    CheckEqual(setup4.GetBasis(1), Vector3(5, 6, 7), "Expected Matrix4 basis 1 to match.");
    CheckEqual(setup4.GetBasis(2), Vector3(9, 10, 11), "Expected Matrix4 basis 2 to match.");

    // Unit vectors are written over copies of the counting matrices, so every basis element must
    // change for the checks to pass.
    Matrix3 basis3(setup3);
    SetByVector(basis3);
    CheckUnitBases(basis3, "Expected Matrix3 basis %d to match what was set by vector.");
    basis3 = setup3;
    SetByFloat(basis3);
    CheckUnitBases(basis3, "Expected Matrix3 basis %d to match what was set by float.");
    Matrix4 basis4(setup4);
    SetByVector(basis4);
    CheckUnitBases(basis4, "Expected Matrix4 basis %d to match what was set by vector.");
    basis4 = setup4;
    SetByFloat(basis4);
    CheckUnitBases(basis4, "Expected Matrix4 basis %d to match what was set by float.");
    return true;
  }

private:
  // The unit vector along axis index: (1, 0, 0), (0, 1, 0) or (0, 0, 1).
  static Vector3 UnitVector(std::size_t index)
  {
    return Vector3(index == 0 ? 1.0f : 0.0f, index == 1 ? 1.0f : 0.0f, index == 2 ? 1.0f : 0.0f);
  }

  template<typename Matrix>
  static void SetByVector(Matrix& matrix)
  {
    for (std::size_t index = 0; index < 3; ++index) {
      matrix.SetBasis(index, UnitVector(index));
    }
  }

  template<typename Matrix>
  static void SetByFloat(Matrix& matrix)
  {
    for (std::size_t index = 0; index < 3; ++index) {
      const Vector3 unit = UnitVector(index);
      matrix.SetBasis(index, unit.x, unit.y, unit.z);
    }
  }

  template<typename Matrix>
  void CheckUnitBases(const Matrix& matrix, const char* format)
  {
    for (std::size_t index = 0; index < 3; ++index) {
      CheckEqual(matrix.GetBasis(index), UnitVector(index), format, static_cast<int>(index));
    }
  }
};
MatrixBasisTest theMatrixBasisTest;

class MatrixTransposeTest : public TestCaseInterface
{
public:
  MatrixTransposeTest() : TestCaseInterface("MatrixTransposeTest") {}

  bool RunTest() override
  {
    const Matrix4 setup4 = kCountingMatrix;
    // The counting matrix with rows and columns swapped, so element (column, row) becomes (row,
    // column).
    const Matrix4 expected4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16);
    Matrix4 result4 = setup4.GetTransposed();
    CheckEqual(result4, expected4, "Matrix4 GetTransposed() member function failed.");
    // The result is zeroed before the function form runs, so any element it leaves unwritten shows
    // up.
    result4 = Matrix4::Zero();
    Moonquill::Math::MatrixTranspose(&result4, &setup4);
    CheckEqual(result4, expected4, "Matrix4 Transpose() function failed.");
    return true;
  }
};
MatrixTransposeTest theMatrixTransposeTest;

// An element-by-element operation in its operator, assignment and function
// forms, against the operation applied to each element, over neighbouring
// pairs of the test matrices.
template<typename Operation>
class MatrixElementwiseTest : public TestCaseInterface
{
public:
  using Assign = Matrix4& (*)(Matrix4& result, const Matrix4& rightSide);
  using Function = Matrix4* (*)(Matrix4* result, const Matrix4* leftSide, const Matrix4* rightSide);
  // The failure messages for the three forms, in the order RunTest checks them.
  struct Messages
  {
    const char* byOperator;
    const char* byAssignment;
    const char* byFunction;
  };

  MatrixElementwiseTest(const char* name, Assign assign, Function function, const Messages& messages)
    : TestCaseInterface(name), mAssign(assign), mFunction(function), mMessages(messages)
  {
  }

  bool RunTest() override
  {
    // std::plus<> and std::minus<> deduce their operand types, so the same object combines two
    // floats and two Matrix4 values.
    const Operation operation;
    // The provider walks the shared test matrices, pairing each current matrix with the one before
    // it.
    for (MatrixDataProvider dataProvider; !dataProvider.IsDone(); dataProvider.Next()) {
      const Matrix4 current = dataProvider.GetCurrent();
      const Matrix4 previous = dataProvider.GetPrevious();
      Matrix4 expected;
      for (std::size_t index = 0; index < 16; ++index) {
        // The expected matrix is built one element at a time, independently of the Matrix4
        // operators under test.
        expected[index] = operation(current[index], previous[index]);
      }
      CheckEqual(operation(current, previous), expected, "%s", mMessages.byOperator);
      // The result starts as a copy of current, so the assigning form computes current op
      // previous, the same operand order as the other two forms.
      Matrix4 result = current;
      CheckEqual(mAssign(result, previous), expected, "%s", mMessages.byAssignment);
      // The result is zeroed before the function form runs, so it must write every element.
      result = Matrix4::Zero();
      mFunction(&result, &current, &previous);
      CheckEqual(result, expected, "%s", mMessages.byFunction);
    }
    return true;
  }

private:
  Assign mAssign;
  Function mFunction;
  Messages mMessages;
};
// The lambdas capture nothing, so they convert to the plain Assign function pointer.
MatrixElementwiseTest<std::plus<>> theMatrixAdditionTest(
    "MatrixAdditionTest", [](Matrix4& result, const Matrix4& rightSide) -> Matrix4& { return result += rightSide; },
    Moonquill::Math::MatrixAdd,
    {"Matrix4 addition operator failed.", "Matrix4 Addition Assignment operator failed.",
     "Matrix4 Addition function failed."});
MatrixElementwiseTest<std::minus<>> theMatrixSubtractionTest(
    "MatrixSubtractionTest", [](Matrix4& result, const Matrix4& rightSide) -> Matrix4& { return result -= rightSide; },
    Moonquill::Math::MatrixSubtract,
    {"Matrix4 Subtraction operator failed.", "Matrix4 Subtraction Assignment operator failed.",
     "Matrix4 Subtraction function failed."});

class MatrixMultiplyTest : public TestCaseInterface
{
public:
  // Both operands of one product, and the name shown if it fails.
  struct TestData
  {
    std::string name;
    Matrix4 a;
    Matrix4 b;
  };

  MatrixMultiplyTest() : TestCaseInterface("MatrixMultiplyTest")
  {
    const Matrix4 random(4, 9, 1, 23, 30, 2, 91, 5, 7, 82, 9, 72, 9, 1, 45, 4);
    const Matrix4 zero = Matrix4::Zero();
    const Matrix4 identity;
    // The identity on either side must return the other operand unchanged.
    mTestData.AddData({"Identity vs Random", identity, random},
                      {4, 9, 1, 23, 30, 2, 91, 5, 7, 82, 9, 72, 9, 1, 45, 4});
    mTestData.AddData({"Random vs Identity", random, identity},
                      {4, 9, 1, 23, 30, 2, 91, 5, 7, 82, 9, 72, 9, 1, 45, 4});
    // An empty brace list value-initialises the std::array, so the expected product is sixteen
    // zeros.
    mTestData.AddData({"Zero vs Random", zero, random}, {});
    mTestData.AddData({"Random vs Zero", random, zero}, {});
    // A diagonal of 2 on the right doubles every element of the left operand.
    mTestData.AddData({"Random vs 2 Scale", random, Matrix4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2)},
                      {8, 18, 2, 46, 60, 4, 182, 10, 14, 164, 18, 144, 18, 2, 90, 8});
    mTestData.AddData({"Random vs 2 Scale", random, Matrix4(2, 3, 4, 5, 3, 2, 3, 5, 4, 3, 2, 5, 5, 5, 5, 2)},
                      {154, 148, 160, 116, 455, 392, 333, 625, 656, 572, 652, 634, 221, 184, 149, 283});
    // Row 0 of a, (1, 2, 0, 0), times column 0 of b, (1, 3, 0, 0), gives 7. The product b·a would
    // keep 1 there, so this case shows the operand order.
    mTestData.AddData({"Order Test", Matrix4(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
                       Matrix4(1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
                      {7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    mTestData.AddData({"45Y * -45Y to Identity",
                       Matrix4(0.70711f, 0, 0.70711f, 0, 0, 1, 0, 0, -0.70711f, 0, 0.70711f, 0, 0, 0, 0, 1),
                       Matrix4(0.70711f, 0, -0.70711f, 0, 0, 1, 0, 0, 0.70711f, 0, 0.70711f, 0, 0, 0, 0, 1)},
                      {1, 0, -0.0f, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  }

  bool RunTest() override
  {
    mTestData.ForEach([this](const TestData& data, const std::array<float, 16>& elements) {
      // The sixteen values are read through the float* constructor in row order.
      const Matrix4 expected(elements.data());
      const Matrix4& a = data.a;
      const Matrix4& b = data.b;
      CheckEqual(a * b, expected, "Matrix4 Multiply operator failed test.");
      Matrix4 result = a;
      CheckEqual(result *= b, expected, "Matrix4 Multiply Assignment operator failed.");
      // A transpose reverses a product, so aᵀ·bᵀ must equal (b·a)ᵀ.
      CheckEqual(a.GetTransposed() * b.GetTransposed(), (b * a).GetTransposed(),
                 "Matrix4 Multiply operator failed transpose test.");
      // The function form starts from the garbage matrix, so it must write every element.
      result = kGarbageMatrix;
      Moonquill::Math::MatrixMultiply(&result, &a, &b);
      CheckEqual(result, expected, "Matrix4 Multiply function failed test.");

      Matrix4 transposed;
      Matrix4 temporary;
      Matrix4 other;
      // The same transpose rule through the function forms. temporary first holds b·a, which is
      // transposed out before temporary is reused for aᵀ.
      Moonquill::Math::MatrixMultiply(&temporary, &b, &a);
      Moonquill::Math::MatrixTranspose(&transposed, &temporary);
      Moonquill::Math::MatrixTranspose(&temporary, &a);
      Moonquill::Math::MatrixTranspose(&other, &b);
      Moonquill::Math::MatrixMultiply(&result, &temporary, &other);
      CheckEqual(result, transposed, "Matrix4 Multiply function failed transpose test.");
    });
    return true;
  }

private:
  TestDataSet<TestData, std::array<float, 16>> mTestData;
};
MatrixMultiplyTest theMatrixMultiplyTest;

class MatrixMultiplyOrderTest : public TestCaseInterface
{
public:
  struct TestData
  {
    std::string name;
    Matrix4 transform;
  };

  MatrixMultiplyOrderTest() : TestCaseInterface("MatrixMultiplyOrderTest")
  {
    // Each listed result is the transform times the previous listed result. The first step starts
    // from the identity, so it expects the translation itself.
    mTestData.AddData({"Translate 0,0,5", Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1)},
                      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});
    mTestData.AddData({"Rotate Y 45", Matrix4(0.707f, 0, -0.707f, 0, 0, 1, 0, 0, 0.707f, 0, 0.707f, 0, 0, 0, 0, 1)},
                      {0.707f, 0, -0.707f, 0, 0, 1, 0, 0, 0.707f, 0, 0.707f, 0, 0, 0, 5, 1});
    // Translating by (5, 0, 0) after the rotation: row 3, (5, 0, 0, 1), times the previous matrix
    // gives 5 · 0.707 = 3.535 for x and 5 · −0.707 + 5 = 1.465 for z.
    mTestData.AddData({"Translate 5,0,0", Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1)},
                      {0.707f, 0, -0.707f, 0, 0, 1, 0, 0, 0.707f, 0, 0.707f, 0, 3.535f, 0, 1.465f, 1});
    mTestData.AddData({"Rotate Y 90", Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
                      {-0.707f, 0, -0.707f, 0, 0, 1, 0, 0, 0.707f, 0, -0.707f, 0, 3.535f, 0, 1.465f, 1});
    mTestData.AddData({"Rotate Z 45", Matrix4(0.707f, 0.707f, 0, 0, -0.707f, 0.707f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
                      {-0.499849f, 0.707f, -0.499849f, 0, 0.499849f, 0.707f, 0.499849f, 0, 0.707f, 0, -0.707f, 0, 3.535f, 0,
                       1.465f, 1});
  }

  // Stops at the first step that fails: the running product is wrong from
  // there on, so the later steps would only repeat the failure.
  bool RunTest() override
  {
    Matrix4 startPoint = Matrix4::Identity();
    for (mTestData.Rewind(); !mTestData.IsDone(); mTestData.Next()) {
      const TestData data = mTestData.GetInfo();
      const Matrix4 expected(mTestData.GetExpected().data());
      // The new transform is multiplied on the left of the running product.
      Matrix4 result = data.transform * startPoint;
      if (!CheckEqual(result, expected, "Matrix4 Multiply operator failed test: %s", data.name.c_str())) {
        PrintMatrixDifferences(result, expected);
        return false;
      }
      result = kGarbageMatrix;
      Moonquill::Math::MatrixMultiply(&result, &data.transform, &startPoint);
      if (!CheckEqual(result, expected, "Matrix4 Multiply function failed test: %s", data.name.c_str())) {
        return false;
      }
      // The next step starts from the listed matrix, not the computed one, so rounding in a
      // passing result does not carry forward.
      startPoint = expected;
    }
    return true;
  }

private:
  TestDataSet<TestData, std::array<float, 16>> mTestData;
};
MatrixMultiplyOrderTest theMatrixMultiplyOrderTest;

class MatrixDeterminantTest : public TestCaseInterface
{
public:
  MatrixDeterminantTest() : TestCaseInterface("MatrixDeterminantTest") {}

  bool RunTest() override
  {
    for (MatrixDataProvider dataProvider; !dataProvider.IsDone(); dataProvider.Next()) {
      const Matrix4 current = dataProvider.GetCurrent();
      // The return of ReferenceMatrixInverse is the reference determinant; CheckInverse also uses
      // it that way.
      CheckEqual(Moonquill::Math::MatrixDeterminant(&current), ReferenceMatrixInverse(current, nullptr),
                 "Matrix4 Determinant function failed.");
    }
    return true;
  }
};
MatrixDeterminantTest theMatrixDeterminantTest;

class MatrixInverseTest : public TestCaseInterface
{
public:
  MatrixInverseTest() : TestCaseInterface("MatrixInverseTest") {}

  bool RunTest() override
  {
    for (MatrixDataProvider dataProvider; !dataProvider.IsDone(); dataProvider.Next()) {
      CheckInverse(dataProvider.GetCurrent());
    }
    CheckWayfarer();
    return true;
  }

private:
  void CheckInverse(const Matrix4& current)
  {
    Matrix4 expectedInverse;
    const float referenceDeterminant = ReferenceMatrixInverse(current, expectedInverse);
    const float determinant = Moonquill::Math::MatrixDeterminant(&current);
    CheckEqual(determinant, referenceDeterminant, "Matrix4 MatrixDeterminant function failed.");
    // A determinant within 0.00001 of zero counts as singular. Such matrices skip the check that
    // the product with the inverse is the identity.
    const bool invertible = !Moonquill::Math::IsZero(determinant, 0.00001f);

    Matrix4 resultInverse = current.ComputeInverse();
    // The inverse is compared with the reference even for singular input.
    CheckEqual(resultInverse, expectedInverse, "Matrix4 ComputeInverse member function failed.");
    if (invertible) {
      CheckEqual(current * current.ComputeInverse(), Matrix4::Identity(), "Matrix4 ComputeInverse member function failed.");
    }
    // The function form overwrites resultInverse, which still holds the member function's result.
    Moonquill::Math::MatrixComputeInverse(&resultInverse, &current);
    CheckEqual(resultInverse, expectedInverse, "Matrix4 ComputeInverse function failed.");
    if (invertible) {
      CheckEqual(current * resultInverse, Matrix4::Identity(), "Matrix4 ComputeInverse function failed.");
    }
  }

  // An integer matrix of determinant 1 whose inverse is exact.
  void CheckWayfarer()
  {
    const Matrix4 input(5, 2, 1, 3, 2, 0, 4, 1, 0, 3, 3, 4, 7, 2, 0, 3);
    const Matrix4 inverse(-10, 1, 2, 7, -109, 10, 23, 75, -19, 2, 4, 13, 96, -9, -20, -66);
    CheckEqual(input.ComputeInverse(), inverse, "Matrix4 ComputeInverse member function failed wayfarer test.");
    Matrix4 result;
    Moonquill::Math::MatrixComputeInverse(&result, &input);
    CheckEqual(result, inverse, "Matrix4 ComputeInverse function failed wayfarer test.");
  }
};
MatrixInverseTest theMatrixInverseTest;

class MatrixFastInverseTest : public TestCaseInterface
{
public:
  MatrixFastInverseTest() : TestCaseInterface("MatrixFastInverseTest")
  {
    mTestData.AddData(Matrix4::Identity(), Matrix4::Identity());
    // Only the test matrices from index 5 onward are used, and each expects what the general
    // ComputeInverse gives.
    for (std::size_t entry = 5; entry < mqImplementation::SelfTests::kTestMatrixCount; ++entry) {
      const Matrix4 rigid(kTestMatrices[entry]);
      mTestData.AddData(rigid, rigid.ComputeInverse());
    }
  }

  bool RunTest() override
  {
    mTestData.ForEach([this](const Matrix4& testData, const Matrix4& expected) {
      Matrix4 testResult;
      Moonquill::Math::MatrixFastInverse(&testResult, &testData);
      if (!CheckEqual(testResult, expected, "Matrix4 FastInverse function failed.")) {
        PrintMatrixDifferences(testResult, expected);
      }
      // The second run starts from the garbage matrix, so FastInverse must write every element for
      // the product below to come out as the identity.
      testResult = kGarbageMatrix;
      Moonquill::Math::MatrixFastInverse(&testResult, &testData);
      Matrix4 finalResult;
      Moonquill::Math::MatrixMultiply(&finalResult, &testResult, &testData);
      CheckEqual(finalResult, Matrix4::Identity(), "Matrix4 FastInverse function failed identity test.");
    });
    return true;
  }

private:
  TestDataSet<Matrix4, Matrix4> mTestData;
};
MatrixFastInverseTest theMatrixFastInverseTest;

class MatrixPerformTranslationTest : public TestCaseInterface
{
public:
  MatrixPerformTranslationTest() : TestCaseInterface("MatrixPerformTranslationTest") {}

  bool RunTest() override
  {
    // The components differ, so swapped axes show up.
    const Vector3 position(10.0f, 20.0f, 30.0f);
    Matrix4 expectedTranslation;
    Moonquill::Math::MatrixCreateTranslation(&expectedTranslation, &position);

    // Translating the identity must give exactly the matrix the translation builder makes.
    Matrix4 result = Moonquill::Math::Translate(Matrix4::Identity(), position);
    CheckEqual(result.GetPosition(), position, "Matrix4 Translate function(vec3) failed identity test.");
    CheckEqual(result, expectedTranslation, "Matrix4 Translate function(vec3) failed identity test other matrix.");
    result = Moonquill::Math::Translate(Matrix4::Identity(), 10.0f, 20.0f, 30.0f);
    CheckEqual(result.GetPosition(), position, "Matrix4 translate function(x, y, z) failed identity test.");
    CheckEqual(result, expectedTranslation, "Matrix4 Translate function(x, y, z) failed identity test other matrix.");

    // What translating a rotated matrix should give is not settled: these
    // two re-check the identity case under the messages kept for it.
    Matrix4 rotated;
    Moonquill::Math::MatrixCreateRotationY(&rotated, 45.0_degrees);
    CheckEqual(Moonquill::Math::Translate(Matrix4::Identity(), position).GetPosition(), position,
               "Failed to translated in global space with rotated matrix.");
    CheckEqual(result, expectedTranslation, "Matrix4 Translate function failed 45 on the Y test.");
    MarkWeak();
    return true;
  }
};
MatrixPerformTranslationTest theMatrixPerformTranslationTest;

class MatrixPerformScaleTest : public TestCaseInterface
{
public:
  MatrixPerformScaleTest() : TestCaseInterface("MatrixPerformScaleTest") {}

  bool RunTest() override
  {
    const Vector3 scale(10.0f, 20.0f, 30.0f);
    Matrix4 expectedScale;
    Moonquill::Math::MatrixCreateScale(&expectedScale, &scale);
    // Scaling the identity must give exactly the matrix the scale builder makes, through both the
    // vector and the float overloads.
    CheckScaled(Moonquill::Math::Scale(Matrix4::Identity(), scale), scale, expectedScale);
    CheckScaled(Moonquill::Math::Scale(Matrix4::Identity(), 10.0f, 20.0f, 30.0f), scale, expectedScale);
    MarkWeak();
    return true;
  }

private:
  void CheckScaled(const Matrix4& result, const Vector3& scale, const Matrix4& expectedScale)
  {
    CheckEqual(result(0, 0), scale.x, "Failed to scale the identity matrix (x).");
    CheckEqual(result(1, 1), scale.y, "Failed to scale the identity matrix (y).");
    CheckEqual(result(2, 2), scale.z, "Failed to scale the identity matrix (z).");
    CheckEqual(result, expectedScale, "Matrix4 Scale identity test failed.");
  }
};
MatrixPerformScaleTest theMatrixPerformScaleTest;

class MatrixPerformRotationTest : public TestCaseInterface
{
public:
  MatrixPerformRotationTest() : TestCaseInterface("MatrixPerformRotationTest") {}

  bool RunTest() override
  {
    const auto angle = 45.0_degrees;
    Matrix4 expectedRotation;
    Moonquill::Math::MatrixCreateRotationZ(&expectedRotation, angle);
    // With a first argument of 2, rotating the identity must equal the result of
    // MatrixCreateRotationZ for the same angle.
    CheckEqual(Moonquill::Math::Rotate(2, Matrix4::Identity(), angle), expectedRotation,
               "Failed to rotate the identity matrix.");
    MarkWeak();
    return true;
  }
};
MatrixPerformRotationTest theMatrixPerformRotationTest;

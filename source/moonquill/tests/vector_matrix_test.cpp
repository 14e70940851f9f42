// Self-tests of vectors transformed by a 4x4 matrix: a Vector4 as a row
// vector (the library's convention) and as a column vector, and a Vector3 as
// a point and as a direction, each in its member and free-function form.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_matrix_builders.h"
#include "moonquill/tests/matrix_test_data.h"
#include "moonquill/tests/test_case_interface.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using mqImplementation::SelfTests::TestDataSet;
using Moonquill::Core::UnitTest::TestCaseInterface;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;
using Moonquill::Math::Vector4;
using Moonquill::Math::operator""_degrees;

// The transforms the cases share, in the library's element order.
struct CaseMatrices
{
  Matrix4 x90 = Matrix4::RotationX(90.0_degrees);
  Matrix4 y90 = Matrix4::RotationY(90.0_degrees);
  Matrix4 z90 = Matrix4::RotationZ(90.0_degrees);
  // A rotation of -45 degrees about Y, spelled out element by element. Traced as a row vector,
  // (2,0,-2) becomes x = 2·0.70710677 + (-2)·(-0.70710677) = 2.828427 and z = 2·0.70710677 +
  // (-2)·0.70710677 = 0.
  Matrix4 y45{0.70710677f, 0, 0.70710677f, 0, 0, 1, 0, 0, -0.70710677f, 0, 0.70710677f, 0, 0, 0, 0, 1};
  // Traced as a row vector with the last four elements added for a point, (5,0,0) gives x =
  // 5·(-0.5) + 3.536 = 1.036, y = 5·0.707 = 3.535 and z = 5·(-0.5) + 1.464 = -1.036.
  Matrix4 tr{-0.5f, 0.707f, -0.5f, 0, 0.5f, 0.707f, 0.5f, 0, 0.707f, 0, -0.707f, 0, 3.536f, 0, 1.464f, 1};
  // Elements 12 to 14 hold the offset that a point picks up: (12,3,-9) becomes (17,0,-3).
  Matrix4 t1{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -3, 6, 1};
  Matrix4 t2{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, -7, 3, 1};
  Matrix4 s5{5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1};
  // A point (-3,8,-10) is scaled to (-6,2,-5) and then offset to (-2,3.25,-2). The same input as a
  // direction stays at (-6,2,-5).
  Matrix4 st{2, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.5f, 0, 4, 1.25f, 3, 1};
  Matrix4 rt{0.65328145f, -0.70710677f, 0.27059805f, 0, 0.65328145f, 0.70710677f, 0.27059805f, 0,
             -0.38268346f, 0, 0.9238795f, 0, 4.6193976f, 0, -2.0865827f, 1};
};

}  // namespace

// A Vector3 transformed by the member function and by the free one, each
// against the case's expected vector.
class VectorMatrixTransformTest : public TestCaseInterface
{
public:
  // One case: the name only labels it, and the input is transformed by matrix.
  struct TestData
  {
    std::string name;
    Vector3 input;
    Matrix4 matrix;
  };
  using Cases = std::vector<std::pair<TestData, Vector3>>;
  using Member = Vector3 (Matrix4::*)(const Vector3&) const;
  using Function = Vector3* (*)(Vector3* result, const Vector3* inputVector, const Matrix4* matrix);
  struct Messages
  {
    const char* byMember;
    const char* byFunction;
  };

  // Every case is copied into mTestData. Each object is bound to one member and free-function
  // pair, so one class serves both the normal and the coordinate tables.
  VectorMatrixTransformTest(const char* name, Member member, Function function, const Messages& messages,
                            const Cases& cases)
    : TestCaseInterface(name), mMember(member), mFunction(function), mMessages(messages)
  {
    for (const auto& [data, expected] : cases) {
      mTestData.AddData(data, expected);
    }
  }

  bool RunTest() override
  {
    mTestData.ForEach([this](const TestData& data, const Vector3& expected) {
      Vector3 result = (data.matrix.*mMember)(data.input);
      // The message is passed as an argument to "%s", so its text is never read as a format.
      CheckEqual(result, expected, "%s", mMessages.byMember);
      // Zeroing first means the free function is judged only on what it writes, not on the
      // member's value left in result.
      result = Vector3::Zero();
      mFunction(&result, &data.input, &data.matrix);
      CheckEqual(result, expected, "%s", mMessages.byFunction);
    });
    return true;
  }

private:
  Member mMember;
  Function mFunction;
  Messages mMessages;
  TestDataSet<TestData, Vector3> mTestData;
};

namespace {

// A rotation about the origin moves a point and a direction alike: both
// tables begin with these.
VectorMatrixTransformTest::Cases WithRotationCases(const CaseMatrices& m, VectorMatrixTransformTest::Cases more)
{
  // Each rotation is about the origin, so translation plays no part and the expected values are
  // the same for normals and coordinates.
  VectorMatrixTransformTest::Cases cases = {
      {{"rotateX90", Vector3(10, 20, 30), m.x90}, Vector3(10, 30, -20)},
      {{"rotateY90", Vector3(10, 20, 30), m.y90}, Vector3(-30, 20, 10)},
      {{"rotateZ90", Vector3(10, 20, 30), m.z90}, Vector3(20, -10, 30)},
  };
  // The extra cases follow the three rotations, keeping the order in which they were given.
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

VectorMatrixTransformTest::Cases NormalCases()
{
  const CaseMatrices m;
  // As directions, the translations drop out: under t2, (3,-2,4) stays (3,-2,4), while the
  // coordinate table expects (7,-9,7).
  return WithRotationCases(m, {
      {{"rotate-y 45 (norm)", Vector3(2, 0, -2), m.y45}, Vector3(2.828427f, 0, 0)},
      {{"translate 4,-7,3 (norm)", Vector3(3, -2, 4), m.t2}, Vector3(3, -2, 4)},
      {{"scale-translate (norm)", Vector3(-3, 8, -10), m.st}, Vector3(-6, 2, -5)},
      {{"rotate-translate (norm)", Vector3(-5, 5, 3), m.rt}, Vector3(-1.1480503f, 7.071068f, 2.7716384f)},
  });
}

VectorMatrixTransformTest::Cases CoordinateCases()
{
  const CaseMatrices m;
  // As points, the translation is added: under t2 the origin becomes (4,-7,3).
  return WithRotationCases(m, {
      {{"rotate-translate", Vector3(5, 0, 0), m.tr}, Vector3(1.036f, 3.535f, -1.036f)},
      {{"rotate-translate (zero)", Vector3(0, 0, 0), m.tr}, Vector3(3.536f, 0, 1.464f)},
      {{"translate", Vector3(12, 3, -9), m.t1}, Vector3(17, 0, -3)},
      {{"scale", Vector3(1, 2, 3), m.s5}, Vector3(5, 10, 15)},
      {{"rotate-y 45 (coord)", Vector3(2, 0, -2), m.y45}, Vector3(2.828427f, 0, 0)},
      {{"translated-rotated 5,0,0 vec", Vector3(5, 0, 0), m.tr}, Vector3(1.036f, 3.535f, -1.036f)},
      {{"translated-rotated 0vec", Vector3(0, 0, 0), m.tr}, Vector3(3.536f, 0, 1.464f)},
      {{"translate 12,3,-9", Vector3(12, 3, -9), m.t1}, Vector3(17, 0, -3)},
      {{"translate 4,-7,3", Vector3(3, -2, 4), m.t2}, Vector3(7, -9, 7)},
      {{"translate 4,-7,3 (zero)", Vector3(0, 0, 0), m.t2}, Vector3(4, -7, 3)},
      {{"translate 0vec", Vector3(0, 0, 0), m.t1}, Vector3(5, -3, 6)},
      {{"scale all5", Vector3(1, 2, 3), m.s5}, Vector3(5, 10, 15)},
      {{"scale-translate (coord)", Vector3(-3, 8, -10), m.st}, Vector3(-2, 3.25f, -2)},
      {{"scale-translate (zero)", Vector3(0, 0, 0), m.st}, Vector3(4, 1.25f, 3)},
      {{"rotate-translate (zero)", Vector3(0, 0, 0), m.rt}, Vector3(4.6193976f, 0, -2.0865827f)},
      {{"rotate-translate (coord)", Vector3(-5, 5, 3), m.rt}, Vector3(3.4713473f, 7.071068f, 0.68505573f)},
  });
}

}  // namespace

// Two objects of one class, registered under different names and checking the normal pair and the
// coordinate pair of functions.
VectorMatrixTransformTest theVectorMatrixTransformNormalTest(
    "VectorMatrixTransformNormalTest", &Matrix4::TransformNormal, Moonquill::Math::Vector3TransformNormal,
    {"Matrix4 TransformNormal member function failed.", "Matrix4 TransformNormal function failed."}, NormalCases());
VectorMatrixTransformTest theVectorMatrixTransformCoordinateTest(
    "VectorMatrixTransformCoordinateTest", &Matrix4::TransformCoordinate, Moonquill::Math::Vector3TransformCoordinate,
    {"Matrix4 TransformCoordinate member function failed.", "Matrix4 TransformCoordinate function failed."},
    CoordinateCases());

class Vector4MatrixMultiplyTest : public TestCaseInterface
{
public:
  struct TestData
  {
    std::string name;
    Vector4 input;
    Matrix4 matrix;
  };

  // First the row product input x matrix, then the column product.
  using Products = std::pair<Vector4, Vector4>;

  // Each Add gives the input, the matrix, the expected row product and then the expected column
  // product.
  Vector4MatrixMultiplyTest() : TestCaseInterface("Vector4MatrixMultiplyTest")
  {
    const CaseMatrices m;
    // The row results match the Vector3 tables; a w of 1 makes the input a point and a w of 0 a
    // direction.
    Add("rotateX90", {10, 20, 30, 1}, m.x90, {10, 30, -20, 1}, {10, -30, 20, 1});
    Add("rotateY90", {10, 20, 30, 1}, m.y90, {-30, 20, 10, 1}, {30, 20, -10, 1});
    Add("rotateZ90", {10, 20, 30, 1}, m.z90, {20, -10, 30, 1}, {-20, 10, 30, 1});
    Add("rotate-y 45 (coord)", {2, 0, -2, 1}, m.y45, {2.828427f, 0, 0, 1}, {0, 0, -2.828427f, 1});
    Add("rotate-y 45 (norm)", {2, 0, -2, 0}, m.y45, {2.828427f, 0, 0, 0}, {0, 0, -2.828427f, 0});
    // As a column product, each result component is one four-element row of the matrix dotted with
    // the input: w = 3.536·5 + 1 = 18.68 and x = -0.5·5 = -2.5.
    Add("translated-rotated 5,0,0 vec", {5, 0, 0, 1}, m.tr, {1.036f, 3.535f, -1.036f, 1}, {-2.5f, 2.5f, 3.535f, 18.68f});
    Add("translated-rotated 0vec", {0, 0, 0, 1}, m.tr, {3.536f, 0, 1.464f, 1}, {0, 0, 0, 1});
    Add("translate 12,3,-9", {12, 3, -9, 1}, m.t1, {17, 0, -3, 1}, {12, 3, -9, -2});
    // In the column product the offset row 4,-7,3,1 meets the input, so w = 4·3 + (-7)·(-2) + 3·4
    // + 1 = 39.
    Add("translate 4,-7,3", {3, -2, 4, 1}, m.t2, {7, -9, 7, 1}, {3, -2, 4, 39});
    // With w = 0 the row product gets no translation, and the column product's w loses the final
    // +1, giving 38.
    Add("translate 4,-7,3 (norm)", {3, -2, 4, 0}, m.t2, {3, -2, 4, 0}, {3, -2, 4, 38});
    Add("translate 4,-7,3 (zero)", {0, 0, 0, 1}, m.t2, {4, -7, 3, 1}, {0, 0, 0, 1});
    Add("translate 0vec", {0, 0, 0, 1}, m.t1, {5, -3, 6, 1}, {0, 0, 0, 1});
    Add("scale all5", {1, 2, 3, 1}, m.s5, {5, 10, 15, 1}, {5, 10, 15, 1});
    Add("scale-translate (coord)", {-3, 8, -10, 1}, m.st, {-2, 3.25f, -2, 1}, {-6, 2, -5, -31});
    Add("scale-translate (norm)", {-3, 8, -10, 0}, m.st, {-6, 2, -5, 0}, {-6, 2, -5, -32});
    Add("scale-translate (zero)", {0, 0, 0, 1}, m.st, {4, 1.25f, 3, 1}, {0, 0, 0, 1});
    Add("rotate-translate (zero)", {0, 0, 0, 1}, m.rt, {4.6193976f, 0, -2.0865827f, 1}, {0, 0, 0, 1});
    Add("rotate-translate (coord)", {-5, 5, 3, 1}, m.rt, {3.4713473f, 7.071068f, 0.68505573f, 1},
        {-5.9901466f, 1.0809208f, 4.6850557f, -28.356737f});
    Add("rotate-translate (norm)", {-5, 5, 3, 0}, m.rt, {-1.1480503f, 7.071068f, 2.7716384f, 0},
        {-5.9901466f, 1.0809208f, 4.6850557f, -29.356737f});
  }

  bool RunTest() override
  {
    mTestData.ForEach([this](const TestData& data, const Products& expected) {
      const char* name = data.name.c_str();
      // Transform, Vector4 * Matrix4 and Vector4MatrixMultiply must all give the row product;
      // Matrix4 * Vector4 and MatrixVector4Multiply must give the column product.
      CheckEqual(data.matrix.Transform(data.input), expected.first, "Matrix4 Transform(vec4) member function failed test: %s.", name);
      CheckEqual(data.input * data.matrix, expected.first, "Operator Vector4 * Matrix4 failed test: %s", name);
      CheckEqual(data.matrix * data.input, expected.second, "Operator Matrix4 * Vector4 failed test: %s", name);
      Vector4 result = Vector4::Zero();
      Moonquill::Math::Vector4MatrixMultiply(&result, &data.input, &data.matrix);
      CheckEqual(result, expected.first, "Vector4MatrixMultiply function failed test: %s", name);
      // Reset again, so that MatrixVector4Multiply cannot pass on the row result left in result.
      result = Vector4::Zero();
      Moonquill::Math::MatrixVector4Multiply(&result, &data.matrix, &data.input);
      CheckEqual(result, expected.second, "MatrixVector4Multiply function failed test: %s", name);
    });
    return true;
  }

private:
  void Add(const char* name, const Vector4& input, const Matrix4& matrix, const Vector4& row, const Vector4& column)
  {
    // The pair's first member is the row product and its second the column product, matching how
    // RunTest reads expected.
    mTestData.AddData({name, input, matrix}, {row, column});
  }

  TestDataSet<TestData, Products> mTestData;
};
Vector4MatrixMultiplyTest theVector4MatrixMultiplyTest;

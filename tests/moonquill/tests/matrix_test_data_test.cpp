// The pieces the matrix self-tests compute their expectations with: the
// reference products and inverse against the library's own, the cursor over
// the table of test matrices, and the difference printer.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/tests/matrix_test_data.h"
#include "moonquill/tests/reference_products.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector4;
using namespace mqImplementation::SelfTests;

// A named pair of factors; SCOPED_TRACE shows the name in failures.
struct ProductCase
{
  const char* name;
  Matrix4 a;
  Matrix4 b;
};

std::vector<ProductCase> ProductCases()
{
  // The order pair puts its off-diagonal entries in different places, so a times b differs from b
  // times a and a swapped product fails.
  return {
    {"identity", Matrix4(), Matrix4(4, 9, 1, 23, 30, 2, 91, 5, 7, 82, 9, 72, 9, 1, 45, 4)},
    {"order", Matrix4(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), Matrix4(1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    {"random", Matrix4(0.5f, -2, 3, 1.25f, 7, 0, -1, 2, 4, 4, -3.5f, 0, 1, -6, 2, 9),
     Matrix4(-1, 3, 0.25f, 8, 2, 2, -5, 1, 0, 6, 1, -2, 3.5f, -1, 4, 0.5f)},
  };
}

TEST(ReferenceProducts, BothMatrixFormsGiveBTimesA)
{
  for (const ProductCase& product : ProductCases()) {
    SCOPED_TRACE(product.name);
    // The reference functions take (output, a, b) yet must produce b times a.
    const Matrix4 expected = product.b * product.a;
    Matrix4 fromArrays;
    ReferenceMultiplyArrays(fromArrays, product.a, product.b);
    EXPECT_EQ(fromArrays, expected);
    // fromArrays starts as the default, identity matrix and this one starts as zero; both must end
    // equal to expected.
    Matrix4 fromAccessor = Matrix4::Zero();
    ReferenceMultiplyMatrices(fromAccessor, product.a, product.b);
    EXPECT_EQ(fromAccessor, expected);
  }
}

TEST(ReferenceProducts, RowsMultiplyAsRowVectors)
{
  for (const ProductCase& product : ProductCases()) {
    SCOPED_TRACE(product.name);
    float rows[4][4];
    // Copies a's sixteen floats so that rows[row] holds one row. Each row, taken as a row vector,
    // is multiplied by b and compared with Vector4MatrixMultiply.
    std::memcpy(rows, static_cast<const float*>(product.a), sizeof(rows));
    float result[4][4];
    ReferenceMultiplyRows(result, rows, product.b);
    for (int row = 0; row < 4; ++row) {
      const Vector4 input(rows[row]);
      Vector4 expected;
      Moonquill::Math::Vector4MatrixMultiply(&expected, &input, &product.b);
      EXPECT_EQ(Vector4(result[row]), expected) << "row " << row;
    }
  }
}

TEST(ReferenceMatrixInverse, SingularInputIsCopiedWithDeterminantZero)
{
  Matrix4 output = Matrix4::Zero();
  // Entry 0 gives determinant 0, and the output then holds a copy of the input instead of staying
  // zero.
  EXPECT_EQ(ReferenceMatrixInverse(kTestMatrices[0], output), 0.0f);
  EXPECT_EQ(output, Matrix4(kTestMatrices[0]));
}

TEST(ReferenceMatrixInverse, InvertsTheIdentityAndAnInvertibleMatrix)
{
  Matrix4 output = Matrix4::Zero();
  EXPECT_EQ(ReferenceMatrixInverse(Matrix4(), output), 1.0f);
  EXPECT_EQ(output, Matrix4());

  const Matrix4 projection(kTestMatrices[4]);
  ReferenceMatrixInverse(projection, output);
  // The inverse is checked by multiplying it back: the product must be the identity within the ==
  // tolerance.
  EXPECT_EQ(projection * output, Matrix4());
}

TEST(ReferenceMatrixInverse, NullOutputOnlyReturnsTheDeterminant)
{
  const Matrix4 scale(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
  // A diagonal matrix's determinant is the product of its diagonal, 2 * 3 * 4 * 1 = 24. A null
  // output is accepted, and only the determinant is returned.
  EXPECT_FLOAT_EQ(ReferenceMatrixInverse(scale, nullptr), 24.0f);
}

bool SameElements(const Matrix4& matrix, int entry)
{
  // Compares raw bytes, so the provider must hand out the table's entries exactly.
  return std::memcmp(static_cast<const float*>(matrix), kTestMatrices[entry], sizeof(kTestMatrices[entry])) == 0;
}

TEST(MatrixDataProvider, VisitsSixPairsOfCurrentAndPrevious)
{
  // Current steps through entries 0, 4, 8 and on up to 20. Previous is the entry just before
  // current, and for entry 0 it is entry 24.
  const std::vector<std::pair<int, int>> expected = {{0, 24}, {4, 3}, {8, 7}, {12, 11}, {16, 15}, {20, 19}};
  MatrixDataProvider provider;
  std::size_t pass = 0;
  for (; !provider.IsDone(); provider.Next(), ++pass) {
    ASSERT_LT(pass, expected.size());
    EXPECT_TRUE(SameElements(provider.GetCurrent(), expected[pass].first)) << "pass " << pass;
    EXPECT_TRUE(SameElements(provider.GetPrevious(), expected[pass].second)) << "pass " << pass;
  }
  EXPECT_EQ(pass, expected.size());
  // Calling Next after the end keeps the provider done.
  provider.Next();
  EXPECT_TRUE(provider.IsDone());
}

TEST(PrintMatrixDifferences, EqualMatricesPrintNothing)
{
  testing::internal::CaptureStdout();
  PrintMatrixDifferences(Matrix4(kTestMatrices[5]), Matrix4(kTestMatrices[5]));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace

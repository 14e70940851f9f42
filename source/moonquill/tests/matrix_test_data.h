#ifndef MOONQUILL_TESTS_MATRIX_TEST_DATA_H
#define MOONQUILL_TESTS_MATRIX_TEST_DATA_H

// The pieces the matrix self-tests share: the table of test matrices, a
// cursor that walks it two entries at a time, the list of (input, expected)
// cases of a data-driven test, a reference inverse to compute expected
// values with, and a printer of the elements in which two matrices differ.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/tests/test_report.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace mqImplementation::SelfTests {

constexpr std::size_t kTestMatrixCount = 25;

// Sixteen floats each, in the library's element order. Entry 0 is singular,
// entries 1 and 20 are the identity, entry 4 a projection; entries 2, 3 and
// 5 to 24 other than 20 are rigid transforms with their translation in
// elements 3, 7 and 11.
extern const float kTestMatrices[kTestMatrixCount][16];

// Walks the table in steps of four: the current entry and the one before it
// (entry 24 before entry 0), six passes in all.
class MatrixDataProvider
{
public:
  bool IsDone() const { return mIndex + 4 >= kTestMatrixCount; }
  void Next()
  {
    if (!IsDone()) {
      mIndex += 4;
    }
  }
  Moonquill::Math::Matrix4 GetCurrent() const { return Moonquill::Math::Matrix4(kTestMatrices[mIndex]); }
  Moonquill::Math::Matrix4 GetPrevious() const
  {
    return Moonquill::Math::Matrix4(kTestMatrices[mIndex == 0 ? kTestMatrixCount - 1 : mIndex - 1]);
  }

private:
  std::size_t mIndex = 0;
};

// The cases of one data-driven test in the order they were added, with a
// read position. A run starts with Rewind, so every run checks every case.
template<typename Info, typename Expected>
class TestDataSet
{
public:
  void AddData(const Info& info, const Expected& expected) { mData.emplace_back(info, expected); }
  Info GetInfo() const { return mData[mIndex].first; }
  Expected GetExpected() const { return mData[mIndex].second; }
  bool IsDone() const { return mIndex >= mData.size(); }
  bool Next()
  {
    if (!IsDone()) {
      ++mIndex;
    }
    return IsDone();
  }
  void Rewind() { mIndex = 0; }

  // Runs check(info, expected) on every case in order. A walk that checks
  // no case (an empty set, or one that did not start over) is reported and
  // fails the running test, which would otherwise pass having checked
  // nothing; it returns false then.
  template<typename Check>
  bool ForEach(const Check& check)
  {
    std::size_t checked = 0;
    for (Rewind(); !IsDone(); Next(), ++checked) {
      check(GetInfo(), GetExpected());
    }
    Moonquill::Core::UnitTest::ReportErrorIf(checked == 0, __FILE__, __LINE__,
        "The data-driven test checked none of its %zu cases.", mData.size());
    return checked != 0;
  }

private:
  std::vector<std::pair<Info, Expected>> mData;
  std::size_t mIndex = 0;
};

// Returns the determinant of the sixteen floats at input. When output is not
// null it receives their inverse (the adjugate over the determinant), or a
// copy of the input when the determinant is within 1e-5 of zero.
float ReferenceMatrixInverse(const float* input, float* output);

// Prints to standard output each element (column, row) in which a and b
// differ by more than 1e-5, column by column.
void PrintMatrixDifferences(const Moonquill::Math::Matrix4& a, const Moonquill::Math::Matrix4& b);

}  // namespace mqImplementation::SelfTests

#endif

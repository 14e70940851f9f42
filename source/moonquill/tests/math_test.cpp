// Self-tests of the scalar math functions: tolerant and exact equality and
// zero tests, minimum, maximum and clamp, each for float, double and int.

#include "moonquill/math/mq_math.h"
#include "moonquill/tests/test_case_interface.h"

namespace {

using Moonquill::Core::UnitTest::TestCaseInterface;

// The math library's tolerance, handed to the double overloads widened from
// float as the library itself does.
constexpr float kTolerance = 0.00001f;

// Turns an expected result into the word shown in a failure message.
const char* BooleanText(bool value)
{
  return value ? "true" : "false";
}

// One comparison case. The operands are doubles so that one table can be narrowed to float, or
// truncated to int, for each overload.
struct ComparisonCase
{
  double a;
  double b;
  bool expected;
};

class MathIsEqualTest : public TestCaseInterface
{
public:
  MathIsEqualTest() : TestCaseInterface("MathIsEqualTest") {}

  bool RunTest() override
  {
    // With a tolerance of 0.00001, gaps of 0.00002 on either side fall outside it and gaps of
    // 0.000005 fall inside it. The last pair is far apart and differs in sign.
    const ComparisonCase toleranceCases[] = {
      {0.0, 0.0, true},
      {0.0, 0.00002, false},
      {0.0, -0.00002, false},
      {0.0, 0.000005, true},
      {0.0, -0.000005, true},
      {0.00002, -200000.0, false},
    };
    for (const ComparisonCase& test : toleranceCases) {
      // The operands are narrowed to float, so the float overload sees the float nearest each
      // value, not the double itself.
      const bool result = Moonquill::Math::IsEqual(static_cast<float>(test.a), static_cast<float>(test.b), kTolerance);
      CheckEqual(result, test.expected, "IsEqual (float) expected to return %s.", BooleanText(test.expected));
    }
    for (const ComparisonCase& test : toleranceCases) {
      // The double overload receives the float tolerance widened, not the double nearest 0.00001.
      const bool result = Moonquill::Math::IsEqual(test.a, test.b, static_cast<double>(kTolerance));
      CheckEqual(result, test.expected, "IsEqual (double) expected to return %s.", BooleanText(test.expected));
    }
    // Exact cases for the int overload, which takes no tolerance. Only identical values are equal,
    // and 5 against -5 shows that the sign counts.
    const ComparisonCase exactCases[] = {
      {0, 0, true}, {0, 1, false}, {0, -1, false}, {5, -5, false}, {-10, 5, false}, {4, 4, true},
    };
    for (const ComparisonCase& test : exactCases) {
      const bool result = Moonquill::Math::IsEqual(static_cast<int>(test.a), static_cast<int>(test.b));
      CheckEqual(result, test.expected, "IsEqual (int) expected to return %s.", BooleanText(test.expected));
    }
    return true;
  }
} theMathIsEqualTest;

struct ZeroCase
{
  double value;
  bool expected;
};

class MathIsZeroTest : public TestCaseInterface
{
public:
  MathIsZeroTest() : TestCaseInterface("MathIsZeroTest") {}

  bool RunTest() override
  {
    // The same boundaries as the equality cases: 0.00002 lies outside the tolerance and 0.000005
    // inside it, in both signs. Values far from zero are added on both sides.
    const ZeroCase toleranceCases[] = {
      {0.0, true},       {0.00002, false}, {-0.00002, false}, {0.000005, true},
      {-0.000005, true}, {5.0, false},     {-15.0, false},
    };
    for (const ZeroCase& test : toleranceCases) {
      const bool result = Moonquill::Math::IsZero(static_cast<float>(test.value), kTolerance);
      CheckEqual(result, test.expected, "IsZero (float) expected to return %s.", BooleanText(test.expected));
    }
    for (const ZeroCase& test : toleranceCases) {
      const bool result = Moonquill::Math::IsZero(test.value, static_cast<double>(kTolerance));
      CheckEqual(result, test.expected, "IsZero (double) expected to return %s.", BooleanText(test.expected));
    }
    // Without a tolerance, only 0 counts as zero for int.
    const ZeroCase exactCases[] = {{0, true}, {1, false}, {-1, false}, {5, false}, {-15, false}};
    for (const ZeroCase& test : exactCases) {
      const bool result = Moonquill::Math::IsZero(static_cast<int>(test.value));
      CheckEqual(result, test.expected, "IsZero (int) expected to return %s.", BooleanText(test.expected));
    }
    return true;
  }
} theMathIsZeroTest;

class MathMinimumMaximumTest : public TestCaseInterface
{
public:
  MathMinimumMaximumTest() : TestCaseInterface("MathMinimumMaximumTest") {}

  bool RunTest() override
  {
    CheckMinimumMaximum<float>("float");
    CheckMinimumMaximum<double>("double");
    CheckMinimumMaximum<int>("int");
    return true;
  }

private:
  // One table serves float, double and int. Its integer literals convert exactly to each type, and
  // typeName tells the failure message which instantiation failed.
  template<typename T>
  void CheckMinimumMaximum(const char* typeName)
  {
    struct Pair
    {
      T a;
      T b;
      T minimum;
      T maximum;
    };
    // Each row holds a and b, then the expected minimum and maximum. Equal operands and mixed
    // signs are included.
    const Pair pairs[] = {
      {0, 0, 0, 0}, {0, 1, 0, 1}, {0, -1, -1, 0}, {5, -5, -5, 5}, {-10, 5, -10, 5}, {4, 4, 4, 4},
    };
    for (const Pair& pair : pairs) {
      CheckEqual(Moonquill::Math::Minimum(pair.a, pair.b), pair.minimum,
                 "Minimum (%s) failed to return expected result.", typeName);
    }
    for (const Pair& pair : pairs) {
      CheckEqual(Moonquill::Math::Maximum(pair.a, pair.b), pair.maximum,
                 "Maximum (%s) failed to return expected result.", typeName);
    }
  }
} theMathMinimumMaximumTest;

class MathClampTest : public TestCaseInterface
{
public:
  MathClampTest() : TestCaseInterface("MathClampTest") {}

  bool RunTest() override
  {
    CheckClamp<float>("float");
    CheckClamp<double>("double");
    CheckClamp<int>("int");
    return true;
  }

private:
  template<typename T>
  void CheckClamp(const char* typeName)
  {
    // The cases are doubles so that one table can convert to each T.
    struct Clamping
    {
      double value;
      double minimum;
      double maximum;
      double expected;
    };
    // Converted to T, so the int case clamps 0 where the others clamp 0.5
    // and expects 0 where they expect 0.5.
    const Clamping cases[] = {
      {-1, 0, 0, 0}, {1, 0, 0, 0}, {-1, -1, 0, -1}, {1, 0, 1, 1},
      {0.5, 0, 1, 0.5}, {15, 20, 30, 20}, {25, 20, 30, 25}, {35, 20, 30, 30},
    };
    // A range with equal ends must return that end whatever the value. Against the range 20 to 30,
    // the values 15, 25 and 35 take the below, inside and above paths and must give 20, 25 and 30.
    for (const Clamping& test : cases) {
      const T value = static_cast<T>(test.value);
      const T minimum = static_cast<T>(test.minimum);
      const T maximum = static_cast<T>(test.maximum);
      // The expected value goes through the same conversion to T as the inputs, so the int case
      // compares against the truncated result.
      CheckEqual(Moonquill::Math::Clamp(value, minimum, maximum), static_cast<T>(test.expected),
                 "Clamp (%s) failed to return expected result.", typeName);
    }
  }
} theMathClampTest;

}  // namespace

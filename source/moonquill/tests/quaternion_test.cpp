// Self-tests of the quaternion value type: construction and element access,
// equality, and the component-wise arithmetic, magnitude and normalising in
// each form the library offers (member operator, free operator, checked free
// function).

#include "moonquill/math/unstable/mq_quaternion.h"
#include "moonquill/tests/sum_operations.h"
#include "moonquill/tests/test_case_interface.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using mqImplementation::SelfTests::Addition;
using mqImplementation::SelfTests::Subtraction;
using Moonquill::Core::UnitTest::TestCaseInterface;
using Moonquill::Math::Unstable::Quaternion;

using QuaternionRow = std::array<float, 4>;

// Rows 1 to 3 are not unit quaternions: their magnitude is the root of 2.
const std::array<QuaternionRow, 4> kTestQuaternions = {{
  {0.0f, 0.0f, 0.0f, 1.0f},
  {1.0f, 0.0f, 0.0f, 1.0f},
  {0.0f, 1.0f, 0.0f, 1.0f},
  {0.0f, 0.0f, 1.0f, 1.0f},
}};

// The component-wise result of operation on the four floats of left and right.
template<typename Operation>
Quaternion Componentwise(const Quaternion& left, const Quaternion& right, Operation operation)
{
  // Arguments go in x, y, z, w order, the same order as the constructor's four parameters, so
  // component i of the result is operation applied to component i of each side.
  return Quaternion(operation(left.x, right.x), operation(left.y, right.y), operation(left.z, right.z),
                    operation(left.w, right.w));
}

template<typename Operation>
Quaternion Componentwise(const Quaternion& value, Operation operation)
{
  // The unary form reuses the binary one by passing value as both sides and dropping the second
  // float, so operation sees each component once.
  return Componentwise(value, value, [&operation](float component, float) { return operation(component); });
}

class QuaternionConstructionTest : public TestCaseInterface
{
public:
  QuaternionConstructionTest() : TestCaseInterface("QuaternionConstructionTest") {}

  // Each row is read back through the named fields, the subscript and the implicit conversion to a
  // float pointer, and all three must agree with the row's x, y, z, w order.
  bool RunTest() override
  {
    for (const QuaternionRow& v : kTestQuaternions) {
      const Quaternion setup(v[0], v[1], v[2], v[3]);
      CheckEqual(setup.x, v[0], "Expected Quaternion Construction to set x correctly.");
      CheckEqual(setup.y, v[1], "Expected Quaternion Construction to set y correctly.");
      CheckEqual(setup.z, v[2], "Expected Quaternion Construction to set z correctly.");
      CheckEqual(setup.w, v[3], "Expected Quaternion Construction to set w correctly.");
      for (int index = 0; index < 4; ++index) {
        CheckEqual(setup[index], v[index], "Expected Quaternion Construction to set component[%d] correctly.", index);
      }
      const float* floatArray = setup;
      FailIf(floatArray == nullptr, "Expected Quaternion float pointer operator to be valid float array.");
      // The loop's own null test keeps it from reading through a null pointer after the failure
      // has been reported.
      for (int index = 0; floatArray != nullptr && index < 4; ++index) {
        CheckEqual(floatArray[index], v[index], "Expected Quaternion Construction to set floatArray[%d] correctly.",
                   index);
      }

      // Declared inside the loop, so the default state is checked again on every pass; it is
      // expected to be (0, 0, 0, 1), the same as row 0.
      Quaternion default4;
      CheckComponents(default4, {0.0f, 0.0f, 0.0f, 1.0f}, "Default constructor for Quaternion test.");
      const Quaternion copy(setup);
      CheckComponents(copy, v, "Copy Constructor for Quaternion test.");
      // Assigning over the default value shows that assignment replaces the components, since rows
      // 1 to 3 each differ from the default in one component.
      default4 = copy;
      CheckComponents(default4, v, "Assignment Operator for Quaternion test.");
    }
    return true;
  }

private:
  // The message goes through a "%s" format, so any percent sign in it is printed rather than read
  // as a conversion.
  void CheckComponents(const Quaternion& value, const QuaternionRow& expected, const char* message)
  {
    CheckEqual(value.x, expected[0], "%s", message);
    CheckEqual(value.y, expected[1], "%s", message);
    CheckEqual(value.z, expected[2], "%s", message);
    CheckEqual(value.w, expected[3], "%s", message);
  }
} theQuaternionConstructionTest;

class QuaternionEqualityTest : public TestCaseInterface
{
public:
  QuaternionEqualityTest() : TestCaseInterface("QuaternionEqualityTest") {}

  bool RunTest() override
  {
    for (const QuaternionRow& v : kTestQuaternions) {
      const Quaternion quat_a(v.data());
      const Quaternion quat_b(v.data());
      CheckEqual(quat_a == quat_b, true, "Expected Quaternion equality test to return true.");
      CheckEqual(quat_a != quat_b, false, "Expected Quaternion inequality test to return false.");
      // Raising each component by 1 in turn makes all four take part in the comparison: an
      // equality that ignored one component would report equal for that offset. Rows hold only 0
      // and 1, so each raised value (1 or 2) is exact in float.
      for (std::size_t changed = 0; changed < 4; ++changed) {
        QuaternionRow raised = v;
        raised[changed] += 1.0f;
        const Quaternion offset(raised.data());
        CheckEqual(quat_a == offset, false, "Expected Quaternion equality test to return false.");
        CheckEqual(quat_a != offset, true, "Expected Quaternion inequality test to return true.");
      }
    }
    return true;
  }
} theQuaternionEqualityTest;

// Walks the rows with a sum or a difference: the first row is combined with
// itself, each later row with the row before it.
template<typename Sum>
class QuaternionSumTest : public TestCaseInterface
{
public:
  explicit QuaternionSumTest(const std::string& testName) : TestCaseInterface(testName) {}

  bool RunTest() override
  {
    // Seeding previous with row 0 makes the first pass combine row 0 with itself; for Addition
    // that expects (0, 0, 0, 2), and row 1 against row 0 then expects (1, 0, 0, 2).
    Quaternion previous(kTestQuaternions[0].data());
    for (const QuaternionRow& row : kTestQuaternions) {
      Quaternion result;
      const Quaternion current(row.data());
      const Quaternion expected = Componentwise(current, previous, Sum::OfComponents);
      CheckEqual(Sum::Operator(current, previous), expected, "Quaternion %s operator failed.", Sum::kName);
      // The assignment operator changes its left side, so result is reset to current before it;
      // the reference it returns is what gets compared.
      result = current;
      CheckEqual(Sum::AssignmentOperator(result, previous), expected, "Quaternion %s-Assignment operator failed.",
                 Sum::kName);
      // Setting result to the identity first means the function's output cannot be the value the
      // assignment step left in result.
      result = Quaternion::Identity();
      CheckEqual(*Sum::Function(&result, &current, &previous), expected, "Quaternion %s() function failed.",
                 Sum::kName);
      previous = current;
    }
    return true;
  }
};

class QuaternionAdditionTest : public QuaternionSumTest<Addition>
{
public:
  QuaternionAdditionTest() : QuaternionSumTest("QuaternionAdditionTest") {}
} theQuaternionAdditionTest;

class QuaternionSubtractionTest : public QuaternionSumTest<Subtraction>
{
public:
  QuaternionSubtractionTest() : QuaternionSumTest("QuaternionSubtractionTest") {}
} theQuaternionSubtractionTest;

class QuaternionScaleTest : public TestCaseInterface
{
public:
  QuaternionScaleTest() : TestCaseInterface("QuaternionScaleTest") {}

  bool RunTest() override
  {
    // Zero, positive and negative, whole and fractional factors; only 0 falls under the divide
    // cutoff below.
    const float scaleValues[] = {0.0f, 1.0f, 2.0f, 4.0f, 0.25f, 0.3333f, -1.0f, -2.0f, -0.5f, -0.66666f};
    for (const QuaternionRow& row : kTestQuaternions) {
      const Quaternion current(row.data());
      for (const float s : scaleValues) {
        CheckScale(current, s);
      }
    }
    return true;
  }

private:
  void CheckScale(const Quaternion& current, float s)
  {
    const Quaternion expected = Componentwise(current, [s](float c) { return c * s; });
    CheckEqual(current * s, expected, "Unstable::Quaternion Scale Multiply Operator failed.");
    CheckEqual(s * current, expected, "Unstable::Quaternion Scale Multiply (scaler * quaternion) Operator failed.");
    Quaternion result(current);
    CheckEqual(result *= s, expected, "Unstable::Quaternion Scale Multiply Assignment Operator failed.");
    // result already holds current times s here, so a function that scaled its output in place
    // instead of reading current would give current times s times s.
    CheckEqual(*QuaternionScale(&result, &current, s), expected, "Unstable::QuaternionScale function failed.");
    // Division is skipped when the magnitude of s is at most 0.0001, which with these factors is
    // only s = 0; the negated comparison also skips a NaN factor.
    if (!(std::fabs(s) > 0.0001f)) {
      return;
    }
    const Quaternion expectedDivide = Componentwise(current, [s](float c) { return c / s; });
    CheckEqual(current / s, expectedDivide, "Unstable::Quaternion Scale Divide Operator failed.");
    // Reset because the scale function above overwrote result.
    result = current;
    CheckEqual(result /= s, expectedDivide, "Unstable::Quaternion Scale Divide Assignment Operator failed.");
    CheckEqual(*QuaternionScaleDivide(&result, &current, s), expectedDivide,
               "Unstable::Quaternion Scale Divide function failed.");
  }
} theQuaternionScaleTest;

class QuaternionNegateTest : public TestCaseInterface
{
public:
  QuaternionNegateTest() : TestCaseInterface("QuaternionNegateTest") {}

  bool RunTest() override
  {
    for (const QuaternionRow& v : kTestQuaternions) {
      const Quaternion current(v.data());
      // The expected value is built straight from the row's floats, not from Componentwise or any
      // operator under test.
      const Quaternion expected(-v[0], -v[1], -v[2], -v[3]);
      CheckEqual(-current, expected, "Unstable::Quaternion negate operator failed.");
      Quaternion result;
      CheckEqual(*QuaternionNegate(&result, &current), expected, "Unstable::Quaternion Negate() function failed.");
    }
    return true;
  }
} theQuaternionNegateTest;

// x·x + y·y + z·z + w·w, summed in this order.
float SquaredMagnitude(const Quaternion& value)
{
  return value.x * value.x + value.y * value.y + value.z * value.z + value.w * value.w;
}

class QuaternionMagnitudeTest : public TestCaseInterface
{
public:
  QuaternionMagnitudeTest() : TestCaseInterface("QuaternionMagnitudeTest") {}

  bool RunTest() override
  {
    for (const QuaternionRow& row : kTestQuaternions) {
      const Quaternion current(row.data());
      // The expected values come from the hand sum, not from the library; for rows 1 to 3 the
      // squared magnitude is 2 and the magnitude the root of 2, about 1.41421.
      const float squared = SquaredMagnitude(current);
      const float magnitude = std::sqrt(squared);
      CheckEqual(current.Magnitude(), magnitude, "Unstable::Quaternion Magnitude() member function failed.");
      CheckEqual(current.MagnitudeSquared(), squared,
                 "Unstable::Quaternion MagnitudeSquared() member function failed.");
      CheckEqual(QuaternionMagnitude(&current), magnitude, "Unstable::Quaternion Magnitude() function failed.");
      CheckEqual(QuaternionMagnitudeSquared(&current), squared,
                 "Unstable::Quaternion MagnitudeSquared() function failed.");
    }
    return true;
  }
} theQuaternionMagnitudeTest;

class QuaternionNormalizeTest : public TestCaseInterface
{
public:
  QuaternionNormalizeTest() : TestCaseInterface("QuaternionNormalizeTest") {}

  bool RunTest() override
  {
    for (const QuaternionRow& row : kTestQuaternions) {
      Quaternion result;
      const Quaternion current(row.data());
      // testMagnitude is computed by hand and checks the magnitude the free function reports,
      // while m comes from the library and builds the expected result, so the normalise checks do
      // not fail merely because Magnitude does.
      const float testMagnitude = std::sqrt(SquaredMagnitude(current));
      const float m = current.Magnitude();
      // Every row has w = 1, so m is never near zero and the identity branch is not taken with
      // these rows; for row 1, m is about 1.41421 and the expected value about (0.70711, 0, 0,
      // 0.70711).
      const Quaternion expected = (std::fabs(m) < 0.0001f)
                                      ? Quaternion::Identity()
                                      : Componentwise(current, [m](float c) { return c / m; });

      result = current.GetNormalized();
      CheckEqual(result, expected, "Unstable::Quaternion GetNormalized() member function failed.");
      // Normalize works in place and returns the magnitude it divided by, so result is first set
      // to current.
      result = current;
      CheckEqual(result.Normalize(), m,
                 "Unstable::Quaternion Normalize() member function failed to return magnitude correctly.");
      CheckEqual(result, expected, "Unstable::Quaternion Normalize() member function failed to normalize internals.");
      // This form reads current and overwrites result, which already holds the normalised value
      // from the member call.
      CheckEqual(*QuaternionNormalize(&result, &current), expected,
                 "Unstable::Quaternion Normalize() function failed.");
      // The third form also hands back the magnitude through the reference argument; it starts at
      // 0, so a call that never writes it fails the check for every row.
      float resultMagnitude = 0.0f;
      CheckEqual(*QuaternionNormalize(&result, &current, resultMagnitude), expected,
                 "Unstable::Quaternion Normalize() function failed to normalize.");
      CheckEqual(resultMagnitude, testMagnitude,
                 "Unstable::Quaternion Normalize() function failed to return correct magnitude.");
    }
    return true;
  }
} theQuaternionNormalizeTest;

}  // namespace

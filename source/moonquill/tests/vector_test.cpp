// Self-tests of the float vectors Vector2, Vector3 and Vector4: construction
// and element access, equality, and every arithmetic operation in both forms
// the library offers (member operator and checked free function), on all
// three types with the same rows of test values.
//
// [SECTION] Test values and the three vector families
// [SECTION] The pair walk
// [SECTION] Construction and equality
// [SECTION] Negation, sums and scaling
// [SECTION] Products, magnitude and length

#include "moonquill/math/mq_vector.h"
#include "moonquill/tests/sum_operations.h"
#include "moonquill/tests/test_case_interface.h"

#include <cmath>
#include <string>

namespace {

using mqImplementation::SelfTests::Addition;
using mqImplementation::SelfTests::Subtraction;
using Moonquill::Core::UnitTest::TestCaseInterface;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;
using Moonquill::Math::Vector4;

//-----------------------------------------------------------------------------
// [SECTION] Test values and the three vector families
//-----------------------------------------------------------------------------

constexpr int kTestVectorRowCount = 13;

// A Vector2 takes the first two floats of a row, a Vector3 three, a Vector4 all four.
const float kTestVectorValues[kTestVectorRowCount][4] = {
  {0.0f, 0.0f, 0.0f, 0.0f},
  {1.0f, 1.0f, 1.0f, 1.0f},
  {-1.0f, -1.0f, -1.0f, -1.0f},
  {500.0f, 500.0f, 500.0f, 500.0f},
  {1.0f, -1.0f, 1.0f, -1.0f},
  {1.0f, 0.0f, 0.0f, 0.0f},
  {0.0f, 1.0f, 0.0f, 0.0f},
  {0.0f, 0.0f, 1.0f, 0.0f},
  {0.0f, 0.0f, 0.0f, 1.0f},
  {-1.0f, 0.0f, 0.0f, 0.0f},
  {0.0f, -1.0f, 0.0f, 0.0f},
  {0.0f, 0.0f, -1.0f, 0.0f},
  {0.0f, 0.0f, 0.0f, -1.0f},
};

// Zero comes first, and divisions skip it. The negative values check that the sign passes through
// each component.
const float kTestScaleValues[] = {0.0f, 1.0f, 2.0f, 4.0f, 0.25f, 0.3333f, -1.0f, -2.0f, -0.5f, -0.66666f};

// The scale values, then lengths far from 1 and a small negative one.
const float kTestLengthValues[] = {0.0f, 1.0f, 2.0f, 4.0f, 0.25f, 0.3333f, -1.0f, -2.0f, -0.5f, -0.66666f,
                                   50.0f, -50.0f, 1553.0f, -2432.0f, -0.1f};

// What the tests need to know of one vector type: its name in messages, its
// size, and its family of checked free functions.
template<typename Vector>
struct VectorFamily;

// Token pasting builds names such as Vector3Negate, and "Vector" #kDimension becomes the literal
// "Vector3". The unqualified calls are found by argument-dependent lookup through the
// Moonquill::Math vector types, because those free functions are not named by any using
// declaration.
#define MQ_SELF_TEST_VECTOR_FAMILY(kDimension)                                                                        \
  template<>                                                                                                          \
  struct VectorFamily<Vector##kDimension>                                                                             \
  {                                                                                                                   \
    using Type = Vector##kDimension;                                                                                  \
    static constexpr const char* kName = "Vector" #kDimension;                                                        \
    static constexpr int kSize = kDimension;                                                                          \
    static Type* Negate(Type* r, const Type* v) { return Vector##kDimension##Negate(r, v); }                          \
    static Type* Scale(Type* r, const Type* v, float s) { return Vector##kDimension##Scale(r, v, s); }                \
    static Type* ScaleDivide(Type* r, const Type* v, float s) { return Vector##kDimension##ScaleDivide(r, v, s); }    \
    static float DotProduct(const Type* a, const Type* b) { return Vector##kDimension##DotProduct(a, b); }            \
    static float Magnitude(const Type* v) { return Vector##kDimension##Magnitude(v); }                                \
    static float MagnitudeSquared(const Type* v) { return Vector##kDimension##MagnitudeSquared(v); }                  \
    static Type* Normalize(Type* r, const Type* v) { return Vector##kDimension##Normalize(r, v); }                    \
    static Type* Normalize(Type* r, const Type* v, float& m) { return Vector##kDimension##Normalize(r, v, m); }       \
  }

// Only these three specialisations exist, so a test used with any other type fails to compile.
MQ_SELF_TEST_VECTOR_FAMILY(2);
MQ_SELF_TEST_VECTOR_FAMILY(3);
MQ_SELF_TEST_VECTOR_FAMILY(4);

#undef MQ_SELF_TEST_VECTOR_FAMILY

// The vector of the first floats of row, through the component constructor.
template<typename Vector>
Vector FromRow(const float* row)
{
  // For Vector2, rows such as {0,0,1,0} become the zero vector, so the walk also pairs zero
  // vectors for the smaller types.
  if constexpr (VectorFamily<Vector>::kSize == 2) {
    return Vector(row[0], row[1]);
  }
  else if constexpr (VectorFamily<Vector>::kSize == 3) {
    return Vector(row[0], row[1], row[2]);
  }
  else {
    return Vector(row[0], row[1], row[2], row[3]);
  }
}

template<typename Vector>
const char* NameOf(const Vector&)
{
  return VectorFamily<Vector>::kName;
}

// The expected value of a component-wise operation, computed one float at a time.
template<typename Vector, typename Operation>
Vector Componentwise(const Vector& left, const Vector& right, Operation operation)
{
  // Each component is overwritten, so the default constructor's values do not matter here;
  // operator[] must return a writable reference.
  Vector result;
  for (int index = 0; index < VectorFamily<Vector>::kSize; ++index) {
    result[index] = operation(left[index], right[index]);
  }
  return result;
}

template<typename Vector, typename Operation>
Vector Componentwise(const Vector& value, Operation operation)
{
  // The one-operand form reuses the two-operand walk, passing value twice and ignoring the second
  // float.
  return Componentwise(value, value, [&operation](float component, float) { return operation(component); });
}

//-----------------------------------------------------------------------------
// [SECTION] The pair walk
//-----------------------------------------------------------------------------

// A cursor over the rows of kTestVectorValues for one vector type.
template<typename Vector>
class TestVectorIterator
{
public:
  Vector Current() const { return FromRow<Vector>(kTestVectorValues[mRow]); }
  void Advance() { ++mRow; }
  // With 13 rows, the cursor is done after the 13th Advance.
  bool IsDone() const { return mRow >= kTestVectorRowCount; }

private:
  int mRow = 0;
};

// One type's place in the walk: b is the current row, a the row before it
// (row 0 at the start, so the first step pairs row 0 with itself), r the
// result vector the free functions write.
template<typename Vector>
struct PairWalkState
{
  TestVectorIterator<Vector> iterator;
  // a is initialised from iterator, which is declared first and so constructed first; moving
  // iterator below a would read an unconstructed member.
  Vector a = iterator.Current();
  Vector b;
  Vector r;
};

struct PairWalk
{
  // Runs step on Vector2, then Vector3, then Vector4.
  template<typename Step>
  void ForEachType(Step step)
  {
    step(vector2);
    step(vector3);
    step(vector4);
  }

  PairWalkState<Vector2> vector2;
  PairWalkState<Vector3> vector3;
  PairWalkState<Vector4> vector4;
};

// Runs checks on every row of the table as b, paired with the row before it
// as a, for the three types side by side.
template<typename Checks>
void WalkPairs(Checks checks)
{
  PairWalk walk;
  // Only vector2's cursor is tested, which is enough because every step advances all three cursors
  // together.
  while (!walk.vector2.iterator.IsDone()) {
    // b is refreshed before the checks and copied into a after them, so step k pairs row k-1 with
    // row k, and step 0 pairs row 0 with itself.
    walk.ForEachType([](auto& state) { state.b = state.iterator.Current(); });
    checks(walk);
    walk.ForEachType([](auto& state) {
      state.a = state.b;
      state.iterator.Advance();
    });
  }
}

//-----------------------------------------------------------------------------
// [SECTION] Construction and equality
//-----------------------------------------------------------------------------

// The component read through its member name: x, y, z, w for 0 to 3.
template<typename Vector>
float NamedComponent(const Vector& value, int index)
{
  // The if constexpr guards compile the .w and .z reads only for types that have them.
  if constexpr (VectorFamily<Vector>::kSize == 4) {
    if (index == 3) {
      return value.w;
    }
  }
  if constexpr (VectorFamily<Vector>::kSize >= 3) {
    if (index == 2) {
      return value.z;
    }
  }
  // Any index other than 0 reaches here as 1, since callers stay below kSize.
  return (index == 0) ? value.x : value.y;
}

class VectorConstructionTest : public TestCaseInterface
{
public:
  VectorConstructionTest() : TestCaseInterface("VectorConstructionTest") {}

  bool RunTest() override
  {
    // A range-for over the 2-D array yields each row as an array that decays to const float*.
    for (const float* row : kTestVectorValues) {
      CheckRowConstruction<Vector2>(row);
      CheckRowConstruction<Vector3>(row);
      CheckRowConstruction<Vector4>(row);
    }
    CheckConstructors<Vector2>();
    CheckConstructors<Vector3>();
    CheckConstructors<Vector4>();
    return true;
  }

private:
  template<typename Vector>
  void CheckRowConstruction(const float* row)
  {
    const char* name = VectorFamily<Vector>::kName;
    const int size = VectorFamily<Vector>::kSize;
    const Vector v = FromRow<Vector>(row);
    for (int index = 0; index < size; ++index) {
      // "xyzw"[index] picks the letter for %c, for example 'z' for index 2.
      CheckEqual(NamedComponent(v, index), row[index], "Expected %s Construction to set %c correctly.", name,
                 "xyzw"[index]);
    }
    for (int index = 0; index < size; ++index) {
      CheckEqual(v[index], row[index], "Expected %s Construction to set component[%d] correctly.", name, index);
    }
    // Converted through the vector's own conversion to const float*.
    const float* floatArray = v;
    FailIf(floatArray == nullptr, "Expected %s float pointer operator to be valid float array.", name);
    // FailIf does not stop the body, so the null test in the loop condition keeps the loop from
    // reading through a null pointer.
    for (int index = 0; floatArray != nullptr && index < size; ++index) {
      CheckEqual(floatArray[index], row[index], "Expected %s Construction to set floatArray[%d] correctly.", name,
                 index);
    }
  }

  template<typename Vector>
  void CheckConstructors()
  {
    const char* name = VectorFamily<Vector>::kName;
    const float oneTwoThreeFour[] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float zeros[] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A default-constructed vector must hold zeros in every component.
    Vector d;
    CheckComponents(d, zeros, "Default constructor for %s test.", name);
    const Vector c = FromRow<Vector>(oneTwoThreeFour);
    CheckComponents(c, oneTwoThreeFour, "Constructor for %s test.", name);
    const Vector e(c);
    CheckComponents(e, oneTwoThreeFour, "Copy Constructor for %s test.", name);
    // d is assigned from e so that the assignment operator is checked on an object that already
    // held zeros.
    d = e;
    CheckComponents(d, oneTwoThreeFour, "Assignment Operator for %s test.", name);
  }

  template<typename Vector>
  void CheckComponents(const Vector& value, const float* expected, const char* message, const char* name)
  {
    for (int index = 0; index < VectorFamily<Vector>::kSize; ++index) {
      // The message is a format taking one %s, which is filled with name.
      CheckEqual(NamedComponent(value, index), expected[index], message, name);
    }
  }
} theVectorConstructionTest;

class VectorEqualityTest : public TestCaseInterface
{
public:
  VectorEqualityTest() : TestCaseInterface("VectorEqualityTest") {}

  bool RunTest() override
  {
    for (const float* row : kTestVectorValues) {
      CheckRowEquality<Vector2>(row);
      CheckRowEquality<Vector3>(row);
      CheckRowEquality<Vector4>(row);
    }
    return true;
  }

private:
  template<typename Vector>
  void CheckRowEquality(const float* row)
  {
    const char* name = VectorFamily<Vector>::kName;
    const Vector v = FromRow<Vector>(row);
    const Vector same = FromRow<Vector>(row);
    // Comparing the bool results with CheckEqual uses the template and bool's operator==.
    CheckEqual(v == same, true, "Expected %s equality test to return true.", name);
    CheckEqual(v != same, false, "Expected %s inequality test to return false.", name);
    for (int changed = 0; changed < VectorFamily<Vector>::kSize; ++changed) {
      // All four floats are copied even for Vector2 and Vector3, since every row has four and
      // FromRow takes only the first kSize.
      float raised[4] = {row[0], row[1], row[2], row[3]};
      // Raising one component at a time requires == and != to compare every component; for example
      // the row of 500s gets 501 in one place.
      raised[changed] += 1.0f;
      const Vector offset = FromRow<Vector>(raised);
      CheckEqual(v == offset, false, "Expected %s equality test to return false.", name);
      CheckEqual(v != offset, true, "Expected %s inequality test to return true.", name);
    }
  }
} theVectorEqualityTest;

//-----------------------------------------------------------------------------
// [SECTION] Negation, sums and scaling
//-----------------------------------------------------------------------------

class VectorNegateTest : public TestCaseInterface
{
public:
  VectorNegateTest() : TestCaseInterface("VectorNegateTest") {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      walk.ForEachType([this](auto& s) {
        CheckEqual(-s.b, Negated(s.b), "%s Negation Operator failed.", NameOf(s.b));
      });
      walk.ForEachType([this](auto& s) {
        using Family = VectorFamily<decltype(s.r)>;
        // decltype of the unparenthesised member s.r is the plain vector type, so the VectorFamily
        // specialisation matches.
        CheckEqual(*Family::Negate(&s.r, &s.b), Negated(s.b), "%s Negation function failed.", Family::kName);
      });
    });
    return true;
  }

private:
  template<typename Vector>
  static Vector Negated(const Vector& value)
  {
    // Negation row by row: {1,-1,1,-1} is expected to become {-1,1,-1,1}.
    return Componentwise(value, [](float component) { return -component; });
  }
} theVectorNegateTest;

// The three groups of a sum or a difference: the operator, the assignment
// operator on r (first set to a for all three types), and the checked free
// function into r.
template<typename Sum>
class VectorSumTest : public TestCaseInterface
{
public:
  explicit VectorSumTest(const std::string& testName) : TestCaseInterface(testName) {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      walk.ForEachType([this](auto& s) {
        // Sum supplies the operator, the assignment operator, the free function, the per-float
        // operation and the name; Expected applies the per-float operation to a and b.
        CheckEqual(Sum::Operator(s.a, s.b), Expected(s), "%s %s Operator failed.", NameOf(s.b), Sum::kName);
      });
      walk.ForEachType([](auto& s) { s.r = s.a; });
      walk.ForEachType([this](auto& s) {
        CheckEqual(Sum::AssignmentOperator(s.r, s.b), Expected(s), "%s %s Assignment Operator failed.", NameOf(s.b),
                   Sum::kName);
      });
      walk.ForEachType([this](auto& s) {
        // The free function writes into r from a and b, overwriting what the assignment operator
        // left there.
        CheckEqual(*Sum::Function(&s.r, &s.a, &s.b), Expected(s), "%s %s function failed.", NameOf(s.b), Sum::kName);
      });
    });
    return true;
  }

private:
  template<typename State>
  static auto Expected(const State& s)
  {
    return Componentwise(s.a, s.b, Sum::OfComponents);
  }
};

// Addition and Subtraction differ only in the Sum parameter; each derived object registers under
// its own name.
class VectorAdditionTest : public VectorSumTest<Addition>
{
public:
  VectorAdditionTest() : VectorSumTest("VectorAdditionTest") {}
} theVectorAdditionTest;

class VectorSubtractionTest : public VectorSumTest<Subtraction>
{
public:
  VectorSubtractionTest() : VectorSumTest("VectorSubtractionTest") {}
} theVectorSubtractionTest;

class VectorScalingTest : public TestCaseInterface
{
public:
  VectorScalingTest() : TestCaseInterface("VectorScalingTest") {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      for (const float s : kTestScaleValues) {
        CheckMultiply(walk, s);
        // A zero scale would divide by zero.
        if (std::fabs(s) > 0.0001f) {
          // Every listed value other than 0.0f passes the threshold, for example -0.5f and
          // 0.3333f.
          CheckDivide(walk, s);
        }
      }
    });
    return true;
  }

private:
  void CheckMultiply(PairWalk& walk, float scale)
  {
    // A generic lambda, so one expectation serves all three vector types.
    const auto scaled = [scale](const auto& b) { return Componentwise(b, [scale](float c) { return c * scale; }); };
    walk.ForEachType([&](auto& s) {
      CheckEqual(s.b * scale, scaled(s.b), "%s Scale Multiply Operator failed.", NameOf(s.b));
    });
    walk.ForEachType([&](auto& s) {
      CheckEqual(scale * s.b, scaled(s.b), "%s Scale Multiply (scaler * vector) Operator failed.", NameOf(s.b));
    });
    // r restarts from b so that *= is measured against b times scale, not against the previous
    // type group's result.
    walk.ForEachType([](auto& s) { s.r = s.b; });
    walk.ForEachType([&](auto& s) {
      CheckEqual(s.r *= scale, scaled(s.b), "%s Scale Multiply Assignment Operator failed.", NameOf(s.b));
    });
    walk.ForEachType([&](auto& s) {
      using Family = VectorFamily<decltype(s.r)>;
      // Scale then rewrites r from b and returns the pointer it was given, which is dereferenced
      // for the comparison.
      CheckEqual(*Family::Scale(&s.r, &s.b, scale), scaled(s.b), "%s Scale function failed.", Family::kName);
    });
  }

  void CheckDivide(PairWalk& walk, float scale)
  {
    // For example, the row {1,-1,1,-1} divided by -2 is expected to be {-0.5,0.5,-0.5,0.5}.
    const auto divided = [scale](const auto& b) { return Componentwise(b, [scale](float c) { return c / scale; }); };
    walk.ForEachType([&](auto& s) {
      CheckEqual(s.b / scale, divided(s.b), "%s Scale Divide Operator failed.", NameOf(s.b));
    });
    // As with multiplication, /= has to start from b.
    walk.ForEachType([](auto& s) { s.r = s.b; });
    walk.ForEachType([&](auto& s) {
      CheckEqual(s.r /= scale, divided(s.b), "%s Scale Divide Assignment Operator failed.", NameOf(s.b));
    });
    walk.ForEachType([&](auto& s) {
      using Family = VectorFamily<decltype(s.r)>;
      CheckEqual(*Family::ScaleDivide(&s.r, &s.b, scale), divided(s.b), "%s Scale Divide function failed.",
                 Family::kName);
    });
  }
} theVectorScalingTest;

//-----------------------------------------------------------------------------
// [SECTION] Products, magnitude and length
//-----------------------------------------------------------------------------

// a.x·b.x + a.y·b.y (+ a.z·b.z (+ a.w·b.w)), summed in this order.
template<typename Vector>
float ExpectedDotProduct(const Vector& a, const Vector& b)
{
  float sum = 0.0f;
  for (int index = 0; index < VectorFamily<Vector>::kSize; ++index) {
    // For the step pairing {500,500,500,500} with {1,-1,1,-1}, Vector4 sums 500 - 500 + 500 - 500
    // = 0.
    sum += a[index] * b[index];
  }
  return sum;
}

class VectorDotProductTest : public TestCaseInterface
{
public:
  VectorDotProductTest() : TestCaseInterface("VectorDotProductTest") {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      walk.ForEachType([this](auto& s) {
        // Between two vectors, the * operator is the dot product here.
        CheckEqual(s.a * s.b, ExpectedDotProduct(s.a, s.b), "%s DotProduct Operator failed.", NameOf(s.b));
      });
      walk.ForEachType([this](auto& s) {
        using Family = VectorFamily<decltype(s.r)>;
        CheckEqual(Family::DotProduct(&s.a, &s.b), ExpectedDotProduct(s.a, s.b), "%s DotProduct function failed.",
                   Family::kName);
      });
    });
    return true;
  }
} theVectorDotProductTest;

class VectorCrossProductTest : public TestCaseInterface
{
public:
  VectorCrossProductTest() : TestCaseInterface("VectorCrossProductTest") {}

  // Vector3 only; the other two types walk alongside unchecked.
  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      const Vector3& a = walk.vector3.a;
      const Vector3& b = walk.vector3.b;
      // For a = (1,0,0) and b = (0,1,0), at the step that pairs rows 5 and 6, the expected result
      // is (0·0 - 0·1, 0·0 - 1·0, 1·1 - 0·0) = (0,0,1). On step 0, a equals b and the expected
      // result is zero.
      const Vector3 expected(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
      CheckEqual(a ^ b, expected, "Vector3 CrossProduct Operator failed.");
      CheckEqual(*Moonquill::Math::Vector3CrossProduct(&walk.vector3.r, &a, &b), expected,
                 "Vector3 CrossProduct function failed.");
    });
    return true;
  }
} theVectorCrossProductTest;

class VectorMagnitudeTest : public TestCaseInterface
{
public:
  VectorMagnitudeTest() : TestCaseInterface("VectorMagnitudeTest") {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      walk.ForEachType([this](auto& s) {
        // The expected magnitude is the square root of the vector's dot product with itself, for
        // example sqrt(1 + 1) ≈ 1.41421 for Vector2 (1,1).
        CheckEqual(s.b.Magnitude(), std::sqrt(ExpectedDotProduct(s.b, s.b)), "%s Magnitude() member function failed.",
                   NameOf(s.b));
      });
      walk.ForEachType([this](auto& s) {
        CheckEqual(s.b.MagnitudeSquared(), ExpectedDotProduct(s.b, s.b),
                   "%s MagnitudeSquared() member function failed.", NameOf(s.b));
      });
      walk.ForEachType([this](auto& s) {
        using Family = VectorFamily<decltype(s.r)>;
        CheckEqual(Family::Magnitude(&s.b), std::sqrt(ExpectedDotProduct(s.b, s.b)), "%s Magnitude() function failed.",
                   Family::kName);
      });
      walk.ForEachType([this](auto& s) {
        using Family = VectorFamily<decltype(s.r)>;
        CheckEqual(Family::MagnitudeSquared(&s.b), ExpectedDotProduct(s.b, s.b),
                   "%s MagnitudeSquared() function failed.", Family::kName);
      });
    });
    return true;
  }
} theVectorMagnitudeTest;

// value divided by magnitude component by component, times length; the zero
// vector for a magnitude below 0.0001.
template<typename Vector>
Vector ExpectedWithLength(const Vector& value, float magnitude, float length)
{
  // The zero vector and any vector this short are expected to give zero rather than a division by
  // a tiny magnitude.
  if (std::fabs(magnitude) < 0.0001f) {
    return Vector::Zero();
  }
  // For Vector2 (1,1) and length 2: 1 / 1.41421 · 2 ≈ 1.41421 in each component. A negative length
  // reverses the direction, so (1,0) with length -1 gives (-1,0).
  return Componentwise(value, [magnitude, length](float c) { return c / magnitude * length; });
}

class VectorNormalizeTest : public TestCaseInterface
{
public:
  VectorNormalizeTest() : TestCaseInterface("VectorNormalizeTest") {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      walk.ForEachType([this](auto& s) {
        // GetNormalized leaves b unchanged and returns the result, which is stored in r and then
        // compared.
        s.r = s.b.GetNormalized();
        CheckEqual(s.r, Expected(s), "%s GetNormalized() member function failed.", NameOf(s.b));
      });
      // Normalize works in place, so r must first hold b.
      walk.ForEachType([](auto& s) { s.r = s.b; });
      walk.ForEachType([this](auto& s) {
        // Normalize must return the magnitude it divided by, and leave r normalised in place.
        CheckEqual(s.r.Normalize(), s.b.Magnitude(),
                   "%s Normalize() member function failed to return magnitude correctly.", NameOf(s.b));
        CheckEqual(s.r, Expected(s), "%s Normalize() member function failed to normalize internals.", NameOf(s.b));
      });
      walk.ForEachType([this](auto& s) {
        using Family = VectorFamily<decltype(s.r)>;
        CheckEqual(*Family::Normalize(&s.r, &s.b), Expected(s), "%s Normalize() function failed.", Family::kName);
      });
      // One float is shared by the three types; each Normalize call overwrites it before that
      // type's check reads it.
      float magnitude = 0.0f;
      walk.ForEachType([this, &magnitude](auto& s) {
        using Family = VectorFamily<decltype(s.r)>;
        CheckEqual(*Family::Normalize(&s.r, &s.b, magnitude), Expected(s),
                   "%s Normalize() function failed to normalize.", Family::kName);
        CheckEqual(magnitude, s.b.Magnitude(), "%s Normalize() function failed to return correct magnitude.",
                   Family::kName);
      });
    });
    return true;
  }

private:
  template<typename State>
  static auto Expected(const State& s)
  {
    // Normalising is ExpectedWithLength with a length of 1.
    return ExpectedWithLength(s.b, s.b.Magnitude(), 1.0f);
  }
} theVectorNormalizeTest;

class VectorSetLengthTest : public TestCaseInterface
{
public:
  VectorSetLengthTest() : TestCaseInterface("VectorSetLengthTest") {}

  bool RunTest() override
  {
    WalkPairs([this](PairWalk& walk) {
      for (const float length : kTestLengthValues) {
        // SetLength changes r in place, so r is reset to b for each length; otherwise a zero
        // length would leave r zero for every later value.
        walk.ForEachType([](auto& s) { s.r = s.b; });
        walk.ForEachType([this, length](auto& s) {
          // For example, Vector2 (1,0) with length -2432 is expected to become (-2432,0).
          s.r.SetLength(length);
          CheckEqual(s.r, ExpectedWithLength(s.b, s.b.Magnitude(), length), "%s SetLength() member function failed.",
                     NameOf(s.b));
        });
      }
    });
    return true;
  }
} theVectorSetLengthTest;

}  // namespace

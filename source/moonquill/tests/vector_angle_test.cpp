// Self-tests of the angles of vectors: the unsigned angle between two
// Vector3 and the conversions between a heading and a direction on Vector2
// and Vector3. Both are marked weak.

#include "moonquill/math/mq_vector.h"
#include "moonquill/tests/test_case_interface.h"

#include <type_traits>

namespace {

using Moonquill::Core::UnitTest::TestCaseInterface;
using Moonquill::Math::AngleType;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;
using Moonquill::Math::operator""_degrees;

// Keeps an axis together with the name that its failure messages print.
struct NamedAxis
{
  const char* name;
  Vector3 axis;
};

const NamedAxis kAxisX = {"axisX", Vector3(1.0f, 0.0f, 0.0f)};
const NamedAxis kAxisY = {"axisY", Vector3(0.0f, 1.0f, 0.0f)};
const NamedAxis kAxisZ = {"axisZ", Vector3(0.0f, 0.0f, 1.0f)};
const NamedAxis kNegativeAxisX = {"negativeAxisX", Vector3(-1.0f, 0.0f, 0.0f)};
const NamedAxis kNegativeAxisY = {"negativeAxisY", Vector3(0.0f, -1.0f, 0.0f)};
const NamedAxis kNegativeAxisZ = {"negativeAxisZ", Vector3(0.0f, 0.0f, -1.0f)};

class VectorAngleBetweenTest : public TestCaseInterface
{
public:
  VectorAngleBetweenTest() : TestCaseInterface("VectorAngleBetweenTest") {}

  bool RunTest() override
  {
    // The references bind to the namespace-scope axes, which outlive the loop. degrees repeats
    // expected as an int because a printf %d cannot take an AngleType.
    struct AngleBetween
    {
      const NamedAxis& first;
      const NamedAxis& second;
      AngleType<float> expected;
      int degrees;
    };
    // The angle carries no sign, whatever the order of the two vectors.
    const AngleBetween cases[] = {
      {kAxisX, kAxisY, 90.0_degrees, 90},
      {kAxisX, kAxisZ, 90.0_degrees, 90},
      {kAxisY, kAxisX, 90.0_degrees, 90},
      {kAxisY, kAxisZ, 90.0_degrees, 90},
      {kAxisZ, kAxisY, 90.0_degrees, 90},
      {kAxisZ, kAxisX, 90.0_degrees, 90},
      {kAxisX, kNegativeAxisX, 180.0_degrees, 180},
      {kAxisY, kNegativeAxisY, 180.0_degrees, 180},
      {kAxisZ, kNegativeAxisZ, 180.0_degrees, 180},
      {kAxisX, kNegativeAxisY, 90.0_degrees, 90},
      {kAxisX, kNegativeAxisZ, 90.0_degrees, 90},
      {kAxisY, kNegativeAxisX, 90.0_degrees, 90},
      {kAxisY, kNegativeAxisZ, 90.0_degrees, 90},
      {kAxisZ, kNegativeAxisY, 90.0_degrees, 90},
      {kAxisZ, kNegativeAxisX, 90.0_degrees, 90},
    };
    for (const AngleBetween& test : cases) {
      // Vector3AngleBetween takes pointers. Comparing two AngleType<float> values goes through the
      // template CheckEqual and AngleType's own operator==.
      CheckEqual(Moonquill::Math::Vector3AngleBetween(&test.first.axis, &test.second.axis), test.expected,
                 "Expected %s and %s to have an angle between of %d degrees.", test.first.name, test.second.name,
                 test.degrees);
    }
    // Marking after the checks still counts, because the runner reads IsWeak only after
    // PerformTest returns. A failing run is reported as a failure either way.
    MarkWeak();
    return true;
  }
} theVectorAngleBetweenTest;

// These overloads let the template CheckHeadings reach the Vector2 or the Vector3 library function
// through the argument type alone.
AngleType<float> ToRotation(const Vector2& direction)
{
  return Moonquill::Math::Vector2ToRotation(direction);
}

AngleType<float> ToRotation(const Vector3& direction)
{
  return Moonquill::Math::Vector3ToRotation(direction);
}

Vector2& RotationToVector(Vector2& result, const AngleType<float>& rotation)
{
  return Moonquill::Math::RotationToVector2(result, rotation);
}

Vector3& RotationToVector(Vector3& result, const AngleType<float>& rotation)
{
  return Moonquill::Math::RotationToVector3(result, rotation);
}

// A heading and its direction; on Vector2 the plane's second axis takes the
// place of Z.
struct Heading
{
  const char* name;
  int degrees;
  float x;
  float forward;
};

template<typename Vector>
Vector DirectionOf(const Heading& heading)
{
  // if constexpr compiles only the constructor that matches each type. On Vector2 the forward
  // value becomes the second component.
  if constexpr (std::is_same_v<Vector, Vector2>) {
    return Vector2(heading.x, heading.forward);
  }
  else {
    return Vector3(heading.x, 0.0f, heading.forward);
  }
}

AngleType<float> AngleOf(const Heading& heading)
{
  // The whole-degree heading becomes a float angle, for example 270 becomes Degrees(270.0f).
  return Moonquill::Math::Degrees(static_cast<float>(heading.degrees));
}

// In these cases heading 0 faces (0,0,-1), 90 faces +X, 180 faces +Z and 270 faces -X.
const Heading kAxisZHeading = {"axisZ", 180, 0.0f, 1.0f};
const Heading kAxisXHeading = {"axisX", 90, 1.0f, 0.0f};
const Heading kNegAxisZHeading = {"negAxisZ", 0, 0.0f, -1.0f};
const Heading kNegAxisXHeading = {"negAxisX", 270, -1.0f, 0.0f};

class VectorRotationTest : public TestCaseInterface
{
public:
  VectorRotationTest() : TestCaseInterface("VectorRotationTest") {}

  bool RunTest() override
  {
    MarkWeak();
    CheckHeadings<Vector3>();
    CheckHeadings<Vector2>();
    return true;
  }

private:
  template<typename Vector>
  void CheckHeadings()
  {
    // Direction to heading: for example, Vector3(1,0,0) must give 90 degrees.
    for (const Heading* heading : {&kAxisZHeading, &kAxisXHeading, &kNegAxisZHeading, &kNegAxisXHeading}) {
      CheckEqual(ToRotation(DirectionOf<Vector>(*heading)), AngleOf(*heading),
                 "Expected %s to have rotation of %d degrees.", heading->name, heading->degrees);
    }
    for (const Heading* heading : {&kNegAxisZHeading, &kAxisXHeading, &kAxisZHeading, &kNegAxisXHeading}) {
      // RotationToVector writes into r and returns a reference to it, which CheckEqual compares
      // with the heading's direction.
      Vector r;
      CheckEqual(RotationToVector(r, AngleOf(*heading)), DirectionOf<Vector>(*heading),
                 "Expected rotation of %d degrees to be %s.", heading->degrees, heading->name);
    }
  }
} theVectorRotationTest;

}  // namespace

// Self-tests of the angle type: construction from either unit, the literal
// suffixes, reading back in both units, and tolerant equality.

#include "moonquill/math/mq_angle.h"
#include "moonquill/tests/test_case_interface.h"

namespace {

using Moonquill::Core::UnitTest::TestCaseInterface;
using Moonquill::Math::AngleType;
using Moonquill::Math::AngleUnit;
using Moonquill::Math::Degrees;
using Moonquill::Math::Radians;
using Moonquill::Math::operator""_degrees;
using Moonquill::Math::operator""_radians;

// Pi, pi/2 and 2pi as the nearest floats. Halving or doubling a float is exact, so kPiOverTwo and
// kTwoPi are exactly half and twice kPi, and the expectations below agree with each other.
constexpr float kPi = 3.1415927f;
constexpr float kPiOverTwo = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

class AngleTest : public TestCaseInterface
{
public:
  AngleTest() : TestCaseInterface("AngleTest") {}

  bool RunTest() override
  {
    // One way of making an angle, paired with the radian and degree readings it must give back and
    // the message to report for each reading that differs.
    struct ReadBack
    {
      AngleType<float> angle;
      float radians;
      const char* radiansMessage;
      float degrees;
      const char* degreesMessage;
    };
    // The cases come in pairs that make the same angle once from radians and once from degrees.
    // They go through the constructor, the literal suffixes and the Radians and Degrees helpers,
    // so every path must land on the same two readings. The zero pair checks that neither
    // conversion adds anything.
    const ReadBack cases[] = {
      {AngleType<float>(kPi, AngleUnit::Radians), kPi, "Expected pi entered as radians to be pi radians!", 180.0f,
       "Expected pi entered as radians to be 180 degrees!"},
      {AngleType<float>(180.0f, AngleUnit::Degrees), kPi, "Expected 180 entered as degrees to be pi radians!", 180.0f,
       "Expected 180 entered as degrees to be 180 degrees!"},
      {1.57079632679_radians, kPiOverTwo, "Expected 1.570796_radians to be pi/2 radians!", 90.0f,
       "Expected 1.570796_radians to be 90 degrees!"},
      {90.0_degrees, kPiOverTwo, "Expected 90_degrees to be pi/2 radians!", 90.0f,
       "Expected 90_degrees to be 90 degrees!"},
      {Radians(kTwoPi), kTwoPi, "Expected Radians(twoPi) to be 2 * pi radians!", 360.0f,
       "Expected Radians(twoPi) to be 360 degrees!"},
      {Degrees(360.0f), kTwoPi, "Expected Degrees(360.0) to be 2 * pi radians!", 360.0f,
       "Expected Degrees(360.0) to be 360 degrees!"},
      {0.0_radians, 0.0f, "Expected 0.0_radians to be 0 radians!", 0.0f, "Expected 0.0_radians to be 0 degrees!"},
      {0.0_degrees, 0.0f, "Expected 0.0_degrees to be 0 radians!", 0.0f, "Expected 0.0_degrees to be 0 degrees!"},
    };
    // Both readings are checked for every case. The results of CheckEqual are not used, so a
    // mismatch is reported and the loop still goes on through the remaining cases.
    for (const ReadBack& readBack : cases) {
      CheckEqual(readBack.angle.AsRadians(), readBack.radians, "%s", readBack.radiansMessage);
      CheckEqual(readBack.angle.AsDegrees(), readBack.degrees, "%s", readBack.degreesMessage);
    }
    return true;
  }
} theAngleTest;

class AngleEqualityTest : public TestCaseInterface
{
public:
  AngleEqualityTest() : TestCaseInterface("AngleEqualityTest") {}

  bool RunTest() override
  {
    // Pi and 180 degrees are made in different units, so equality has to compare them across a
    // conversion; the pi/2 and 90 degree pair below does the same.
    const AngleType<float> pi(kPi, AngleUnit::Radians);
    const AngleType<float> oneEighty(180.0f, AngleUnit::Degrees);
    const AngleType<float> piOverTwo = Radians(kPiOverTwo);
    const AngleType<float> ninety = Degrees(90.0f);
    CheckEqual(pi == oneEighty, true, "Expected pi and 180 degrees equality check to return true.");
    CheckEqual(pi != oneEighty, false, "Expected pi and 180 degrees inequality check to return false.");
    CheckEqual(piOverTwo == ninety, true, "Expected piOverTwo and 90 degrees equality check to return true.");
    CheckEqual(piOverTwo != ninety, false, "Expected piOverTwo and 90 degrees inequality check to return false.");
    // The last pair differs by a factor of two, so an equality that answered true for any two
    // angles would fail here.
    CheckEqual(piOverTwo == pi, false, "Expected piOverTwo and pi equality check to return false.");
    CheckEqual(piOverTwo != pi, true, "Expected piOverTwo and pi inequality check to return true.");
    return true;
  }
} theAngleEqualityTest;

}  // namespace

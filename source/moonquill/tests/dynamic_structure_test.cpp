// Self-test of the variant value DynamicStructure: the nil default, 64-bit
// integers, booleans, arrays and structures. The implicit conversions are
// checked through ReportErrorIf, which writes a line into the report and
// fails the test.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/core/error.h"
#include "moonquill/tests/test_case_interface.h"
#include "moonquill/tests/test_report.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::NullValue;
using Moonquill::Core::UnitTest::ReportErrorIf;
using Moonquill::Core::UnitTest::TestCaseInterface;

// Compares value with d through the implicit conversion, with value on the
// left and then on the right; message takes value as its int argument.
template<typename T>
void ReportUnlessEqualBothWays(const T& value, const DynamicStructure& d, const char* message)
{
  // Here value sits on the left of ==, and in the next line on the right, so both operand orders
  // are exercised. The int cast only feeds the %d in message, and every value this file passes in
  // fits an int.
  ReportErrorIf(!(value == d), __FILE__, __LINE__, message, static_cast<int>(value));
  ReportErrorIf(!(d == value), __FILE__, __LINE__, message, static_cast<int>(value));
}

// Registered through its single global instance. RunTest drives the private checks below in a
// fixed order, and each check works on its own fresh DynamicStructure, so none sees state left by
// another.
class DynamicStructureTest : public TestCaseInterface
{
public:
  DynamicStructureTest() : TestCaseInterface("DynamicStructureTest") {}

  // Any misuse of a value inside the test throws and fails it. The mode is
  // put back when the test ends, so it does not leak into later tests.
  bool RunTest() override
  {
    // Named so the scope lasts until RunTest returns. An unnamed temporary would put the mode back
    // at the end of this statement, before any check ran.
    const Moonquill::Core::Error::ThrowOnErrorScope throwOnError(true);
    TestDefaultValue();
    // The integer cases are zero, one in both signs and both ends of the 32-bit range. Those ends
    // are the widest values the %d messages can still show after the cast to int.
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{2147483647},
                                     std::int64_t{-2147483647 - 1}}) {
      TestIntegerType(value);
    }
    TestBooleanType(true);
    TestBooleanType(false);
    TestArrayType();
    TestStructureType();
    return true;
  }

private:
  void TestDefaultValue()
  {
    const auto value = std::make_unique<DynamicStructure>();
    ReportErrorIf(value == nullptr, __FILE__, __LINE__, "Could not create DynamicStructure.");
    const DynamicStructure& d = *value;
    // A default-built value must report nil and deny each of the six other kinds.
    CheckEqual(d.IsNil(), true, "DynamicStructure expected 'IsNil()' to return true.");
    CheckEqual(d.IsArray(), false, "DynamicStructure expected 'IsArray()' to return false.");
    CheckEqual(d.IsStructure(), false, "DynamicStructure expected 'IsStructure()' to return false.");
    CheckEqual(d.IsInteger(), false, "DynamicStructure expected 'IsInteger()' to return false.");
    CheckEqual(d.IsFloat(), false, "DynamicStructure expected 'IsFloat()' to return false.");
    CheckEqual(d.IsBoolean(), false, "DynamicStructure expected 'IsBoolean()' to return false.");
    CheckEqual(d.IsString(), false, "DynamicStructure expected 'IsString()' to return false.");

    // When read back from nil, each As call is expected to give its type's empty value: 0, 0.0f,
    // false and the empty string.
    CheckEqual(d.AsInteger(true), std::int64_t{0}, "DynamicStructure expected 'AsInteger()' to return a value of 0.");
    CheckEqual(d.AsFloat(true), 0.0f, "DynamicStructure expected 'AsFloat()' to return a value of 0.0f");
    CheckEqual(d.AsBoolean(true), false, "DynamicStructure expected 'AsBoolean()' to return false.");
    const std::string emptyString;
    CheckEqual(d.AsString(true), emptyString, "DynamicStructure expected 'AsString()' to return \"%s\"",
               emptyString.c_str());
    // The default is compared with NullValue as a whole value, not only through IsNil.
    CheckEqual(d, NullValue, "DynamicStructure expected to be equal to the NullValue.");
  }

  void TestIntegerType(const std::int64_t& value)
  {
    DynamicStructure d;
    // SetInteger on a default value must change its kind from nil to integer.
    d.SetInteger(value, true);
    CheckEqual(d.IsInteger(), true, "DynamicStructure expected 'IsInteger()' to return true.");
    ReportUnlessEqualBothWays(
        value, d, "DynamicStructure implicit conversion to int failed equality test with expected value: %d.");
    // Both flag values of AsInteger must return the stored integer when the value already is an
    // integer.
    CheckEqual(d.AsInteger(false), value,
               "DynamicStructure int == 'AsInteger()' failed equality test with expected value: %d.",
               static_cast<int>(value));
    CheckEqual(d.AsInteger(true), value,
               "DynamicStructure int == 'AsInteger()' failed equality test with expected value: %d.",
               static_cast<int>(value));

    // The explicit conversion and AsInteger must agree, so the two read paths cannot drift apart.
    const std::int64_t converted = static_cast<std::int64_t>(d);
    const std::int64_t asInteger = d.AsInteger(true);
    CheckEqual(converted, value, "DynamicStructure implicit conversion to int failed: %d.", static_cast<int>(value));
    CheckEqual(converted, asInteger, "DynamicStrucure implicit int expected to equal value of 'AsInteger()' for: %d.",
               static_cast<int>(value));

    // Construction from an int64 must give the same kind and value as SetInteger does.
    const DynamicStructure constructed(value);
    CheckEqual(constructed.IsInteger(), true, "DynamicStructure expected 'IsInteger()' to return true.");
    CheckEqual(constructed.AsInteger(true), value,
               "DynamicStructure int == 'AsInteger()' failed equality test with expected value: %d.",
               static_cast<int>(value));
  }

  void TestBooleanType(bool value)
  {
    DynamicStructure d;
    // The boolean checks mirror the integer ones: after SetBoolean the kind is boolean, and the
    // value compares equal from both sides and through AsBoolean.
    d.SetBoolean(value, true);
    CheckEqual(d.IsBoolean(), true, "DynamicStructure expected 'IsBoolean()' to return true.");
    ReportUnlessEqualBothWays(
        value, d, "DynamicStructure implicit conversion to bool failed equality test with expected value: %d.");
    CheckEqual(d.AsBoolean(true), value,
               "DynamicStructure bool == 'AsBoolean()' failed equality test with expected value: %d.",
               static_cast<int>(value));
  }

  void TestArrayType()
  {
    DynamicStructure d;
    // Pushing onto a nil value turns it into an array; Size then counts its elements.
    d.PushValue(DynamicStructure(42));
    CheckEqual(d.IsArray(), true, "DynamicStructure expected 'IsArray()' to return true.");
    CheckEqual(d.Size(), std::size_t{1}, "DynamicStructure expected 'size()' to return 1.  Returned: %d.",
               static_cast<int>(d.Size()));
    d.PushValue(DynamicStructure(43));
    d.PushValue(DynamicStructure(44));
    CheckEqual(d.Size(), std::size_t{3}, "DynamicStructure expected 'IsArray()' to return 3.  Returned: %d.",
               static_cast<int>(d.Size()));
    // The first pushed element is stored as the integer 42. It must still be at index 0 after the
    // later pushes, and read back through the float conversion as 42.0f.
    CheckEqual(static_cast<float>(d[0]), 42.0f, "DynamicStructure subscript return for equality failed.");
  }

  void TestStructureType()
  {
    DynamicStructure d;
    // Adding a member to a nil value turns it into a structure, and Size then counts its members.
    d.AddMember("luckyNumber", DynamicStructure(42));
    CheckEqual(d.IsStructure(), true, "DynamicStructure expected 'IsStructure()' to return true.");
    CheckEqual(d.Size(), std::size_t{1}, "DynamicStructure expected 'Size()' to return 1.  Returned: %d.",
               static_cast<int>(d.Size()));
    // Members are found by name, and an integer member reads back through the float conversion.
    CheckEqual(static_cast<float>(d["luckyNumber"]), 42.0f, "DynamicStructure subscript return for equality failed.");
    // A nil member counts as a member.
    d.AddMember("engine", NullValue);
    CheckEqual(d.Size(), std::size_t{2}, "DynamicStructure expected 'Size()' to return 1.  Returned: %d.",
               static_cast<int>(d.Size()));
  }
} theDynamicStructureTest;

}  // namespace

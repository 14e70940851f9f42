/*
 * Pins the text that ToString writes and what FromString reads. ToString matches a
 * default-formatted stream: six significant digits, and bools as 1 or 0. With a precision of zero
 * or more it switches to fixed notation. FromString reads the leading value, ignores whatever
 * follows, and reports only empty input through the error handler. MaximumValue and MinimumValue
 * are checked against the integer limits.
 */
#include "moonquill/core/string_conversion.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Moonquill::Core::FromString;
using Moonquill::Core::MaximumValue;
using Moonquill::Core::MinimumValue;
using Moonquill::Core::ToString;

TEST(StringConversion, ToStringWritesWhatADefaultStreamWrites)
{
  EXPECT_EQ(ToString(""), "");
  EXPECT_EQ(ToString("GL_INVALID_ENUM"), "GL_INVALID_ENUM");
  const char* pointer = "text";
  EXPECT_EQ(ToString(pointer), "text");
  EXPECT_EQ(ToString(0.1f), "0.1");
  EXPECT_EQ(ToString(1000000.0f), "1e+06");
  EXPECT_EQ(ToString(true), "1");
  EXPECT_EQ(ToString(-42), "-42");
  EXPECT_EQ(ToString(4294967295u), "4294967295");
  EXPECT_EQ(ToString(std::uint16_t{65535}), "65535");
}

TEST(StringConversion, ToStringWithPrecisionUsesFixedNotation)
{
  struct Case
  {
    float value;
    int precision;
    const char* expected;
  };
  // A negative precision falls back to default formatting. For example, 1000000 with -1 gives
  // "1e+06", and with 1 gives "1000000.0".
  const Case cases[] = {
      {3.14159f, 2, "3.14"}, {1.0f, 3, "1.000"}, {12.0f, 0, "12"}, {12.0f, -1, "12"}, {0.5f, -5, "0.5"},
      {1000000.0f, -1, "1e+06"}, {1000000.0f, 1, "1000000.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToString(c.value, c.precision), c.expected) << c.value << " with precision " << c.precision;
  }
}

TEST(StringConversion, FromStringReadsTheLeadingValue)
{
  EXPECT_FLOAT_EQ(FromString<float>(" 1.5"), 1.5f);
  EXPECT_FLOAT_EQ(FromString<float>("1.5abc"), 1.5f);
  EXPECT_EQ(FromString<int>("-17 apples"), -17);
  // This value is beyond what a double holds exactly, so the exact result shows the digits were
  // read as a 64-bit integer.
  EXPECT_EQ(FromString<std::int64_t>("9007199254740993"), INT64_C(9007199254740993));
  // Text with no leading number gives 0; the report for empty input is checked in the next test.
  EXPECT_EQ(FromString<int>("abc"), 0);
}

TEST(StringConversion, FromStringReportsEmptyInputAndGivesZero)
{
  TestSupport::RecordingErrorHandler handler;
  EXPECT_EQ(FromString<float>(""), 0.0f);
  ASSERT_EQ(handler.Messages().size(), 1u);
  EXPECT_EQ(handler.Messages()[0], "Invalid value for parameter: input, expected valid, non-empty, string.");
}

TEST(StringConversion, NumericLimits)
{
  EXPECT_EQ(MaximumValue<std::uint16_t>(), 65535);
  EXPECT_EQ(MinimumValue<std::uint16_t>(), 0);
  EXPECT_EQ(MaximumValue<std::uint32_t>(), 4294967295u);
  EXPECT_EQ(MinimumValue<std::uint32_t>(), 0u);
  // Written as -2147483647 - 1 because 2147483648 does not fit an int, so the literal -2147483648
  // would not be of type int.
  EXPECT_EQ(MinimumValue<int>(), -2147483647 - 1);
  EXPECT_EQ(MaximumValue<int>(), 2147483647);
}

}  // namespace

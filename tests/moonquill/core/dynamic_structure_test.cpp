// The variant value behind every data file: its conversion table, its
// type-strict and lenient access, and the reports it makes on misuse.

#include "moonquill/core/dynamic_structure.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::NullValue;
using TestSupport::RecordingErrorHandler;

// The first PushValue turns the default nil value into an array.
DynamicStructure MakeArray(std::initializer_list<DynamicStructure> elements)
{
  DynamicStructure array;
  for (const DynamicStructure& element : elements) {
    array.PushValue(element);
  }
  return array;
}

DynamicStructure MakeStructure()
{
  DynamicStructure structure;
  structure.AddMember("a", DynamicStructure(1));
  return structure;
}

std::string Print(const DynamicStructure& value)
{
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

// One row per source value: what each getter gives with implicit conversion.
struct ConversionCase
{
  const char* label;
  DynamicStructure value;
  // The fields hold what AsInteger, AsFloat, AsBoolean and AsString must return with conversion
  // allowed.
  std::int64_t integer;
  float real;
  bool boolean;
  std::string text;
};

class DynamicStructureConversion : public ::testing::TestWithParam<ConversionCase>
{
};

// Every getter is called with true, so a conversion that reports anything fails the row.
TEST_P(DynamicStructureConversion, ConvertsAsTheTableSaysWithoutReport)
{
  const ConversionCase& row = GetParam();
  RecordingErrorHandler errors;
  EXPECT_EQ(row.value.AsInteger(true), row.integer);
  EXPECT_FLOAT_EQ(row.value.AsFloat(true), row.real);
  EXPECT_EQ(row.value.AsBoolean(true), row.boolean);
  EXPECT_EQ(row.value.AsString(true), row.text);
  // The streamed message is only built when the check fails, that is when a message exists, so
  // front() never reads an empty list.
  EXPECT_EQ(errors.Messages().size(), 0u) << errors.Messages().front();
}

// The rows fix the rules: floats cut toward zero (-2.9 gives -2) and clamp to INT64_MAX past its
// range; a float is true when its size is at least 0.00001; floats print in shortest form such as
// "1e+06"; strings parse fractions and exponents ("2.5e3" gives 2500) and clamp at both int64
// ends; 9007199254740993 is 2^53 + 1, kept by the integer but rounded to 2^53 as a float; only
// "true" and "1" are true as strings, case-sensitively.
INSTANTIATE_TEST_SUITE_P(
    Table, DynamicStructureConversion,
    ::testing::Values(
        ConversionCase{"nil", DynamicStructure(), 0, 0.0f, false, ""},
        ConversionCase{"integer", DynamicStructure(std::int64_t(42)), 42, 42.0f, true, "42"},
        ConversionCase{"zero", DynamicStructure(0), 0, 0.0f, false, "0"},
        ConversionCase{"large_integer", DynamicStructure(std::int64_t(9007199254740993)), 9007199254740993,
                       9007199254740992.0f, true, "9007199254740993"},
        ConversionCase{"positive_float", DynamicStructure(2.9f), 2, 2.9f, true, "2.9"},
        ConversionCase{"negative_float", DynamicStructure(-2.9f), -2, -2.9f, true, "-2.9"},
        ConversionCase{"float_million", DynamicStructure(1000000.0f), 1000000, 1000000.0f, true, "1e+06"},
        ConversionCase{"float_half", DynamicStructure(0.5f), 0, 0.5f, true, "0.5"},
        ConversionCase{"float_at_tolerance", DynamicStructure(0.00001f), 0, 0.00001f, true, "1e-05"},
        ConversionCase{"float_below_tolerance", DynamicStructure(0.000009f), 0, 0.000009f, false, "9e-06"},
        ConversionCase{"float_beyond_int64", DynamicStructure(1e30f), INT64_MAX, 1e30f, true, "1e+30"},
        ConversionCase{"true", DynamicStructure(true), 1, 1.0f, true, "true"},
        ConversionCase{"false", DynamicStructure(false), 0, 0.0f, false, "false"},
        ConversionCase{"string_number", DynamicStructure("42"), 42, 42.0f, false, "42"},
        ConversionCase{"string_fraction", DynamicStructure("1.5"), 1, 1.5f, false, "1.5"},
        ConversionCase{"string_exponent", DynamicStructure("1e1"), 10, 10.0f, false, "1e1"},
        ConversionCase{"string_fraction_exponent", DynamicStructure("2.5e3"), 2500, 2500.0f, false, "2.5e3"},
        ConversionCase{"string_beyond_int64", DynamicStructure("99999999999999999999"), INT64_MAX, 1e20f, false,
                       "99999999999999999999"},
        ConversionCase{"string_below_int64", DynamicStructure("-99999999999999999999"), INT64_MIN, -1e20f, false,
                       "-99999999999999999999"},
        ConversionCase{"string_large_integer", DynamicStructure("9007199254740993"), 9007199254740993,
                       9007199254740992.0f, false, "9007199254740993"},
        ConversionCase{"string_true", DynamicStructure("true"), 0, 0.0f, true, "true"},
        ConversionCase{"string_one", DynamicStructure("1"), 1, 1.0f, true, "1"},
        ConversionCase{"string_upper_true", DynamicStructure("TRUE"), 0, 0.0f, false, "TRUE"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.label); });

// A const char* also converts implicitly to bool, so this checks that a literal reaches the string
// constructor.
TEST(DynamicStructure, StringLiteralBecomesAStringNotABoolean)
{
  EXPECT_TRUE(DynamicStructure("text").IsString());
}

// With false each getter reports once, in call order, yet still returns the converted value; "42"
// as a boolean stays false as in the table.
TEST(DynamicStructure, TypeStrictGettersReportAndStillConvert)
{
  RecordingErrorHandler errors;
  const DynamicStructure text("42");
  EXPECT_EQ(text.AsInteger(false), 42);
  EXPECT_EQ(text.AsFloat(false), 42.0f);
  EXPECT_FALSE(text.AsBoolean(false));
  EXPECT_EQ(DynamicStructure(7).AsString(false), "7");
  ASSERT_EQ(errors.Messages().size(), 4u);
  EXPECT_EQ(errors.Messages()[0], "This is not an IntegerType, type-safety required without implicit conversion.\n");
  EXPECT_EQ(errors.Messages()[1], "This is not an FloatType, type-safety required without implicit conversion.\n");
  EXPECT_EQ(errors.Messages()[2], "This is not an BooleanType, type-safety required without implicit conversion.\n");
  EXPECT_EQ(errors.Messages()[3], "This is not an StringType, type-safety required without implicit conversion.\n");
}

// Containers give 0, false or an empty string and report a type number, 5 for the array and 6 for
// the structure in these messages.
TEST(DynamicStructure, ContainersCannotConvertToPlainValues)
{
  RecordingErrorHandler errors;
  const DynamicStructure array = MakeArray({DynamicStructure(1)});
  EXPECT_EQ(array.AsInteger(true), 0);
  EXPECT_EQ(array.AsFloat(true), 0.0f);
  EXPECT_FALSE(array.AsBoolean(true));
  EXPECT_EQ(MakeStructure().AsString(true), "");
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Cannot convert this type(5) to an integer.\n",
                                                          "Cannot convert this type(5) to a float.\n",
                                                          "Cannot convert this type(5) to a boolean.\n",
                                                          "Cannot convert this type(6) to a string.\n"}));
}

// The getter gives 0 and the report carries the parser's own message.
TEST(DynamicStructure, EmptyStringToNumberReportsTheParseError)
{
  RecordingErrorHandler errors;
  EXPECT_EQ(DynamicStructure("").AsInteger(true), 0);
  EXPECT_TRUE(errors.Contains("expected valid, non-empty, string."));
}

// Nil always yields the default; with conversion off a value of another type also yields it,
// silently, and with it on the value is converted, so 5 gives 5.0f and "5".
TEST(DynamicStructure, DefaultsApplyToNilAndSilentlyToAWrongTypeWithoutConversion)
{
  RecordingErrorHandler errors;
  const DynamicStructure integer(5);
  EXPECT_EQ(integer.AsFloatWithDefault(3.0f, false), 3.0f);
  EXPECT_EQ(DynamicStructure().AsFloatWithDefault(3.0f, false), 3.0f);
  EXPECT_EQ(integer.AsFloatWithDefault(3.0f, true), 5.0f);
  EXPECT_EQ(DynamicStructure().AsIntegerWithDefault(9, true), 9);
  EXPECT_EQ(DynamicStructure(2.5f).AsIntegerWithDefault(9, false), 9);
  EXPECT_TRUE(DynamicStructure().AsBooleanWithDefault(true, true));
  EXPECT_EQ(integer.AsStringWithDefault("d", false), "d");
  EXPECT_EQ(integer.AsStringWithDefault("d", true), "5");
  EXPECT_EQ(errors.Messages().size(), 0u);
}

TEST(DynamicStructure, RangedIntegerReportsNegativeForUnsignedAndOutOfRange)
{
  RecordingErrorHandler errors;
  // Both checks report, the negative value for an unsigned range first, then the bounds; the
  // returned 65535 is -1 converted to std::uint16_t.
  const std::uint16_t narrowed = DynamicStructure(-1).AsRangedInteger<std::uint16_t>(
      "mqDataError: \"width\" is out of range", 0, 65535, false);
  EXPECT_EQ(narrowed, 65535);
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{
                "mqDataError: \"width\" is out of range (Expected _value(-1) to be greater than 0 for unsigned ranges.",
                "mqDataError: \"width\" is out of range (Expected: 0 <= _value(-1)_ <= 65535"}));
}

TEST(DynamicStructure, RangedIntegerPrintsValuesBeyond32BitsExactly)
{
  RecordingErrorHandler errors;
  // The message keeps the 64-bit value; narrowed to 32 bits it would read 705032704.
  DynamicStructure(std::int64_t(5000000000)).AsRangedInteger<std::uint32_t>("big", 0, 4294967295u, false);
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(errors.Messages()[0], "big (Expected: 0 <= _value(5000000000)_ <= 4294967295");
}

TEST(DynamicStructure, RangedIntegerWithDefaultChecksTheDefaultOnlyInTheFirstForm)
{
  RecordingErrorHandler errors;
  // The first argument order (default, message, min, max) checks the default itself, so 7 against
  // a maximum of 5 reports.
  EXPECT_EQ(DynamicStructure().AsRangedIntegerWithDefault<std::uint32_t>(7u, "first", 0u, 5u), 7u);
  EXPECT_TRUE(errors.Contains("first (Expected: 0 <= _value(7)_ <= 5"));
  errors.Clear();
  // The second order (message, default, min, max, conversion) returns the default unchecked for
  // nil and for a wrong type with conversion off, and returns 3 from an integer in range, without
  // reports.
  EXPECT_EQ(DynamicStructure().AsRangedIntegerWithDefault<std::uint32_t>("second", 7u, 0u, 5u, true), 7u);
  EXPECT_EQ(DynamicStructure(2.5f).AsRangedIntegerWithDefault<std::uint32_t>("second", 7u, 0u, 5u, false), 7u);
  EXPECT_EQ(DynamicStructure(3).AsRangedIntegerWithDefault<std::uint32_t>("second", 7u, 0u, 5u, false), 3u);
  EXPECT_EQ(errors.Messages().size(), 0u);
}

TEST(DynamicStructure, SettersReportATypeChangeUnlessAllowedAndSetAnyway)
{
  RecordingErrorHandler errors;
  DynamicStructure value("text");
  // The setter always changes the type; false only makes it report when the old type was neither
  // nil nor the new type.
  value.SetInteger(std::int64_t(3), false);
  EXPECT_TRUE(value.IsInteger());
  EXPECT_EQ(value.AsInteger(false), 3);
  // true permits the change from integer to float, so only three messages appear.
  value.SetFloat(1.5f, true);
  value.SetBoolean(true, false);
  value.SetString("s", false);
  EXPECT_EQ(value.AsString(false), "s");
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{"Expected NilType or IntegerType types in order to set a integer value.\n",
                                      "Expected NilType or BooleanType types in order to set a booelean value.\n",
                                      "Expected NilType or StringType types in order to set a string value.\n"}));
}

TEST(DynamicStructure, PushValueBuildsAnArrayAndRefusesNonArrays)
{
  RecordingErrorHandler errors;
  DynamicStructure array;
  array.PushValue(DynamicStructure(1));
  // array[0] refers to storage inside the array that this push grows, yet the new element must
  // still read 1.
  array.PushValue(array[0]);  // an element of the same array
  EXPECT_EQ(array.Size(), 2u);
  EXPECT_EQ(array[1].AsInteger(false), 1);
  EXPECT_EQ(errors.Messages().size(), 0u);

  // A nil element is reported but still appended, as the size of 3 shows.
  array.PushValue(DynamicStructure());
  EXPECT_EQ(array.Size(), 3u);
  EXPECT_TRUE(errors.Contains("Cannot push a Nil value into an array.\n"));

  errors.Clear();
  DynamicStructure integer(4);
  // Pushing into a scalar reports, returns a nil value and leaves the integer as it was.
  EXPECT_TRUE(integer.PushValue(DynamicStructure(1)).IsNil());
  EXPECT_TRUE(integer.IsInteger());
  EXPECT_TRUE(errors.Contains("mqExternalError: Expected this DynamicStructure to be NilType or ArrayType."));
}

TEST(DynamicStructure, AddMemberKeepsTheFirstValueAndSetMemberOverwrites)
{
  RecordingErrorHandler errors;
  DynamicStructure structure;
  structure.AddMember("a", DynamicStructure(1));
  // The duplicate is reported and ignored, so "a" keeps 1.
  structure.AddMember("a", DynamicStructure(2));
  EXPECT_EQ(structure["a"].AsInteger(false), 1);
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{
                                   "mqExternalError: Expected not to find a member with name \"a\" already existing."}));
  errors.Clear();
  structure.SetMember("a", DynamicStructure(2));
  EXPECT_EQ(structure["a"].AsInteger(false), 2);
  EXPECT_EQ(errors.Messages().size(), 0u);

  DynamicStructure text("x");
  // On a string both calls report, one message each, and return a nil value.
  EXPECT_TRUE(text.AddMember("a", DynamicStructure(1)).IsNil());
  EXPECT_TRUE(text.SetMember("a", DynamicStructure(1)).IsNil());
  EXPECT_EQ(errors.Messages().size(), 2u);
  EXPECT_TRUE(errors.Contains("Expected this DynamicStructure to be NilType or StructureType."));
}

TEST(DynamicStructure, ConstLookupIsLenientAndNonConstLookupIsStrict)
{
  RecordingErrorHandler errors;
  DynamicStructure structure = MakeStructure();
  const DynamicStructure& constant = structure;
  // Const lookups of a missing member, or on nil, return the shared NullValue object itself and
  // report nothing.
  EXPECT_EQ(&constant["missing"], &NullValue);
  const DynamicStructure nil;
  EXPECT_EQ(&nil.GetMember("x"), &NullValue);
  EXPECT_EQ(errors.Messages().size(), 0u);

  // The non-const lookup reports and hands back a modifiable nil reference instead.
  DynamicStructure& scratch = structure["missing"];
  EXPECT_TRUE(scratch.IsNil());
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{"The member: missing was not found within the DynamicStructure.\n"}));

  errors.Clear();
  const DynamicStructure integer(1);
  EXPECT_EQ(&integer.GetMember("a"), &NullValue);
  // A scalar reports even through the const lookup, unlike nil.
  EXPECT_TRUE(errors.Contains("Expected this DynamicStructure to be an StructureType or a NilType.\n"));
}

TEST(DynamicStructure, ScratchNilIsResetBeforeEachFailedLookup)
{
  RecordingErrorHandler errors;
  DynamicStructure structure = MakeStructure();
  // The value written through this failed lookup must not show up in the next failed lookup.
  structure["missing"].SetInteger(5, false);
  EXPECT_TRUE(structure["also missing"].IsNil());
}

TEST(DynamicStructure, IndexPastTheEndOrOnANonArrayReports)
{
  RecordingErrorHandler errors;
  DynamicStructure array = MakeArray({DynamicStructure(1)});
  const DynamicStructure& constant = array;
  EXPECT_EQ(array[0].AsInteger(false), 1);
  EXPECT_EQ(constant[0].AsInteger(false), 1);
  EXPECT_EQ(errors.Messages().size(), 0u);

  // Past the end the const lookup returns NullValue and the non-const one a nil; both report the
  // same bounds message.
  EXPECT_EQ(&constant[1], &NullValue);
  EXPECT_TRUE(array[-1].IsNil());
  EXPECT_EQ(errors.Messages().size(), 2u);
  EXPECT_TRUE(errors.Contains("mqExternalError: Expected index to be in bounds of array size.\n"));

  errors.Clear();
  EXPECT_TRUE(DynamicStructure(3).GetValue(0).IsNil());
  EXPECT_TRUE(errors.Contains("mqExternalError: Expected this DynamicStructure to be an ArrayType.\n"));
}

TEST(DynamicStructure, SizeCountsOnlyContainers)
{
  EXPECT_EQ(DynamicStructure().Size(), 0u);
  EXPECT_EQ(DynamicStructure(3).Size(), 0u);
  // A string's Size is 0, so Size counts elements and members, never characters.
  EXPECT_EQ(DynamicStructure("abc").Size(), 0u);
  EXPECT_EQ(MakeArray({DynamicStructure(1), DynamicStructure(2)}).Size(), 2u);
  EXPECT_EQ(MakeStructure().Size(), 1u);
}

TEST(DynamicStructure, IteratingANonStructureReportsAndGivesAnEmptyRange)
{
  RecordingErrorHandler errors;
  const DynamicStructure integer(1);
  // Begin and end each report, hence two messages, and compare equal so the range is empty.
  EXPECT_EQ(integer.BeginStructure(), integer.EndStructure());
  EXPECT_EQ(errors.Messages().size(), 2u);
}

TEST(DynamicStructure, PrintsMembersInByteOrderWhateverTheInsertionOrder)
{
  DynamicStructure first;
  first.AddMember("a", DynamicStructure(1));
  first.AddMember("B", DynamicStructure(MakeArray({DynamicStructure(1), DynamicStructure(2)})));
  DynamicStructure second;
  second.AddMember("B", DynamicStructure(MakeArray({DynamicStructure(1), DynamicStructure(2)})));
  second.AddMember("a", DynamicStructure(1));
  // Members print sorted by bytes, so "B" (0x42) precedes "a" (0x61); nil prints as "{ }", an
  // inner quote prints unescaped and true prints as 1.
  EXPECT_EQ(Print(first), "{ \"B\":[ 1, 2 ], \"a\":1 }");
  EXPECT_EQ(Print(first), Print(second));
  EXPECT_EQ(Print(DynamicStructure()), "{ }");
  EXPECT_EQ(Print(DynamicStructure("q\"")), "\"q\"\"");
  EXPECT_EQ(Print(DynamicStructure(true)), "1");
}

TEST(DynamicStructure, MembersFollowTheByteOrderOfTheirWholeNames)
{
  // Names that share a first byte, one that is a prefix of another, bytes
  // above 0x7F (after every ASCII byte) and the empty name.
  const std::vector<std::string> names = {"b", "\xC3\xA9t\xC3\xA9", "ab", "", "a",
                                          "Z", "aa", "\x7F", "ba", "\xC3\xA8"};
  DynamicStructure structure;
  for (const std::string& name : names) {
    structure.AddMember(name, DynamicStructure(1));
  }
  std::vector<std::string> expected = names;
  // std::string compares through char_traits<char>, which orders characters as unsigned char, so
  // this sort gives byte order even where char is signed.
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> iterated;
  for (auto member = structure.BeginStructure(); member != structure.EndStructure(); ++member) {
    iterated.push_back(member->first);
  }
  EXPECT_EQ(iterated, expected);
  for (const std::string& name : names) {
    EXPECT_EQ(structure[name].AsInteger(false), 1) << name;
  }
}

TEST(DynamicStructure, CopiesAreDeepAndSelfAssignmentKeepsTheValue)
{
  DynamicStructure original = MakeStructure();
  DynamicStructure copy = original;
  // Changing the copy leaves the original at 1, so the copy owns its own members.
  copy.SetMember("a", DynamicStructure(2));
  EXPECT_EQ(original["a"].AsInteger(false), 1);

  DynamicStructure& alias = original;
  original = alias;
  EXPECT_EQ(original["a"].AsInteger(false), 1);

  // Assigning a value its own member must not free the member first.
  DynamicStructure nested;
  nested.AddMember("inner", MakeStructure());
  nested = nested["inner"];
  EXPECT_EQ(nested["a"].AsInteger(false), 1);
}

TEST(DynamicStructure, MemberEqualityIsTypeStrictWithFloatTolerance)
{
  // Floats compare with a tolerance: 1.000009 differs by 0.000009 and is equal, 1.0001 differs by
  // 0.0001 and is not.
  EXPECT_TRUE(DynamicStructure(1.0f) == DynamicStructure(1.000009f));
  EXPECT_FALSE(DynamicStructure(1.0f) == DynamicStructure(1.0001f));
  EXPECT_TRUE(DynamicStructure(1.0f) != DynamicStructure(1.0001f));
  // Member operators compare the type first, so the string "42" and the integer 42 differ both
  // ways.
  EXPECT_FALSE(DynamicStructure("42") == DynamicStructure(std::int64_t(42)));
  EXPECT_TRUE(DynamicStructure("42") != DynamicStructure(std::int64_t(42)));
  EXPECT_TRUE(DynamicStructure() == DynamicStructure());
  EXPECT_TRUE(DynamicStructure("a") == DynamicStructure("a"));
}

TEST(DynamicStructure, ContainerEqualityReportsAndIsFalseBothWays)
{
  RecordingErrorHandler errors;
  const DynamicStructure array = MakeArray({DynamicStructure(1)});
  // For containers == and != both return false and each reports, so != is not the negation of ==.
  EXPECT_FALSE(array == array);
  EXPECT_FALSE(array != array);
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Cannot test equality for this type(5).\n",
                                                          "Cannot test inequality for this type(5).\n"}));
}

TEST(DynamicStructure, FreeComparisonsFollowTheConversionTable)
{
  RecordingErrorHandler errors;
  const std::int64_t fortyTwo = 42;
  // Against a plain value the DynamicStructure is converted by the table: "42" parses to 42 and
  // 42.9f cuts to 42.
  EXPECT_TRUE(DynamicStructure("42") == fortyTwo);
  EXPECT_TRUE(fortyTwo == DynamicStructure("42"));
  EXPECT_TRUE(DynamicStructure(42.9f) == fortyTwo);
  EXPECT_FALSE(-1 != DynamicStructure(-1));
  // 4294967295 narrowed to 32 bits would equal -1; unequal here, so all 64 bits are compared.
  EXPECT_TRUE(-1 != DynamicStructure(std::int64_t(4294967295)));
  EXPECT_FALSE(1 != DynamicStructure(true));
  EXPECT_FALSE(std::string("1") != DynamicStructure(1));
  EXPECT_FALSE(std::string("true") != DynamicStructure(true));
  // "TRUE" is not a true string, and 0.000009f lies below the float threshold, so it equals false.
  EXPECT_FALSE(DynamicStructure("TRUE") == true);
  EXPECT_TRUE(DynamicStructure(0.000009f) == false);
  // NullValue converts to 0, false and the empty string, matching each.
  EXPECT_TRUE(NullValue == std::int64_t(0));
  EXPECT_TRUE(NullValue == false);
  EXPECT_FALSE(0 != NullValue);
  EXPECT_FALSE(std::string() != NullValue);
  EXPECT_EQ(errors.Messages().size(), 0u);

  // The array goes through the integer conversion, which reports and gives 0, so it equals 0.
  EXPECT_TRUE(MakeArray({DynamicStructure(1)}) == std::int64_t(0));
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Cannot convert this type(5) to an integer.\n"}));
}

TEST(DynamicStructure, ImplicitConversionOperatorsConvert)
{
  const DynamicStructure value("12");
  const std::string text = value;
  const float real = value;
  const std::int64_t integer = value;
  EXPECT_EQ(text, "12");
  EXPECT_EQ(real, 12.0f);
  EXPECT_EQ(integer, 12);
}

TEST(DynamicStructure, ThrowOnErrorModeTurnsAMisuseIntoAnException)
{
  // The throw mode belongs to no object, so it is switched off again at the end for the tests that
  // follow.
  Moonquill::Core::Error::EnableThrowOnError();
  DynamicStructure structure = MakeStructure();
  // With it on, the failed non-const lookup throws ErroredException instead of returning a nil.
  EXPECT_THROW(structure["missing"], Moonquill::Core::Error::ErroredException);
  Moonquill::Core::Error::DisableThrowOnError();
}

}  // namespace

// The JSON reader and writer: what the reader accepts (strict JSON plus the
// leniencies data files written by hand rely on), what it refuses and why,
// that hostile text cannot crash it, and that written text reads back.

#include "moonquill/core/json_file.h"
#include "moonquill/core/json_value.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

using Moonquill::Core::DynamicStructure;

std::string Print(const DynamicStructure& value)
{
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

struct ReadCase
{
  const char* label;
  std::string text;
  std::string written;  // Serialize of what was read
};

class JsonReaderAccepts : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(JsonReaderAccepts, ReadsTheValueAndWritesItCompactly)
{
  std::string failure;
  const json::Value value = json::Deserialize(GetParam().text, &failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(json::Serialize(value), GetParam().written);
}

TEST_P(JsonReaderAccepts, ParseJsonGivesWhatConvertingTheJsonValueGives)
{
  const DynamicStructure direct = Moonquill::Core::ParseJson(GetParam().text);
  const DynamicStructure converted = Moonquill::Core::ConvertJsonValue(json::Deserialize(GetParam().text));
  EXPECT_EQ(direct.GetValueType(), converted.GetValueType());
  EXPECT_EQ(Print(direct), Print(converted));
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonReaderAccepts,
    ::testing::Values(
        ReadCase{"empty_object", "{}", "{}"}, ReadCase{"empty_array", " [ ] ", "[]"},
        ReadCase{"numbers", "[1, 2.5, 1e3, -7, -0.5e-3, +5]", "[1,2.5,1000.0,-7,-5e-04,5]"},
        ReadCase{"nested", "{\"a\":{\"b\":{\"c\":[[],{}]}},\"d\":[{\"e\":1}]}",
                 "{\"a\":{\"b\":{\"c\":[[],{}]}},\"d\":[{\"e\":1}]}"},
        ReadCase{"members_sorted_by_bytes", "{\"b\":1,\"B\":2,\"a\":3}", "{\"B\":2,\"a\":3,\"b\":1}"},
        ReadCase{"literals_any_case", "[TRUE, False, nUlL, true]", "[true,false,true]"},
        ReadCase{"null_member_kept", "{\"a\":null}", "{\"a\":null}"},
        ReadCase{"null_elements_dropped", "[1, null, 2]", "[1,2]"},
        ReadCase{"whitespace_inside_bare_values", "{\"a\": t rue, \"b\": 1 2}", "{\"a\":true,\"b\":12}"},
        ReadCase{"duplicate_member_last_wins", "{\"a\":1,\"a\":2}", "{\"a\":2}"},
        ReadCase{"trailing_comma_in_array", "[1,2,]", "[1,2]"},
        ReadCase{"doubled_commas", "{\"a\":1,,\"b\":2}", "{\"a\":1,\"b\":2}"},
        ReadCase{"missing_comma_after_string_member", "{\"a\":\"x\" \"b\":\"y\"}", "{\"a\":\"x\",\"b\":\"y\"}"},
        ReadCase{"missing_comma_after_container_element", "[{\"a\":1}{\"b\":2}]", "[{\"a\":1},{\"b\":2}]"},
        ReadCase{"string_blanks_kept", "{\"s\":\"  a b  \"}", "{\"s\":\"  a b  \"}"},
        ReadCase{"strings_with_brackets_and_commas", "[\"a,b\", \"c]d\", \"[x\", \"{y}\"]",
                 "[\"a,b\",\"c]d\",\"[x\",\"{y}\"]"},
        ReadCase{"escaped_backslash_at_end", "{\"s\":\"c\\\\\"}", "{\"s\":\"c\\\\\"}"},
        ReadCase{"escaped_quote_in_name", "{\"a\\\"b\":1}", "{\"a\\\"b\":1}"},
        ReadCase{"escapes", "[\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"]", "[\"\\\"/\\\\\\b\\f\\n\\r\\t\"]"},
        ReadCase{"unknown_escape_dropped", "[\"a\\qb\"]", "[\"ab\"]"},
        ReadCase{"unicode_escapes_to_utf8", "[\"\\u0041\\u00e9\\u20AC\\ud83d\\ude00\"]",
                 "[\"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]"},
        ReadCase{"lone_surrogate_replaced", "[\"\\ud800x\"]", "[\"\xEF\xBF\xBDx\"]"},
        ReadCase{"integers_are_64_bit", "[2147483648, 2147483647, 9007199254740993, -9223372036854775808]",
                 "[2147483648,2147483647,9007199254740993,-9223372036854775808]"},
        ReadCase{"integer_beyond_64_bits_is_a_fraction", "[99999999999999999999]", "[1e+20]"},
        ReadCase{"crlf_and_tabs", "\r\n{\r\n\t\"a\" : 1\r\n}\r\n", "{\"a\":1}"},
        ReadCase{"utf8_passes_through", "{\"\xC3\xA9\":\"\xE2\x82\xAC\"}", "{\"\xC3\xA9\":\"\xE2\x82\xAC\"}"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

struct RefuseCase
{
  const char* label;
  std::string text;
  std::string reason;  // part of the failure text
};

class JsonReaderRefuses : public ::testing::TestWithParam<RefuseCase>
{
};

TEST_P(JsonReaderRefuses, GivesNullAndSaysWhy)
{
  std::string failure;
  const json::Value value = json::Deserialize(GetParam().text, &failure);
  EXPECT_EQ(value.GetType(), json::NullVal);
  EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
  EXPECT_EQ(failure.rfind("line ", 0), 0u) << failure;
  EXPECT_TRUE(Moonquill::Core::ParseJson(GetParam().text).IsNil());
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonReaderRefuses,
    ::testing::Values(
        RefuseCase{"empty", "", "the text is empty"}, RefuseCase{"blank", " \n\t ", "the text is empty"},
        RefuseCase{"bare_number", "42", "expected an object or an array"},
        RefuseCase{"bare_string", "\"text\"", "expected an object or an array"},
        RefuseCase{"bare_null", "null", "expected an object or an array"},
        RefuseCase{"unclosed_object", "{\"a\":1", "the text ends inside an object"},
        RefuseCase{"unclosed_array", "[1,2", "the text ends inside an array"},
        RefuseCase{"point_before_digit", "[.5]", "\".5\" is not a number"},
        RefuseCase{"exponent_without_digits", "[1e]", "\"1e\" is not a number"},
        RefuseCase{"hex_number", "[0x10]", "is not a number"}, RefuseCase{"infinity", "[inf]", "is not a number"},
        RefuseCase{"sign_inside", "[1-2]", "is not a number"},
        RefuseCase{"empty_name", "{\"\":1}", "a member name is empty"},
        RefuseCase{"unclosed_string", "{\"a\":\"text}", "a string is not closed"},
        RefuseCase{"trailing_comma_in_object", "{\"a\":1,}", "expected a member name"},
        RefuseCase{"array_closed_by_brace", "[[1}]", "a '}' closes an array"},
        RefuseCase{"object_closed_by_bracket", "{\"a\":1]", "expected ',' or '}' after the member \"a\""},
        RefuseCase{"missing_colon", "{\"a\" 1}", "expected ':' after the member name \"a\""},
        RefuseCase{"missing_value", "{\"a\":}", "the member \"a\" has no value"},
        RefuseCase{"missing_comma_after_number", "{\"a\":1 \"b\":2}", "is not a number"},
        RefuseCase{"missing_comma_after_string_element", "[\"a\" \"b\"]", "expected ',' or ']'"},
        RefuseCase{"bracket_after_bare_value", "[1[2]]", "a bracket follows the value \"1\""},
        RefuseCase{"text_after_the_end", "{\"a\":1} x", "unexpected text after the end"},
        RefuseCase{"short_unicode_escape", "[\"\\u12\"]", "a \\u escape needs four hex digits"},
        RefuseCase{"double_overflow", "[1e999]", "the number 1e999 is out of range"},
        RefuseCase{"float_overflow", "[1e39]", "the number 1e39 is out of range"},
        RefuseCase{"underflow", "[1e-400]", "out of range"},
        RefuseCase{"position_is_reported", "{\n  \"a\": 1,\n  \"b\": x\n}", "line 3, column 8"}),
    [](const ::testing::TestParamInfo<RefuseCase>& info) { return std::string(info.param.label); });

TEST(JsonReader, BoundsNestingDepthInsteadOfOverflowingTheStack)
{
  const int limit = 512;
  const std::string deepest(limit, '[');
  EXPECT_EQ(json::Deserialize(deepest + std::string(limit, ']')).GetType(), json::ArrayVal);

  std::string failure;
  const std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  EXPECT_EQ(json::Deserialize(tooDeep, &failure).GetType(), json::NullVal);
  EXPECT_NE(failure.find("nests deeper than 512 levels"), std::string::npos) << failure;

  const std::string hostile(100000, '[');
  EXPECT_EQ(json::Deserialize(hostile, &failure).GetType(), json::NullVal);
  EXPECT_NE(failure.find("nests deeper"), std::string::npos) << failure;
  std::string objects;
  for (int level = 0; level < 100000; ++level) {
    objects += "{\"a\":";
  }
  EXPECT_TRUE(Moonquill::Core::ParseJson(objects).IsNil());
}

TEST(JsonReader, EveryTruncationOfADocumentIsRefused)
{
  const std::string document =
      "{\"name\":\"car \\\"one\\\"\",\"mass\":1.5e3,\"wheels\":[{\"r\":0.4},{\"r\":0.4}],\"on\":true,\"x\":null}";
  ASSERT_EQ(json::Deserialize(document).GetType(), json::ObjectVal);
  for (std::size_t length = 0; length < document.size(); ++length) {
    EXPECT_EQ(json::Deserialize(document.substr(0, length)).GetType(), json::NullVal) << length;
  }
}

TEST(JsonReader, SurvivesRandomBytesAndMutatedDocuments)
{
  std::mt19937 generator(20261216u);
  const std::string alphabet = "{}[]\":,\\ truefalsn0123456789.eE+-u\x01\xff";
  const std::string document = "{\"a\":[1,2.5,{\"b\":\"c\\u0041\"}],\"d\":true}";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    if (round % 2 == 0) {
      const std::size_t length = generator() % 64;
      for (std::size_t index = 0; index < length; ++index) {
        text += round % 4 == 0 ? static_cast<char>(generator() & 0xFF) : alphabet[generator() % alphabet.size()];
      }
    } else {
      text = document;
      for (int edit = 0; edit < 3; ++edit) {
        text[generator() % text.size()] = alphabet[generator() % alphabet.size()];
      }
    }
    std::string failure;
    const json::Value value = json::Deserialize(text, &failure);
    // Whatever was read must write and read back to itself.
    if (value.GetType() != json::NullVal) {
      EXPECT_EQ(json::Deserialize(json::Serialize(value)), value) << text;
    } else {
      EXPECT_FALSE(failure.empty()) << text;
    }
    Moonquill::Core::ParseJson(text);
  }
}

TEST(JsonWriter, WrittenTextReadsBackToTheSameValue)
{
  json::Object object;
  std::string everyControlCharacter;
  for (int character = 0; character < 0x20; ++character) {
    everyControlCharacter += static_cast<char>(character);
  }
  object["controls"] = json::Value(everyControlCharacter);
  object["quotes \" and \\ backslashes \\"] = json::Value("ends with a backslash \\");
  object["utf8"] = json::Value("\xC3\xA9\xF0\x9F\x98\x80");
  object["spaces"] = json::Value("  padded  ");
  object["big"] = json::Value(std::int64_t(-9223372036854775807 - 1));
  object["fraction"] = json::Value(0.1);
  object["whole_double"] = json::Value(3.0);
  object["tiny"] = json::Value(1.2345678901234567e-30);
  object["flags"] = json::Value(json::Array{json::Value(true), json::Value(false)});
  object["empty"] = json::Value(json::Object());
  object["nothing"] = json::Value();
  const json::Value original{object};

  const std::string text = json::Serialize(original);
  std::string failure;
  const json::Value readBack = json::Deserialize(text, &failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(readBack, original) << text;
  EXPECT_EQ(readBack["whole_double"].GetType(), json::DoubleVal);
  EXPECT_EQ(readBack["fraction"].ToDouble(), 0.1);
}

TEST(JsonValue, AccessorsThrowTheirMessageOnTheWrongType)
{
  const json::Value number(1);
  try {
    number.ToString();
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "json mValueType==StringVal required");
  }
  EXPECT_THROW(json::Value("x").ToInt(), std::runtime_error);
  EXPECT_THROW(number.ToBool(), std::runtime_error);
  EXPECT_THROW(number.HasKey("a"), std::runtime_error);
  EXPECT_THROW(number[std::size_t(0)], std::runtime_error);
  EXPECT_EQ(number.size(), 1u);
}

TEST(JsonValue, NumbersKeepAllThreeFieldsInStepAndCompareByValue)
{
  const json::Value real(-2.75);
  EXPECT_EQ(real.ToInt(), -2);
  EXPECT_EQ(real.ToFloat(), -2.75f);
  EXPECT_EQ(json::Value(3), json::Value(3.0));
  EXPECT_NE(json::Value(3), json::Value("3"));
  EXPECT_EQ(json::Value(1e300).ToInt(), INT64_MAX);

  const json::Value object = json::Deserialize("{\"a\":1,\"b\":[1,2]}");
  EXPECT_EQ(object.HasKeys({"a", "b"}), -1);
  EXPECT_EQ(object.HasKeys({"a", "c", "b"}), 1);
  const char* names[] = {"b", "z"};
  EXPECT_EQ(object.HasKeys(names, 2), 1);
  EXPECT_TRUE(object["b"].ToArrayRef().HasValue(2));
  EXPECT_FALSE(object["b"].ToArrayRef().HasValue(3));
  EXPECT_THROW(object["missing"], std::out_of_range);
}

}  // namespace

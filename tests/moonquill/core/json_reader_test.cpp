// The JSON reader and writer: what the reader accepts (strict JSON plus the
// leniencies data files written by hand rely on), what it refuses and why,
// that hostile text cannot crash it, and that written text reads back.

#include "moonquill/core/json_file.h"
#include "moonquill/core/json_value.h"
#include "support/allocation_meter.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Moonquill::Core::DynamicStructure;

// Renders a DynamicStructure through its stream operator, so that two structures can be compared
// by their printed text.
std::string Print(const DynamicStructure& value)
{
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

// One accepted input: label becomes the generated test's name, text is handed to the reader, and
// written is the exact compact text Serialize must produce from what was read.
struct ReadCase
{
  const char* label;
  std::string text;
  std::string written;  // Serialize of what was read
};

// Runs both tests below once for each entry of kAcceptedDocuments.
class JsonReaderAccepts : public ::testing::TestWithParam<ReadCase>
{
};

// An accepted document leaves failure empty, and its value writes out in the compact form. For
// example, "[1, null, 2]" must become "[1,2]".
TEST_P(JsonReaderAccepts, ReadsTheValueAndWritesItCompactly)
{
  std::string failure;
  const json::Value value = json::Deserialize(GetParam().text, &failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(json::Serialize(value), GetParam().written);
}

// ParseJson must agree with Deserialize followed by ConvertJsonValue, both in the top-level type
// and in the printed content.
TEST_P(JsonReaderAccepts, ParseJsonGivesWhatConvertingTheJsonValueGives)
{
  const DynamicStructure direct = Moonquill::Core::ParseJson(GetParam().text);
  const DynamicStructure converted = Moonquill::Core::ConvertJsonValue(json::Deserialize(GetParam().text));
  EXPECT_EQ(direct.GetValueType(), converted.GetValueType());
  EXPECT_EQ(Print(direct), Print(converted));
}

// Documents the reader accepts; also the seeds of the mutation runs below.
const std::vector<ReadCase> kAcceptedDocuments = {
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
    ReadCase{"utf8_passes_through", "{\"\xC3\xA9\":\"\xE2\x82\xAC\"}", "{\"\xC3\xA9\":\"\xE2\x82\xAC\"}"}};

// The label becomes the test name, so every label must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, JsonReaderAccepts, ::testing::ValuesIn(kAcceptedDocuments),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

// One refused input: reason only needs to appear somewhere inside the failure text, not to match
// all of it.
struct RefuseCase
{
  const char* label;
  std::string text;
  std::string reason;  // part of the failure text
};

class JsonReaderRefuses : public ::testing::TestWithParam<RefuseCase>
{
};

// A refusal gives a null value and a failure that contains the reason and starts with a position.
// ParseJson gives nil for the same text.
TEST_P(JsonReaderRefuses, GivesNullAndSaysWhy)
{
  std::string failure;
  const json::Value value = json::Deserialize(GetParam().text, &failure);
  EXPECT_EQ(value.GetType(), json::NullVal);
  EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
  // rfind with a start of 0 can only match at position 0, so this is a starts-with test for "line
  // ".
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
        RefuseCase{"position_is_reported", "{\n  \"a\": 1,\n  \"b\": x\n}", "line 3, column 8"},
        RefuseCase{"unprintable_bare_value", "[\x01\x7F\xFE]", "\"\\x01\\x7F\\xFE\" is not a number"},
        RefuseCase{"unprintable_member_name", "{\"a\\u0001\\n\" 1}", "after the member name \"a\\x01\\x0A\""},
        RefuseCase{"long_bare_value", "[" + std::string(100, 'x') + "]",
                   "\"" + std::string(40, 'x') + "...\" is not a number"}),
    [](const ::testing::TestParamInfo<RefuseCase>& info) { return std::string(info.param.label); });

// What the full conversion makes of a number's text: an integer when it has
// no fraction or exponent and fits 64 bits, else the nearest double.
json::Value ConvertedByTheStandardLibrary(const std::string& text)
{
  // std::from_chars does not accept a leading '+', so it is skipped here. For example, "+5"
  // converts as "5".
  const char* digits = text[0] == '+' ? text.data() + 1 : text.data();
  const char* const end = text.data() + text.size();
  // Only text without '.', 'e' or 'E' is tried as an integer. So "1e3" becomes a double even
  // though its value is whole.
  if (text.find_first_of(".eE") == std::string::npos) {
    std::int64_t integer = 0;
    // from_chars reports an error when the value does not fit 64 bits. "99999999999999999999"
    // therefore falls through to the double 1e20.
    if (std::from_chars(digits, end, integer).ec == std::errc()) {
      return json::Value(integer);
    }
  }
  double real = 0.0;
  std::from_chars(digits, end, real);
  return json::Value(real);
}

// The number is wrapped in brackets because a bare number at the top level is refused.
void ExpectReadAsTheStandardLibraryConverts(const std::string& number)
{
  std::string failure;
  const json::Value read = json::Deserialize("[" + number + "]", &failure);
  ASSERT_EQ(failure, "") << number;
  const json::Value& value = read.ToArrayRef().at(0);
  const json::Value expected = ConvertedByTheStandardLibrary(number);
  // The types are compared first, so reading "1.0" as an integer, or "7" as a double, fails here
  // before any value is compared.
  ASSERT_EQ(value.GetType(), expected.GetType()) << number;
  if (expected.GetType() == json::IntVal) {
    EXPECT_EQ(value.ToInt(), expected.ToInt()) << number;
  } else {
    // Bit for bit, so that -0.0 and the last bit of the rounding count.
    const double got = value.ToDouble();
    const double wanted = expected.ToDouble();
    EXPECT_EQ(std::memcmp(&got, &wanted, sizeof(double)), 0) << number << ": " << got << " != " << wanted;
  }
}

// Plain numbers take a short road through the reader; it must give what the
// full conversion gives, at the edges of that road and on either side.
TEST(JsonReader, ReadsEveryNumberAsTheFullConversionDoes)
{
  // "-0" has no point, so the expected result is the integer 0, while "-0.0" must come out as a
  // negative-zero double. "1.e5" and "2." show that a point with no digits after it is accepted,
  // unlike the refused ".5".
  const char* const edges[] = {"0", "-0", "0.0", "-0.0", "007", "-007.50", "1e0", "1E+2", "1e-2", "5e22", "5e23",
                               "1e-22", "1e-23", "9007199254740992.0", "9007199254740993.0", "900719925474099.3",
                               "123456789012345678", "-123456789012345678", "1234567890123456789",
                               "9223372036854775807", "-9223372036854775808", "0.1", "0.30000000000000004",
                               "3.4028234663852886e38", "1.5e-45", "123.456e-5", "1.e5", "2.", "-1.25E-1", "1e022",
                               "1e0000000001", "0.000000000000000000001"};
  for (const char* number : edges) {
    ExpectReadAsTheStandardLibraryConverts(number);
  }

  // A fixed seed makes the 20000 generated numbers the same on every run.
  std::mt19937 generator(24);
  std::uniform_int_distribution<int> digitCount(1, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-30, 15);  // stays within float range
  // Each draw of shape is 0 to 7. A sign is added one time in eight, a fraction five times in
  // eight, and an exponent three times in eight.
  std::uniform_int_distribution<int> shape(0, 7);
  // Stopping at the first failure keeps the output to one reported number instead of thousands.
  for (int round = 0; round < 20000 && !::testing::Test::HasFailure(); ++round) {
    std::string number = shape(generator) == 0 ? "-" : "";
    // Up to 20 whole digits can exceed 64 bits, so both the integer path and the double fallback
    // are reached. Leading zeros also occur.
    const int whole = digitCount(generator);
    for (int index = 0; index < whole; ++index) {
      number += static_cast<char>('0' + digit(generator));
    }
    if (shape(generator) < 5) {
      number += '.';
      const int fraction = digitCount(generator);
      for (int index = 0; index < fraction; ++index) {
        number += static_cast<char>('0' + digit(generator));
      }
    }
    if (shape(generator) < 3) {
      number += "e" + std::to_string(exponent(generator));
    }
    ExpectReadAsTheStandardLibraryConverts(number);
  }
}

// Strings are searched for their end several bytes at a time: an escape or
// the closing quote at any offset, also beside bytes that differ from '"' or
// '\\' only in their top bit, must be found where it is.
TEST(JsonReader, FindsTheEndAndTheEscapesOfAStringAtEveryOffset)
{
  // The 7 filler bytes repeat cyclically to give plain strings of lengths 0 through 19.
  const std::string filler = "ab\xA2\xDC\xC3\xA9z";
  for (std::size_t length = 0; length < 20; ++length) {
    std::string plain;
    for (std::size_t index = 0; index < length; ++index) {
      plain += filler[index % filler.size()];
    }
    const DynamicStructure read = Moonquill::Core::ParseJson("[\"" + plain + "\"]");
    EXPECT_EQ(read[0].AsString(false), plain) << length;
    for (std::size_t offset = 0; offset <= length; ++offset) {
      // An escaped quote is inserted at each offset from the start to the end. It is used both as
      // the member name and as the value, and both must read back as the plain text with a real
      // quote at that offset.
      const std::string text = plain.substr(0, offset) + "\\\"" + plain.substr(offset);
      const std::string expected = plain.substr(0, offset) + "\"" + plain.substr(offset);
      const DynamicStructure escaped = Moonquill::Core::ParseJson("{\"" + text + "\":\"" + text + "\"}");
      ASSERT_EQ(escaped.Size(), 1u) << length << " " << offset;
      EXPECT_EQ(escaped.BeginStructure()->first, expected) << length << " " << offset;
      EXPECT_EQ(escaped.BeginStructure()->second.AsString(false), expected) << length << " " << offset;
    }
  }
}

TEST(JsonReader, BoundsNestingDepthInsteadOfOverflowingTheStack)
{
  // Exactly 512 nested arrays are read; 513 are refused.
  const int limit = 512;
  const std::string deepest(limit, '[');
  EXPECT_EQ(json::Deserialize(deepest + std::string(limit, ']')).GetType(), json::ArrayVal);

  std::string failure;
  const std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  EXPECT_EQ(json::Deserialize(tooDeep, &failure).GetType(), json::NullVal);
  EXPECT_NE(failure.find("nests deeper than 512 levels"), std::string::npos) << failure;

  // Here 100000 brackets are never closed. The reason must be the depth, not the text ending
  // inside an array, so the depth is checked before the end of the text is reached.
  const std::string hostile(100000, '[');
  EXPECT_EQ(json::Deserialize(hostile, &failure).GetType(), json::NullVal);
  EXPECT_NE(failure.find("nests deeper"), std::string::npos) << failure;
  std::string objects;
  // This is the same depth test for objects, one level per "{\"a\":", read through ParseJson.
  for (int level = 0; level < 100000; ++level) {
    objects += "{\"a\":";
  }
  EXPECT_TRUE(Moonquill::Core::ParseJson(objects).IsNil());
}

TEST(JsonReader, EveryTruncationOfADocumentIsRefused)
{
  // The document combines escaped quotes, an exponent, an array of objects, a literal and a null
  // member. Its only complete prefix is the whole text.
  const std::string document =
      "{\"name\":\"car \\\"one\\\"\",\"mass\":1.5e3,\"wheels\":[{\"r\":0.4},{\"r\":0.4}],\"on\":true,\"x\":null}";
  ASSERT_EQ(json::Deserialize(document).GetType(), json::ObjectVal);
  // Every prefix, from the empty text up to one byte short, must be refused. Length 0 is refused
  // as empty text.
  for (std::size_t length = 0; length < document.size(); ++length) {
    EXPECT_EQ(json::Deserialize(document.substr(0, length)).GetType(), json::NullVal) << length;
  }
}

//-----------------------------------------------------------------------------
// Mutation runs
//-----------------------------------------------------------------------------

// Fixed seeds; besides random bytes, inputs grown from our own documents by
// edits that keep them close to JSON, so they reach deep into the reader
// instead of failing at the first byte. Sanitizer builds run more of them.
#ifdef __SANITIZE_ADDRESS__
constexpr int kMutationRuns = 4000;
#else
// This is the number of inputs the structure-aware run reads.
constexpr int kMutationRuns = 3000;
#endif

// What reading may take from the heap at once: a fixed part for the
// reader's own state, and a share per input byte that covers the value built
// from it (every byte opening an array or object makes one).
std::size_t ReadingMemoryBound(std::size_t textSize)
{
  // For example, a 1000-byte text may peak at 1 MiB plus 256000 bytes.
  return (std::size_t(1) << 20) + 256 * textSize;
}

// An input short enough for a failure message.
std::string Shown(const std::string& text)
{
  // Longer inputs are cut to their first 200 bytes, followed by the total size.
  const std::size_t shownSize = 200;
  return text.size() <= shownSize ? text : text.substr(0, shownSize) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The lexical pieces of a document: strings with their quotes, single
// punctuation, runs of blanks, and bare runs (numbers, literals, junk).
std::vector<std::string> Tokens(const std::string& text)
{
  // For example, {"a": 1} splits into {, "a", :, a blank, 1 and }. Joining the tokens always
  // restores the text exactly.
  std::vector<std::string> tokens;
  std::size_t index = 0;
  while (index < text.size()) {
    std::size_t end = index + 1;
    const char character = text[index];
    if (character == '"') {
      while (end < text.size() && text[end] != '"') {
        // A backslash skips the byte after it, so an escaped quote does not end the string. This
        // step can pass the end of the text, which the clamp below undoes.
        end += text[end] == '\\' ? 2 : 1;
      }
      // An unclosed string becomes one token running to the end of the text.
      end = std::min(end + 1, text.size());
    } else if (std::string("{}[]:,").find(character) == std::string::npos) {
      // Blank runs and bare runs are kept apart: a bare run stops at the first blank, punctuation
      // or quote, and a blank run stops at the first non-blank.
      const bool blank = std::isspace(static_cast<unsigned char>(character)) != 0;
      while (end < text.size() && std::string("{}[]:,\"").find(text[end]) == std::string::npos &&
             (std::isspace(static_cast<unsigned char>(text[end])) != 0) == blank) {
        ++end;
      }
    }
    tokens.push_back(text.substr(index, end - index));
    index = end;
  }
  return tokens;
}

class JsonMutator
{
public:
  // The seeds are the token lists of every accepted document.
  explicit JsonMutator(std::uint32_t seed) : mGenerator(seed)
  {
    for (const ReadCase& document : kAcceptedDocuments) {
      mSeeds.push_back(Tokens(document.text));
    }
  }

  // One of the seeds with one to four edits, one in ten of them nested
  // around the reader's depth limit.
  std::string Next()
  {
    std::vector<std::string> tokens = Pick(mSeeds);
    // Each input gets 1 to 4 edits.
    const int edits = 1 + static_cast<int>(mGenerator() % 4);
    for (int edit = 0; edit < edits; ++edit) {
      Edit(tokens);
    }
    if (mGenerator() % 10 == 0) {
      Nest(tokens);
    }
    std::string text;
    for (const std::string& token : tokens) {
      text += token;
    }
    return text;
  }

private:
  template<typename T>
  const T& Pick(const std::vector<T>& from)
  {
    return from[mGenerator() % from.size()];
  }

  // Unlike an index, a position may equal the size, so an insertion can land after the last token.
  std::size_t Position(const std::vector<std::string>& tokens) { return mGenerator() % (tokens.size() + 1); }

  void Edit(std::vector<std::string>& tokens)
  {
    // An empty token list gets a "{" so that there is always a token at index `at` to replace or
    // erase.
    if (tokens.empty()) {
      tokens.push_back("{");
    }
    const std::size_t at = mGenerator() % tokens.size();
    // There are seven kinds of edit. They are, in order: insert a token taken from a random seed;
    // delete a token; splice; swap two tokens; insert a long string; replace a token with a number
    // at the limits; and, for any other draw, overwrite one byte.
    switch (mGenerator() % 7) {
    case 0: tokens.insert(tokens.begin() + Position(tokens), Pick(Pick(mSeeds))); break;
    case 1: tokens.erase(tokens.begin() + at); break;
    case 2: {
      // Another document's pieces spliced in place of some of these.
      const std::vector<std::string>& other = Pick(mSeeds);
      // count is at least 1 and at most the number of tokens left after from, so the slice stays
      // inside other. For example, with 5 tokens and from at 3, count is 1 or 2.
      const std::size_t from = mGenerator() % other.size();
      const std::size_t count = 1 + mGenerator() % (other.size() - from);
      // This removes 1 to 4 tokens starting at at, clamped to the end of the list.
      tokens.erase(tokens.begin() + at, tokens.begin() + std::min(tokens.size(), at + 1 + mGenerator() % 4));
      tokens.insert(tokens.begin() + std::min(at, tokens.size()), other.begin() + from, other.begin() + from + count);
      break;
    }
    // The second index may equal at, which leaves the list unchanged.
    case 3: std::swap(tokens[at], tokens[mGenerator() % tokens.size()]); break;
    case 4: tokens.insert(tokens.begin() + Position(tokens), LongString()); break;
    case 5: tokens[at] = Pick(NumbersAtLimits()); break;
    default: {
      std::string& token = tokens[at];
      // The new byte can be any of the 256 values, including zero and bytes with the top bit set.
      token[mGenerator() % token.size()] = static_cast<char>(mGenerator() & 0xFF);
      break;
    }
    }
  }

  // Around the reader's nesting limit of 512 levels, sometimes unclosed.
  void Nest(std::vector<std::string>& tokens)
  {
    // The depth is 500 to 523 levels, so it falls on both sides of the 512 limit.
    const int depth = 500 + static_cast<int>(mGenerator() % 24);
    const bool objects = mGenerator() % 2 == 0;
    // One input in four is left unclosed.
    const bool closed = mGenerator() % 4 != 0;
    tokens.insert(tokens.begin(), static_cast<std::size_t>(depth), objects ? "{\"n\":" : "[");
    if (closed) {
      tokens.insert(tokens.end(), static_cast<std::size_t>(depth), objects ? "}" : "]");
    }
  }

  // Up to 32 KiB, made of plain text, escapes, surrogate pairs or UTF-8.
  std::string LongString()
  {
    static const std::vector<std::string> kPieces = {"a", "\\n", "\\\"", "\\u00e9", "\\ud83d\\ude00", "\\ud800",
                                                     "\xE2\x82\xAC", "\\"};
    const std::string& piece = Pick(kPieces);
    // The target size is 1024 to 32768 bytes. With the one-byte "\\" piece the loop stops at
    // exactly that size, which leaves an odd number of backslashes, for example 1023. The added
    // quote is then escaped and the string stays open.
    const std::size_t size = std::size_t(1) << (10 + mGenerator() % 6);
    std::string text = "\"";
    while (text.size() < size) {
      text += piece;
    }
    // One string in eight is returned without its closing quote.
    return mGenerator() % 8 == 0 ? text : text + "\"";
  }

  static const std::vector<std::string>& NumbersAtLimits()
  {
    // Besides values at the 64-bit integer, double and float limits, the list holds texts with
    // hundreds or thousands of digits and exponents that no type can hold.
    static const std::vector<std::string> kNumbers = {
        "9223372036854775807", "-9223372036854775808", "9223372036854775808", "-9223372036854775809",
        "18446744073709551616", "1.7976931348623157e308", "1.8e308", "-1.8e308", "4.9e-324", "2.4e-324",
        "3.4028235e38", "3.4028236e38", "1.17549435e-38", "1.4e-45", "7e-46", "0e999999999999",
        "1e-99999999999999999999", "1e2147483648", "-0", "-0.0", std::string(400, '9'),
        "0." + std::string(400, '0') + "1", "1" + std::string(4000, '0') + "e-4000"};
    return kNumbers;
  }

  std::mt19937 mGenerator;
  std::vector<std::vector<std::string>> mSeeds;
};

// What any input must give, whichever way it is read: no crash (the
// sanitizers watch), memory within the bound and all of it given back, a
// value that writes and reads back to itself or a reason, and the same
// content from the text, through ConvertJsonValue and, with alsoFromAFile,
// from a file.
void ExpectReadSafely(const std::string& text, bool alsoFromAFile)
{
  {
    // The inner scope destroys the value before HeldBytes is read, so any byte still held counts
    // as a leak.
    TestSupport::AllocationMeter meter;
    { const DynamicStructure value = Moonquill::Core::ParseJson(text); }
    EXPECT_LE(meter.PeakBytes(), ReadingMemoryBound(text.size())) << Shown(text);
    EXPECT_EQ(meter.HeldBytes(), 0) << Shown(text);
  }
  {
    TestSupport::AllocationMeter meter;
    {
      std::string failure;
      const json::Value value = json::Deserialize(text, &failure);
    }
    EXPECT_LE(meter.PeakBytes(), ReadingMemoryBound(text.size())) << Shown(text);
    EXPECT_EQ(meter.HeldBytes(), 0) << Shown(text);
  }

  // This third read is outside any meter; it is used to check the round trip and to compare the
  // conversions.
  std::string failure;
  const json::Value value = json::Deserialize(text, &failure);
  if (value.GetType() != json::NullVal) {
    // An accepted value must write out and read back equal to itself.
    EXPECT_EQ(json::Deserialize(json::Serialize(value)), value) << Shown(text);
  } else {
    // The reader never returns null on success, because the top level must be an object or an
    // array. A null value must therefore come with a reason.
    EXPECT_FALSE(failure.empty()) << Shown(text);
  }
  const std::string direct = Print(Moonquill::Core::ParseJson(text));
  // The two conversions are compared for every input, accepted or refused.
  EXPECT_EQ(direct, Print(Moonquill::Core::ConvertJsonValue(value))) << Shown(text);

  // A file's carriage returns before line feeds and zero bytes are its own
  // matter; any other text reads from a file as from memory.
  if (alsoFromAFile && text.find('\r') == std::string::npos && text.find('\0') == std::string::npos) {
    // A new file each time: rewriting one in place makes some file systems
    // flush it to disk first.
    std::remove("mutated.json");
    TestSupport::WriteFile("mutated.json", text);
    DynamicStructure fromFile;
    // The file reader must succeed exactly when Deserialize accepted the text, and what it reads
    // must print like ParseJson's result.
    const bool read = Moonquill::Core::ParseJsonFile("mutated.json", &fromFile, &failure);
    EXPECT_EQ(read, value.GetType() != json::NullVal) << Shown(text);
    EXPECT_EQ(Print(fromFile), direct) << Shown(text);
  }
}

// Each run reads files in a folder of its own. Statics the reader makes on
// first use are made before any meter looks.
class JsonMutationRuns : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Moonquill::Core::ParseJson("{\"warm\":[1.5, \"up\"]}");
    json::Deserialize("{\"warm\":[1.5, \"up\"]}");
  }

  TestSupport::TemporaryDirectory mDirectory;
};

TEST_F(JsonMutationRuns, SurviveRandomBytesAndMutatedDocuments)
{
  std::mt19937 generator(20261216u);
  // The alphabet holds JSON punctuation, the letters of the literals, number characters and 'u'
  // for escapes, plus one low byte and one high byte.
  const std::string alphabet = "{}[]\":,\\ truefalsn0123456789.eE+-u\x01\xff";
  const std::string document = "{\"a\":[1,2.5,{\"b\":\"c\\u0041\"}],\"d\":true}";
  for (int round = 0; round < 20000 && !::testing::Test::HasFailure(); ++round) {
    std::string text;
    // Even rounds build up to 63 bytes, either fully random (rounds divisible by 4) or drawn from
    // the alphabet. Odd rounds change three bytes of the document.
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
    // Only rounds divisible by 8 also read through a file, and those are always fully random
    // bytes.
    ExpectReadSafely(text, round % 8 == 0);
  }
}

TEST_F(JsonMutationRuns, SurviveStructureAwareMutationsOfOurDocuments)
{
  JsonMutator mutator(20260314u);
  for (int run = 0; run < kMutationRuns && !::testing::Test::HasFailure(); ++run) {
    ExpectReadSafely(mutator.Next(), true);
  }
}

TEST(JsonWriter, WrittenTextReadsBackToTheSameValue)
{
  json::Object object;
  std::string everyControlCharacter;
  // Every byte from 0 through 0x1F, including the zero byte, must be escaped by the writer to read
  // back unchanged.
  for (int character = 0; character < 0x20; ++character) {
    everyControlCharacter += static_cast<char>(character);
  }
  object["controls"] = json::Value(everyControlCharacter);
  object["quotes \" and \\ backslashes \\"] = json::Value("ends with a backslash \\");
  object["utf8"] = json::Value("\xC3\xA9\xF0\x9F\x98\x80");
  object["spaces"] = json::Value("  padded  ");
  // The smallest 64-bit value is written as a subtraction because the literal 9223372036854775808
  // does not fit a signed 64-bit integer.
  object["big"] = json::Value(std::int64_t(-9223372036854775807 - 1));
  object["fraction"] = json::Value(0.1);
  object["whole_double"] = json::Value(3.0);
  object["tiny"] = json::Value(1.2345678901234567e-30);
  object["flags"] = json::Value(json::Array{json::Value(true), json::Value(false)});
  object["empty"] = json::Value(json::Object());
  // A null member stays in an object, as in null_member_kept.
  object["nothing"] = json::Value();
  const json::Value original{object};

  const std::string text = json::Serialize(original);
  std::string failure;
  const json::Value readBack = json::Deserialize(text, &failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(readBack, original) << text;
  // 3.0 must stay a double after the round trip, so the writer has to mark it, as in "1000.0"
  // above.
  EXPECT_EQ(readBack["whole_double"].GetType(), json::DoubleVal);
  // Exact equality for 0.1 requires the writer to print enough digits to restore the same double.
  EXPECT_EQ(readBack["fraction"].ToDouble(), 0.1);
}

TEST(JsonValue, AccessorsThrowTheirMessageOnTheWrongType)
{
  // Reading a number as a string throws std::runtime_error with exactly this message.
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
  // A value that is neither an array nor an object reports a size of 1.
  EXPECT_EQ(number.size(), 1u);
}

TEST(JsonValue, NumbersKeepAllThreeFieldsInStepAndCompareByValue)
{
  const json::Value real(-2.75);
  // ToInt on a double truncates toward zero, so -2.75 gives -2.
  EXPECT_EQ(real.ToInt(), -2);
  EXPECT_EQ(real.ToFloat(), -2.75f);
  // An integer and a double compare equal by value, but a number never equals a string.
  EXPECT_EQ(json::Value(3), json::Value(3.0));
  EXPECT_NE(json::Value(3), json::Value("3"));
  // A double beyond the 64-bit range saturates to INT64_MAX.
  EXPECT_EQ(json::Value(1e300).ToInt(), INT64_MAX);

  const json::Value object = json::Deserialize("{\"a\":1,\"b\":[1,2]}");
  // HasKeys gives -1 when every name is present, or the index of the first missing one. With
  // {"a","c","b"} it gives 1. The pointer-and-count form behaves the same way: {"b","z"} gives 1.
  EXPECT_EQ(object.HasKeys({"a", "b"}), -1);
  EXPECT_EQ(object.HasKeys({"a", "c", "b"}), 1);
  const char* names[] = {"b", "z"};
  EXPECT_EQ(object.HasKeys(names, 2), 1);
  EXPECT_TRUE(object["b"].ToArrayRef().HasValue(2));
  EXPECT_FALSE(object["b"].ToArrayRef().HasValue(3));
  // Looking up a missing name on a const object throws std::out_of_range.
  EXPECT_THROW(object["missing"], std::out_of_range);
}

}  // namespace

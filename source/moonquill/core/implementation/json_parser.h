#ifndef MOONQUILL_CORE_IMPLEMENTATION_JSON_PARSER_H
#define MOONQUILL_CORE_IMPLEMENTATION_JSON_PARSER_H

// The one JSON reader of the framework, a single pass over the text that
// builds values through a Builder, so that the same rules produce both a
// json::Value and a DynamicStructure.
//
// What the reader accepts beyond strict JSON, because data files written by
// hand rely on it: true, false and null in any letter case; whitespace
// inside a bare value is dropped ("1 2" is 12, "t rue" is true); a leading
// "+" and leading zeros on numbers; repeated commas, a trailing comma in an
// array, and a missing comma after a string, object or array member; any
// character after a backslash other than the JSON escapes is dropped along
// with the backslash; control characters inside strings. Arrays never hold
// nulls: a null element is left out. Only object and array texts are read:
// a bare value at the top level is refused.
//
// Builder supplies (static or not; the parser holds one, made from the
// arguments after the text):
//   using ValueType;
//   ValueType Null(), Boolean(bool), Integer(std::int64_t), Real(double),
//             String(std::string_view), Object();
//   ValueType Array(std::vector<ValueType>& elements);  // moves the elements out
//   bool IsNull(const ValueType&);
//   void SetMember(ValueType& object, std::string_view name, ValueType&& value);  // last one wins
// The views point into the text or into the parser's buffers: a builder
// copies what it keeps.

// [SECTION] Character classes
// [SECTION] Document and failures
// [SECTION] Objects and arrays
// [SECTION] Strings
// [SECTION] Numbers, true, false and null

#include "moonquill/core/implementation/numeric_narrowing.h"
#include "moonquill/core/quoted_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mqImplementation {

// Deep enough for any data file, shallow enough for the recursion of the
// reader, the copy and the destructor to stay far from the stack's end.
constexpr int kMaximumJsonNestingDepth = 512;

//--------------------------------------------------------------------------
// [SECTION] Character classes
//--------------------------------------------------------------------------

namespace JsonCharacters {

inline bool IsWhitespace(char character)
{
  return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
         character == '\r';
}

// The characters that end a bare value (or may not appear in one).
inline bool IsStructural(char character)
{
  return character == ',' || character == ']' || character == '}' || character == '[' || character == '{';
}

inline bool EqualsIgnoringCase(const char* begin, const char* end, const char* lowerCaseWord)
{
  for (const char* position = begin; position != end; ++position, ++lowerCaseWord) {
    const char lower = (*position >= 'A' && *position <= 'Z') ? static_cast<char>(*position - 'A' + 'a') : *position;
    if (*lowerCaseWord == '\0' || lower != *lowerCaseWord) {
      return false;
    }
  }
  return *lowerCaseWord == '\0';
}

// The first '"' or '\\' from position on, or end. Strings run long between
// them, so eight bytes are tested at once: a byte equal to the one sought
// leaves a zero byte in the word xor that byte's pattern.
inline const char* FindQuoteOrBackslash(const char* position, const char* end)
{
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (end - position >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, position, sizeof(word));
    const std::uint64_t quotes = word ^ (kOnes * '"');
    const std::uint64_t backslashes = word ^ (kOnes * '\\');
    if ((((quotes - kOnes) & ~quotes) | ((backslashes - kOnes) & ~backslashes)) & kHighBits) {
      break;
    }
    position += 8;
  }
  while (position != end && *position != '"' && *position != '\\') {
    ++position;
  }
  return position;
}

inline int HexDigitValue(char character)
{
  if (character >= '0' && character <= '9') {
    return character - '0';
  }
  if (character >= 'a' && character <= 'f') {
    return character - 'a' + 10;
  }
  if (character >= 'A' && character <= 'F') {
    return character - 'A' + 10;
  }
  return -1;
}

inline void AppendUtf8(std::string& output, std::uint32_t codePoint)
{
  if (codePoint < 0x80) {
    output += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    output += static_cast<char>(0xC0 | (codePoint >> 6));
    output += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    output += static_cast<char>(0xE0 | (codePoint >> 12));
    output += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    output += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    output += static_cast<char>(0xF0 | (codePoint >> 18));
    output += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    output += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    output += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace JsonCharacters

// Puts value under name among a builder's members (a map by name), for
// SetMember. Files usually list members in name order: the hint at the end
// then places each one without a search. A repeated name takes the later
// value.
template<typename Members, typename Value>
void PlaceMember(Members& members, std::string_view name, Value&& value)
{
  const std::size_t sizeBefore = members.size();
  const auto member = members.try_emplace(members.end(), std::string(name), std::move(value));
  if (members.size() == sizeBefore) {
    member->second = std::move(value);
  }
}

//--------------------------------------------------------------------------
// [SECTION] Document and failures
//--------------------------------------------------------------------------

template<typename Builder>
class JsonParser
{
public:
  using Value = typename Builder::ValueType;

  template<typename... BuilderArguments>
  JsonParser(const char* begin, const char* end, BuilderArguments&&... builderArguments)
    : mBegin(begin), mCursor(begin), mEnd(end), mBuilder(std::forward<BuilderArguments>(builderArguments)...)
  {
  }

  // Reads the whole text into result; false when the text is not a JSON
  // object or array, with the reason in Failure().
  bool Parse(Value* result)
  {
    SkipWhitespace();
    if (mCursor == mEnd) {
      return Fail("the text is empty");
    }
    if (*mCursor != '{' && *mCursor != '[') {
      return Fail("expected an object or an array at the top level");
    }
    Value value;
    if (!ParseContainer(value)) {
      return false;
    }
    SkipWhitespace();
    if (mCursor != mEnd) {
      return Fail("unexpected text after the end of the top-level value");
    }
    *result = std::move(value);
    return true;
  }

  // "line L, column C: what went wrong".
  const std::string& Failure() const { return mFailure; }

private:
  enum class ValueKind { kContainer, kString, kBare };

  bool Fail(const std::string& what)
  {
    int line = 1;
    const char* lineStart = mBegin;
    for (const char* position = mBegin; position < mCursor; ++position) {
      if (*position == '\n') {
        ++line;
        lineStart = position + 1;
      }
    }
    const long column = static_cast<long>(mCursor - lineStart) + 1;
    mFailure = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return false;
  }

  void SkipWhitespace()
  {
    while (mCursor != mEnd && JsonCharacters::IsWhitespace(*mCursor)) {
      ++mCursor;
    }
  }

  //------------------------------------------------------------------------
  // [SECTION] Objects and arrays
  //------------------------------------------------------------------------

  bool ParseContainer(Value& output)
  {
    if (++mDepth > kMaximumJsonNestingDepth) {
      return Fail("the text nests deeper than " + std::to_string(kMaximumJsonNestingDepth) + " levels");
    }
    const bool parsed = *mCursor == '{' ? ParseObject(output) : ParseArray(output);
    --mDepth;
    return parsed;
  }

  bool ParseValue(Value& output, ValueKind* kind)
  {
    if (*mCursor == '{' || *mCursor == '[') {
      *kind = ValueKind::kContainer;
      return ParseContainer(output);
    }
    if (*mCursor == '"') {
      *kind = ValueKind::kString;
      std::string_view text;
      if (!ParseString(mStringBuffer, &text)) {
        return false;
      }
      output = mBuilder.String(text);
      return true;
    }
    *kind = ValueKind::kBare;
    return ParseBareValue(output);
  }

  bool ParseObject(Value& output)
  {
    ++mCursor;
    Value object = mBuilder.Object();
    SkipWhitespace();
    if (mCursor != mEnd && *mCursor == '}') {
      ++mCursor;
      output = std::move(object);
      return true;
    }
    // A name without escapes is read in place; one with escapes is decoded
    // here, where it stays for the reports about its member.
    std::string decodedName;
    std::string_view name;
    for (;;) {
      SkipWhitespace();
      if (mCursor == mEnd) {
        return Fail("the text ends inside an object");
      }
      if (*mCursor != '"') {
        return Fail("expected a member name in double quotes");
      }
      if (!ParseString(decodedName, &name)) {
        return false;
      }
      if (name.empty()) {
        return Fail("a member name is empty");
      }
      SkipWhitespace();
      if (mCursor == mEnd || *mCursor != ':') {
        return Fail("expected ':' after the member name \"" + Quote(name) + "\"");
      }
      ++mCursor;
      SkipWhitespace();
      if (mCursor == mEnd || *mCursor == ',' || *mCursor == '}' || *mCursor == ']') {
        return Fail("the member \"" + Quote(name) + "\" has no value");
      }
      Value value;
      ValueKind kind;
      if (!ParseValue(value, &kind)) {
        return false;
      }
      mBuilder.SetMember(object, name, std::move(value));

      SkipWhitespace();
      if (mCursor == mEnd) {
        return Fail("the text ends inside an object");
      }
      if (*mCursor == ',') {
        while (mCursor != mEnd && (*mCursor == ',' || JsonCharacters::IsWhitespace(*mCursor))) {
          ++mCursor;
        }
        continue;
      }
      if (*mCursor == '}') {
        ++mCursor;
        output = std::move(object);
        return true;
      }
      if (*mCursor == '"' && kind != ValueKind::kBare) {
        continue;
      }
      return Fail("expected ',' or '}' after the member \"" + Quote(name) + "\"");
    }
  }

  bool ParseArray(Value& output)
  {
    ++mCursor;
    // Elements gather in a buffer kept per nesting level and reused, so that
    // each array is allocated once at its final size. A deque, because
    // deeper levels are added while this one is in use.
    while (mElementBuffers.size() <= static_cast<std::size_t>(mDepth)) {
      mElementBuffers.emplace_back();
    }
    std::vector<Value>& elements = mElementBuffers[static_cast<std::size_t>(mDepth)];
    elements.clear();
    for (;;) {
      SkipWhitespace();
      if (mCursor == mEnd) {
        return Fail("the text ends inside an array");
      }
      if (*mCursor == ']') {
        ++mCursor;
        output = mBuilder.Array(elements);
        return true;
      }
      if (*mCursor == ',') {
        ++mCursor;
        continue;
      }
      if (*mCursor == '}') {
        return Fail("a '}' closes an array");
      }
      Value value;
      ValueKind kind;
      if (!ParseValue(value, &kind)) {
        return false;
      }
      if (!mBuilder.IsNull(value)) {
        elements.push_back(std::move(value));
      }

      SkipWhitespace();
      if (mCursor == mEnd) {
        return Fail("the text ends inside an array");
      }
      if (*mCursor == ',') {
        ++mCursor;
      } else if (*mCursor == '}') {
        return Fail("a '}' closes an array");
      } else if (*mCursor != ']' && kind != ValueKind::kContainer) {
        return Fail("expected ',' or ']' after an array element");
      }
    }
  }

  //------------------------------------------------------------------------
  // [SECTION] Strings
  //------------------------------------------------------------------------

  // mCursor is at the opening quote; leaves it after the closing one. text
  // is the string's content: in place when it holds no escape (most do),
  // else decoded into output.
  bool ParseString(std::string& output, std::string_view* text)
  {
    const char* const start = mCursor;
    ++mCursor;
    const char* const run = JsonCharacters::FindQuoteOrBackslash(mCursor, mEnd);
    if (run != mEnd && *run == '"') {
      *text = std::string_view(mCursor, static_cast<std::size_t>(run - mCursor));
      mCursor = run + 1;
      return true;
    }
    output.clear();
    if (!DecodeString(start, output)) {
      return false;
    }
    *text = output;
    return true;
  }

  // mCursor is inside the string that opens at start.
  bool DecodeString(const char* start, std::string& output)
  {
    for (;;) {
      const char* const run = JsonCharacters::FindQuoteOrBackslash(mCursor, mEnd);
      output.append(mCursor, run);
      mCursor = run;
      if (run == mEnd || run + 1 == mEnd) {
        mCursor = start;
        return Fail("a string is not closed");
      }
      if (*run == '"') {
        ++mCursor;
        return true;
      }
      mCursor = run + 2;
      switch (run[1]) {
      case '"': output += '"'; break;
      case '/': output += '/'; break;
      case '\\': output += '\\'; break;
      case 'b': output += '\b'; break;
      case 'f': output += '\f'; break;
      case 'n': output += '\n'; break;
      case 'r': output += '\r'; break;
      case 't': output += '\t'; break;
      case 'u':
        if (!ParseUnicodeEscape(output)) {
          return false;
        }
        break;
      default: break;  // an unknown escape drops both characters
      }
    }
  }

  bool ReadHexQuad(const char* position, std::uint32_t* value) const
  {
    if (mEnd - position < 4) {
      return false;
    }
    *value = 0;
    for (int index = 0; index < 4; ++index) {
      const int digit = JsonCharacters::HexDigitValue(position[index]);
      if (digit < 0) {
        return false;
      }
      *value = (*value << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // mCursor is after "\u". Pairs of surrogates join into one code point; a
  // lone surrogate becomes the replacement character.
  bool ParseUnicodeEscape(std::string& output)
  {
    constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
    std::uint32_t code = 0;
    if (!ReadHexQuad(mCursor, &code)) {
      mCursor -= 2;
      return Fail("a \\u escape needs four hex digits");
    }
    mCursor += 4;
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (mEnd - mCursor >= 6 && mCursor[0] == '\\' && mCursor[1] == 'u' && ReadHexQuad(mCursor + 2, &low) &&
          low >= 0xDC00 && low <= 0xDFFF) {
        mCursor += 6;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      } else {
        code = kReplacementCharacter;
      }
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      code = kReplacementCharacter;
    }
    JsonCharacters::AppendUtf8(output, code);
    return true;
  }

  //------------------------------------------------------------------------
  // [SECTION] Numbers, true, false and null
  //------------------------------------------------------------------------

  // A number, true, false or null: everything up to the next ",", "]", "}"
  // or the end, with whitespace dropped.
  bool ParseBareValue(Value& output)
  {
    if (ReadPlainNumber(output)) {
      return true;
    }
    const char* const start = mCursor;
    mValueStart = start;
    const char* position = mCursor;
    while (position != mEnd && !JsonCharacters::IsStructural(*position) && !JsonCharacters::IsWhitespace(*position)) {
      ++position;
    }
    const char* const runEnd = position;
    while (position != mEnd && JsonCharacters::IsWhitespace(*position)) {
      ++position;
    }
    if (position == mEnd || JsonCharacters::IsStructural(*position)) {
      mCursor = position;
      return FinishBareValue(start, runEnd, output);
    }
    // Whitespace inside the value: gather the pieces without it.
    std::string token(start, runEnd);
    while (position != mEnd && !JsonCharacters::IsStructural(*position)) {
      if (!JsonCharacters::IsWhitespace(*position)) {
        token += *position;
      }
      ++position;
    }
    mCursor = position;
    return FinishBareValue(token.data(), token.data() + token.size(), output);
  }

  // Most numbers in data files are plain: an optional minus, at most
  // kMaximumPlainDigits digits with an optional fraction and exponent, then
  // the end of the value. Such a number is read in one pass and gives exactly
  // what the general path below gives (an integer, or the correctly rounded
  // double); anything else returns false with nothing consumed, and the
  // general path decides.
  bool ReadPlainNumber(Value& output)
  {
    constexpr int kMaximumPlainDigits = 18;
    const char* position = mCursor;
    const bool negative = *position == '-';
    position += negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    const char* const digitsStart = position;
    for (; position != mEnd && IsDigit(*position); ++position, ++digits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*position - '0');
    }
    if (position == digitsStart) {
      return false;
    }
    const bool real = position != mEnd && (*position == '.' || *position == 'e' || *position == 'E');
    if (position != mEnd && *position == '.') {
      const char* const fractionStart = ++position;
      for (; position != mEnd && IsDigit(*position); ++position, ++fractionDigits) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*position - '0');
      }
      if (position == fractionStart) {
        return false;
      }
    }
    int exponent = 0;
    if (position != mEnd && (*position == 'e' || *position == 'E')) {
      if (!ReadPlainExponent(position, &exponent)) {
        return false;
      }
    }
    const char* const valueEnd = EndOfPlainValue(position);
    if (digits + fractionDigits > kMaximumPlainDigits || valueEnd == nullptr) {
      return false;
    }
    if (!real) {
      const std::int64_t integer = static_cast<std::int64_t>(mantissa);
      output = mBuilder.Integer(negative ? -integer : integer);
      mCursor = valueEnd;
      return true;
    }
    double magnitude = 0.0;
    if (!ExactDecimal(mantissa, exponent - fractionDigits, &magnitude) || magnitude >= kFloatOverflowBoundary) {
      return false;
    }
    output = mBuilder.Real(negative ? -magnitude : magnitude);
    mCursor = valueEnd;
    return true;
  }

  static bool IsDigit(char character) { return character >= '0' && character <= '9'; }

  // position is at the 'e'; leaves it after the exponent's digits.
  bool ReadPlainExponent(const char*& position, int* exponent) const
  {
    constexpr int kMaximumExponentDigits = 3;
    ++position;
    const bool negative = position != mEnd && *position == '-';
    if (position != mEnd && (*position == '-' || *position == '+')) {
      ++position;
    }
    const char* const start = position;
    int value = 0;
    for (; position != mEnd && IsDigit(*position); ++position) {
      if (position - start == kMaximumExponentDigits) {
        return false;
      }
      value = value * 10 + (*position - '0');
    }
    *exponent = negative ? -value : value;
    return position != start;
  }

  // The next ',', ']', '}' or the end when only whitespace stands between it
  // and position; null otherwise.
  const char* EndOfPlainValue(const char* position) const
  {
    while (position != mEnd && JsonCharacters::IsWhitespace(*position)) {
      ++position;
    }
    if (position != mEnd && *position != ',' && *position != ']' && *position != '}') {
      return nullptr;
    }
    return position;
  }

  // mantissa times ten to the power of exponent, when both factors are exact
  // doubles: one multiplication or division then rounds correctly, as the
  // full conversion does.
  static bool ExactDecimal(std::uint64_t mantissa, int exponent, double* value)
  {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;
    constexpr int kLargestExactPower = 22;
    if (mantissa > kLargestExactInteger || exponent > kLargestExactPower || exponent < -kLargestExactPower) {
      return false;
    }
    const double exact = static_cast<double>(mantissa);
    *value = exponent >= 0 ? exact * kPowersOfTen[exponent] : exact / kPowersOfTen[-exponent];
    return true;
  }

  // File text as a failure quotes it: readable and short, whatever the
  // file holds.
  static std::string Quote(std::string_view text) { return Moonquill::Core::QuoteFileText(text); }
  static std::string Quote(const char* begin, const char* end)
  {
    return Quote(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  }

  // Failures of a bare value point at its start.
  bool FailAtValue(const std::string& what)
  {
    const char* const after = mCursor;
    mCursor = mValueStart;
    Fail(what);
    mCursor = after;
    return false;
  }

  bool FinishBareValue(const char* begin, const char* end, Value& output)
  {
    if (mCursor != mEnd && (*mCursor == '[' || *mCursor == '{')) {
      return FailAtValue("a bracket follows the value \"" + Quote(begin, end) + "\" without a comma");
    }
    if ((*begin >= '0' && *begin <= '9') || *begin == '-') {
      return ParseNumber(begin, end, output);
    }
    if (JsonCharacters::EqualsIgnoringCase(begin, end, "true")) {
      output = mBuilder.Boolean(true);
      return true;
    }
    if (JsonCharacters::EqualsIgnoringCase(begin, end, "false")) {
      output = mBuilder.Boolean(false);
      return true;
    }
    if (JsonCharacters::EqualsIgnoringCase(begin, end, "null")) {
      output = mBuilder.Null();
      return true;
    }
    return ParseNumber(begin, end, output);
  }

  bool NotANumber(const char* begin, const char* end)
  {
    return FailAtValue("\"" + Quote(begin, end) + "\" is not a number, true, false or null");
  }

  bool ParseNumber(const char* begin, const char* end, Value& output)
  {
    bool digitSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    for (const char* position = begin; position != end; ++position) {
      const char character = *position;
      const bool signAllowed = position == begin || position[-1] == 'e' || position[-1] == 'E';
      if (character >= '0' && character <= '9') {
        digitSeen = true;
      } else if (character == '.' && digitSeen && !pointSeen && !exponentSeen) {
        pointSeen = true;
      } else if ((character == 'e' || character == 'E') && digitSeen && !exponentSeen) {
        exponentSeen = true;
      } else if (!((character == '+' || character == '-') && signAllowed)) {
        return NotANumber(begin, end);
      }
    }
    if (!digitSeen || end[-1] == 'e' || end[-1] == 'E' || end[-1] == '+' || end[-1] == '-') {
      return NotANumber(begin, end);
    }
    // std::from_chars takes no leading plus sign.
    const char* digits = *begin == '+' ? begin + 1 : begin;
    if (!pointSeen && !exponentSeen) {
      std::int64_t integer = 0;
      const std::from_chars_result result = std::from_chars(digits, end, integer);
      if (result.ec == std::errc() && result.ptr == end) {
        output = mBuilder.Integer(integer);
        return true;
      }
      if (result.ec != std::errc::result_out_of_range) {
        return NotANumber(begin, end);
      }
      // Integers beyond 64 bits are kept approximately, as floating point.
    }
    double real = 0.0;
    const std::from_chars_result result = std::from_chars(digits, end, real);
    if (result.ec == std::errc::result_out_of_range ||
        (result.ec == std::errc() && (real >= kFloatOverflowBoundary || real <= -kFloatOverflowBoundary))) {
      return FailAtValue("the number " + Quote(begin, end) + " is out of range");
    }
    if (result.ec != std::errc() || result.ptr != end) {
      return NotANumber(begin, end);
    }
    output = mBuilder.Real(real);
    return true;
  }

  const char* const mBegin;
  const char* mCursor;
  const char* const mEnd;
  const char* mValueStart = nullptr;
  int mDepth = 0;
  std::string mFailure;
  std::deque<std::vector<Value>> mElementBuffers;
  std::string mStringBuffer;
  Builder mBuilder;
};

}  // namespace mqImplementation

#endif

#include "bwk/implementation/mesh_tokenizer.h"

#include "moonquill/core/quoted_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace bwkImplementation {

namespace {

// The blanks of stream extraction: space, tab, line feed, vertical tab,
// form feed and carriage return.
bool IsSpace(char character)
{
  return character == ' ' || (character >= '\t' && character <= '\r');
}

bool IsDigit(char character)
{
  return character >= '0' && character <= '9';
}

// from_chars refuses a value too small for a float where stream extraction
// takes it as zero (or the nearest denormal); the double read tells such an
// underflow from a value too large.
bool ReadUnderflowedFloat(const char* begin, const char* end, float* value)
{
  double wide = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, wide);
  if (result.ec != std::errc() || std::fabs(wide) >= 1.0) {
    return false;
  }
  *value = float(wide);
  return true;
}

}  // namespace

MeshTokenizer::MeshTokenizer(const char* begin, const char* end) : mBegin(begin), mPosition(begin), mEnd(end) {}

void MeshTokenizer::SkipBytes(std::size_t count)
{
  mPosition += std::min<std::size_t>(count, std::size_t(mEnd - mPosition));
}

void MeshTokenizer::SkipSpace()
{
  while (mPosition != mEnd && IsSpace(*mPosition)) {
    ++mPosition;
  }
}

bool MeshTokenizer::ReadUnsigned(std::uint32_t* value)
{
  SkipSpace();
  const char* digits = mPosition != mEnd && *mPosition == '+' ? mPosition + 1 : mPosition;
  if (digits == mEnd || !IsDigit(*digits)) {
    return Expected("an unsigned integer", mPosition);
  }
  const std::from_chars_result result = std::from_chars(digits, mEnd, *value);
  if (result.ec != std::errc()) {
    return Expected("an unsigned integer below 4294967296", mPosition);
  }
  mPosition = result.ptr;
  return true;
}

bool MeshTokenizer::ReadFloat(float* value)
{
  SkipSpace();
  // A sign, then a digit or a point: this refuses "inf", "nan" and "+-1",
  // which from_chars would otherwise take or misread.
  const char* body = mPosition != mEnd && (*mPosition == '+' || *mPosition == '-') ? mPosition + 1 : mPosition;
  if (body == mEnd || !(IsDigit(*body) || *body == '.')) {
    return Expected("a number", mPosition);
  }
  const char* number = *mPosition == '+' ? body : mPosition;
  const std::from_chars_result result = std::from_chars(number, mEnd, *value);
  const bool read = result.ec == std::errc() ||
                    (result.ec == std::errc::result_out_of_range && ReadUnderflowedFloat(number, result.ptr, value));
  if (!read) {
    return Expected(result.ec == std::errc::result_out_of_range ? "a number within the float range" : "a number",
                    mPosition);
  }
  mPosition = result.ptr;
  return true;
}

bool MeshTokenizer::ReadWord(std::string* word)
{
  SkipSpace();
  const char* end = std::find_if(mPosition, mEnd, IsSpace);
  if (end == mPosition) {
    return Expected("a name", mPosition);
  }
  word->assign(mPosition, end);
  mPosition = end;
  return true;
}

bool MeshTokenizer::Expected(const char* kind, const char* start)
{
  if (start == mEnd) {
    return Fail(std::string("expected ") + kind + ", but the file ends");
  }
  // Enough of the token to recognise it; one byte past what is shown tells
  // the quote that there is more.
  constexpr std::size_t kShownBytes = 24;
  const char* tokenEnd = std::find_if(start, start + std::min<std::ptrdiff_t>(kShownBytes + 1, mEnd - start), IsSpace);
  return Fail(std::string("expected ") + kind + ", found \"" +
              Moonquill::Core::QuoteFileText(std::string_view(start, std::size_t(tokenEnd - start)), kShownBytes) +
              "\"");
}

bool MeshTokenizer::Fail(const std::string& what)
{
  mFaultPosition = mPosition;
  mFault = what;
  return false;
}

std::string MeshTokenizer::Describe(const std::string& context) const
{
  const char* place = mFaultPosition != nullptr ? mFaultPosition : mPosition;
  const std::ptrdiff_t line = std::count(mBegin, place, '\n') + 1;
  return "line " + std::to_string(line) + ", " + context + ": " + mFault;
}

}  // namespace bwkImplementation

/*
 * Appends pieces of JSON text to a caller's string, so larger writers can build a document in one
 * buffer without temporary strings. Strings are quoted with escapes, integers are written in
 * decimal, and floats and doubles share one template that writes the shortest exact form, with
 * infinity and NaN written as null.
 */
#include "moonquill/core/implementation/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mqImplementation {

namespace {

template<typename Real>
void AppendJsonReal(std::string& output, Real value)
{
  if (!std::isfinite(value)) {
    output += "null";
    return;
  }
  char buffer[64];
  // The shortest form that reads back exactly.
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  const std::size_t length = static_cast<std::size_t>(result.ptr - buffer);
  output.append(buffer, length);
  // With no point or exponent, an integral value such as 3.0 would be written as "3" and become
  // "3.0"; 1e+20 already has an 'e' and stays as it is.
  if (std::memchr(buffer, '.', length) == nullptr && std::memchr(buffer, 'e', length) == nullptr) {
    output += ".0";
  }
}

}  // namespace

void AppendJsonString(std::string& output, const std::string& text)
{
  output += '"';
  for (const char character : text) {
    switch (character) {
    case '"': output += "\\\""; break;
    case '\\': output += "\\\\"; break;
    case '\b': output += "\\b"; break;
    case '\f': output += "\\f"; break;
    case '\n': output += "\\n"; break;
    case '\r': output += "\\r"; break;
    case '\t': output += "\\t"; break;
    default:
      if (static_cast<unsigned char>(character) < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(character));
        output += escape;
      } else {
        output += character;
      }
    }
  }
  output += '"';
}

void AppendJsonInteger(std::string& output, std::int64_t value)
{
  // The longest value, -9223372036854775808, needs 20 characters plus the terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
  output += buffer;
}

void AppendJsonFloat(std::string& output, float value)
{
  AppendJsonReal(output, value);
}

void AppendJsonDouble(std::string& output, double value)
{
  AppendJsonReal(output, value);
}

}  // namespace mqImplementation

/*
 * Makes file text printable for a report, byte by byte, and cuts it at longest bytes.
 */
#include "moonquill/core/quoted_text.h"

namespace Moonquill::Core {

std::string QuoteFileText(std::string_view text, std::size_t longest)
{
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string quoted;
  for (const char character : text.substr(0, longest)) {
    const unsigned char byte = static_cast<unsigned char>(character);
    // Bytes 0x20 to 0x7E are kept. Any other byte is split into two hex digits, so a newline
    // (0x0A) becomes "\x0A".
    if (byte >= 0x20 && byte < 0x7F) {
      quoted += character;
      continue;
    }
    quoted += "\\x";
    quoted += kHexDigits[byte >> 4];
    quoted += kHexDigits[byte & 0xF];
  }
  // The "..." is added only when text was cut. Text of exactly longest bytes gets none.
  if (text.size() > longest) {
    quoted += "...";
  }
  return quoted;
}

}  // namespace Moonquill::Core

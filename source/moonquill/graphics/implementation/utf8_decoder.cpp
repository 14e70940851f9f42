/*
 * Decodes one UTF-8 sequence: the lead byte picks the length and its payload bits, and each
 * continuation byte adds six more bits.
 */
#include "moonquill/graphics/implementation/utf8_decoder.h"

#include <cstdint>

namespace mqImplementation {

const char* DecodeUtf8(const char* at, int& codepoint)
{
  const unsigned char lead = static_cast<unsigned char>(*at);
  int continuationCount = 0;
  if (lead >= 0xF0) {
    continuationCount = 3;
    codepoint = lead & 0x07;
  }
  else if (lead >= 0xE0) {
    continuationCount = 2;
    codepoint = lead & 0x0F;
  }
  else if (lead >= 0xC0) {
    continuationCount = 1;
    codepoint = lead & 0x1F;
  }
  else {
    codepoint = static_cast<std::int8_t>(lead);
    return at + 1;
  }
  // Example: bytes 0xE2 0x82 0xAC give 0x2 << 12 = 0x2000, then 0x02 << 6 and 0x2C are added, for
  // 0x20AC.
  codepoint <<= 6 * continuationCount;
  ++at;
  for (int shift = 6 * (continuationCount - 1); shift >= 0; shift -= 6, ++at) {
    if (*at == '\0') {
      return at;
    }
    codepoint |= (static_cast<unsigned char>(*at) & 0x3F) << shift;
  }
  return at;
}

}  // namespace mqImplementation

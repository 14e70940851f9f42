#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_UTF8_DECODER_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_UTF8_DECODER_H

namespace mqImplementation {

// Reads one code point of the NUL-terminated UTF-8 string at `at` into
// codepoint and returns the position after it. The lead byte alone decides
// the length (continuation bytes are taken as they come); a NUL inside a
// sequence ends it early, leaving the partial value and returning the NUL's
// position, so decoding never reads past the string's end. A byte that
// leads no sequence is its own code point read as a signed 8-bit number:
// a stray continuation byte gives a negative code point.
const char* DecodeUtf8(const char* at, int& codepoint);

}  // namespace mqImplementation

#endif

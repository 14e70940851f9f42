/*
 * Checks that DecodeUtf8 reads one UTF-8 sequence from a NUL-terminated byte string, stores its
 * code point and returns where the next sequence starts. DecodeAll walks a whole string this way
 * and also checks that no step lands past the NUL, which the cut-sequence cases rely on.
 */
#include "moonquill/graphics/implementation/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mqImplementation::DecodeUtf8;

struct DecodeCase
{
  const char* name;
  std::string bytes;
  std::vector<int> codepoints;
};

// Every code point of the string in order, decoded until the NUL.
std::vector<int> DecodeAll(const std::string& bytes)
{
  std::vector<int> codepoints;
  const char* end = bytes.c_str() + bytes.size();
  // The loop ends on the NUL, so DecodeUtf8 must stop on it even in the middle of a sequence.
  for (const char* at = bytes.c_str(); *at != '\0';) {
    int codepoint = 0;
    at = DecodeUtf8(at, codepoint);
    EXPECT_LE(at, end) << "decoding went past the terminating NUL";
    codepoints.push_back(codepoint);
  }
  return codepoints;
}

TEST(Utf8Decoder, DecodesEverySequenceLengthAndStrayBytes)
{
  // Worked examples: 0xC3 0x41 gives the lead's low bits 3 shifted by 6 (0xC0) plus 0x41's low six
  // bits (1), so 0xC1. 0xFF is read as a four-byte lead whose low three bits, 7 shifted by 18,
  // give 0x1C0000. A byte outside any sequence comes back as its signed char value, so -128 for
  // 0x80.
  const std::vector<DecodeCase> cases = {
      {"ascii", "Az 9", {'A', 'z', ' ', '9'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"two bytes, largest", "\xDF\xBF", {0x7FF}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"mixed", "a\xC3\xA9\xE2\x82\xAC!", {'a', 0xE9, 0x20AC, '!'}},
      // Continuation bytes are taken as they come: only their low six bits count.
      {"unchecked continuation", "\xC3\x41", {0xC1}},
      {"stray continuation", "\x80x", {-128, 'x'}},
      {"stray continuation, largest", "\xBF", {-65}},
      {"lead byte above four-byte range", "\xFF\x80\x80\x80", {0x1C0000}},
  };
  for (const DecodeCase& testCase : cases) {
    EXPECT_EQ(DecodeAll(testCase.bytes), testCase.codepoints) << testCase.name;
  }
}

TEST(Utf8Decoder, SequenceCutByTheEndStopsAtTheTerminatingNul)
{
  // Missing continuation bytes count as zero: 0xE2 0x82 gives 2 << 12 plus 2 << 6, which is
  // 0x2080.
  const std::vector<DecodeCase> cases = {
      {"two-byte lead alone", "\xC3", {0xC0}},
      {"three bytes, one missing", "\xE2\x82", {0x2080}},
      {"four bytes, two missing", "\xF0\x9F", {0x1F000}},
      {"after a whole character", "a\xE2", {'a', 0x2000}},
  };
  for (const DecodeCase& testCase : cases) {
    EXPECT_EQ(DecodeAll(testCase.bytes), testCase.codepoints) << testCase.name;
  }
  const char cut[] = "\xE2\x82";
  int codepoint = 0;
  // The returned pointer is the NUL itself, two bytes in, not beyond it.
  EXPECT_EQ(DecodeUtf8(cut, codepoint), cut + 2);
}

}  // namespace

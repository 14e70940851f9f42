// Text from a data file quoted in a report: readable whatever bytes the
// file holds, and short.

#include "moonquill/core/quoted_text.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Core::QuoteFileText;

TEST(QuotedText, ShowsUnprintableBytesAsEscapesAndCutsLongText)
{
  struct Case
  {
    std::string text;
    std::size_t longest;
    const char* expected;
  };
  // Each row is input, longest length kept, expected quote. Bytes below 0x20 and from 0x7F up
  // become \xNN with uppercase hex, while quotes and backslashes stay as they are. The limit
  // counts input bytes, not output characters. Exactly ten characters at a limit of ten are not
  // cut, and three 0x9C bytes become twelve characters before the "...".
  const Case cases[] = {
      {"vertexCount", 40, "vertexCount"},
      {"", 40, ""},
      {std::string("MSH\0\x01\x1F", 6), 40, "MSH\\x00\\x01\\x1F"},
      {"tab\tline\nreturn\r", 40, "tab\\x09line\\x0Areturn\\x0D"},
      {"\x7F\x80\xC3\xA9\xFF", 40, "\\x7F\\x80\\xC3\\xA9\\xFF"},
      {"a \"quote\" and \\ stay", 40, "a \"quote\" and \\ stay"},
      {"0123456789", 10, "0123456789"},
      {"0123456789A", 10, "0123456789..."},
      {std::string(100, '\x9C'), 3, "\\x9C\\x9C\\x9C..."},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(QuoteFileText(test.text, test.longest), test.expected) << test.expected;
  }
  // Without a length argument the limit is 40, so 41 characters keep 40 and gain "...".
  EXPECT_EQ(QuoteFileText(std::string(41, 'x')), std::string(40, 'x') + "...");
}

}  // namespace

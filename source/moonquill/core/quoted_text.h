#ifndef MOONQUILL_CORE_QUOTED_TEXT_H
#define MOONQUILL_CORE_QUOTED_TEXT_H

// Text taken from a data file and shown in a report. A broken or binary
// file holds anything, and the report ends up in a message box: what the
// box shows must be readable and short.

#include <cstddef>
#include <string>
#include <string_view>

namespace Moonquill::Core {

// How many bytes of file text a report quotes unless it asks otherwise.
constexpr std::size_t kLongestQuotedText = 40;

// text fit to stand between the quotes of a report: printable ASCII as it
// is, every other byte (control characters, zero, bytes above 127) as \xNN;
// text longer than longest bytes is cut there and ends in "...".
std::string QuoteFileText(std::string_view text, std::size_t longest = kLongestQuotedText);

}  // namespace Moonquill::Core

#endif

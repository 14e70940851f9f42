#ifndef TESTS_SUPPORT_MUTATION_FUZZER_H
#define TESTS_SUPPORT_MUTATION_FUZZER_H

// Malformed inputs for loaders, derived from valid files by small random
// edits with a fixed seed, so every run feeds the same inputs and a failure
// repeats. Most edits land in the first bytes, where headers, counts and
// segment lengths live.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace TestSupport {

// How many inputs a fuzz test feeds: a quick pass in the normal build, the
// full run in the sanitizer build, where a stray read or write is caught.
inline int FuzzInputCount(int quick, int full)
{
#if defined(__SANITIZE_ADDRESS__)
  static_cast<void>(quick);
  return full;
#else
  static_cast<void>(full);
  return quick;
#endif
}

class ByteMutator
{
public:
  explicit ByteMutator(std::uint32_t seed) : mRandom(seed) {}

  // original with one to four edits: bit flips, bytes and 16-bit words set
  // to boundary values, bytes inserted or removed, runs copied from
  // elsewhere, or the end cut off.
  std::string Mutate(std::string bytes)
  {
    const std::uint32_t edits = 1 + Below(4);
    for (std::uint32_t edit = 0; edit < edits && !bytes.empty(); ++edit) {
      Edit(bytes);
    }
    return bytes;
  }

  // A number from 0 to bound - 1, the same on every platform.
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(mRandom() % bound); }

private:
  static constexpr std::size_t kHeaderBytes = 64;

  std::size_t Position(const std::string& bytes)
  {
    const std::size_t range = Below(3) == 0 ? bytes.size() : std::min(bytes.size(), kHeaderBytes);
    return Below(static_cast<std::uint32_t>(range));
  }

  void Edit(std::string& bytes)
  {
    static const std::uint8_t kBoundaryBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0x10, 0x40};
    static const std::uint16_t kBoundaryWords[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF, 0x0100, 0x00FF};
    const std::size_t at = Position(bytes);
    switch (Below(8)) {
      case 0:
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(8)));
        break;
      case 1:
        bytes[at] = static_cast<char>(Below(256));
        break;
      case 2:
        bytes[at] = static_cast<char>(kBoundaryBytes[Below(sizeof(kBoundaryBytes))]);
        break;
      case 3:
        if (at + 1 < bytes.size()) {
          const std::uint16_t word = kBoundaryWords[Below(sizeof(kBoundaryWords) / sizeof(kBoundaryWords[0]))];
          bytes[at] = static_cast<char>(word >> 8);
          bytes[at + 1] = static_cast<char>(word & 0xFF);
        }
        break;
      case 4:
        bytes.insert(at, 1, static_cast<char>(Below(256)));
        break;
      case 5:
        bytes.erase(at, 1);
        break;
      case 6:
        bytes.resize(1 + Below(static_cast<std::uint32_t>(bytes.size())));
        break;
      default: {
        const std::size_t from = Below(static_cast<std::uint32_t>(bytes.size()));
        const std::size_t count = std::min<std::size_t>(1 + Below(16), bytes.size() - std::max(at, from));
        bytes.replace(at, count, bytes.substr(from, count));
        break;
      }
    }
  }

  std::mt19937 mRandom;
};

}  // namespace TestSupport

#endif

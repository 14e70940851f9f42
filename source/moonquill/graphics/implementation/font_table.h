#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_TABLE_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_TABLE_H

// A run of a font file's bytes (a table, or a glyph inside one) for the
// checks that run before the glyph reader sees the file. Fields are
// big-endian at offsets from the run's start; a caller asks Holds before it
// reads, so no read leaves the run. Offsets and counts are 64-bit: sums of a
// file's 32-bit fields never wrap here.

#include <cstdint>

namespace mqImplementation {

class FontTable
{
public:
  FontTable() = default;
  FontTable(const std::uint8_t* start, std::uint64_t length) : mStart(start), mLength(length) {}

  std::uint64_t Length() const { return mLength; }

  // True when count bytes from offset lie inside the run.
  bool Holds(std::uint64_t offset, std::uint64_t count) const
  {
    return offset <= mLength && count <= mLength - offset;
  }

  // The part from offset on, count bytes long; both must be held.
  FontTable Part(std::uint64_t offset, std::uint64_t count) const { return FontTable(mStart + offset, count); }

  // The part from offset to the run's end; offset must be held.
  FontTable From(std::uint64_t offset) const { return Part(offset, mLength - offset); }

  std::uint32_t U8(std::uint64_t offset) const { return mStart[offset]; }

  std::uint32_t U16(std::uint64_t offset) const { return (U8(offset) << 8) | U8(offset + 1); }

  std::int32_t S16(std::uint64_t offset) const { return static_cast<std::int16_t>(U16(offset)); }

  std::uint32_t U32(std::uint64_t offset) const { return (U16(offset) << 16) | U16(offset + 2); }

private:
  const std::uint8_t* mStart = nullptr;
  std::uint64_t mLength = 0;
};

}  // namespace mqImplementation

#endif

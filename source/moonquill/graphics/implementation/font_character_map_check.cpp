#include "moonquill/graphics/implementation/font_character_map_check.h"

#include <algorithm>

namespace mqImplementation {
namespace {

std::string Fault(std::uint32_t format, const std::string& what)
{
  return "the format " + std::to_string(format) + " character map " + what;
}

// Byte encoding: one glyph byte for each code below the subtable's length
// less its 6-byte header.
std::string FindByteMapFault(const FontTable& map)
{
  if (!map.Holds(0, 4) || (map.U16(2) > 6 && !map.Holds(0, map.U16(2)))) {
    return Fault(0, "runs past the end of table 'cmap'");
  }
  return "";
}

// Trimmed table: a count of glyph words from a first code on.
std::string FindTrimmedMapFault(const FontTable& map)
{
  if (!map.Holds(0, 10) || !map.Holds(10, 2ull * map.U16(8))) {
    return Fault(6, "runs past the end of table 'cmap'");
  }
  return "";
}

// Segments of 16-bit codes. The reader's binary search starts from the
// subtable's own search fields, not from its segment count, so the
// farthest segment they can lead to must be a real one.
std::string FindSegmentMapFault(const FontTable& map)
{
  if (!map.Holds(0, 14)) {
    return Fault(4, "runs past the end of table 'cmap'");
  }
  const std::uint64_t segments = map.U16(6) >> 1;
  if (segments == 0) {
    return Fault(4, "has no segments");
  }
  // End codes, a pad word, start codes, deltas and range offsets.
  if (!map.Holds(14, 8 * segments + 2)) {
    return Fault(4, "has segments past the end of table 'cmap'");
  }
  const std::uint32_t searchRange = map.U16(8) >> 1;
  const std::uint32_t entrySelector = map.U16(10);
  std::uint64_t farthest = map.U16(12) >> 1;
  for (std::uint32_t step = 1; step <= std::min<std::uint32_t>(entrySelector, 16); ++step) {
    farthest += searchRange >> step;
  }
  if (farthest >= segments) {
    return Fault(4, "has search fields that lead past its segments");
  }
  for (std::uint64_t segment = 0; segment < segments; ++segment) {
    const std::uint32_t end = map.U16(14 + 2 * segment);
    const std::uint32_t start = map.U16(16 + 2 * segments + 2 * segment);
    const std::uint64_t rangeOffsetAt = 16 + 6 * segments + 2 * segment;
    const std::uint32_t rangeOffset = map.U16(rangeOffsetAt);
    if (rangeOffset != 0 && start <= end && !map.Holds(rangeOffsetAt + rangeOffset, 2ull * (end - start + 1))) {
      return Fault(4, "has segment " + std::to_string(segment) + " whose glyphs lie past the end of table 'cmap'");
    }
  }
  return "";
}

// Groups of 32-bit codes, 12 bytes each.
std::string FindGroupMapFault(const FontTable& map, std::uint32_t format)
{
  if (!map.Holds(0, 16) || !map.Holds(16, 12ull * map.U32(12))) {
    return Fault(format, "has groups past the end of table 'cmap'");
  }
  return "";
}

bool IsUnicodeEncoding(std::uint32_t platform, std::uint32_t encoding)
{
  return platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
}

}  // namespace

std::string FindCharacterMapFault(const FontTable& cmap)
{
  const std::uint64_t subtableCount = cmap.U16(2);
  if (!cmap.Holds(4, 8 * subtableCount)) {
    return "table 'cmap' lists more subtables than it holds";
  }
  // The reader takes the last Unicode subtable listed.
  bool found = false;
  std::uint64_t offset = 0;
  for (std::uint64_t index = 0; index < subtableCount; ++index) {
    const std::uint64_t record = 4 + 8 * index;
    if (IsUnicodeEncoding(cmap.U16(record), cmap.U16(record + 2))) {
      offset = cmap.U32(record + 4);
      found = true;
    }
  }
  if (!found) {
    return "table 'cmap' has no Unicode character map";
  }
  if (!cmap.Holds(offset, 2)) {
    return "the Unicode character map lies past the end of table 'cmap'";
  }
  const FontTable map = cmap.From(offset);
  const std::uint32_t format = map.U16(0);
  switch (format) {
    case 0:
      return FindByteMapFault(map);
    case 4:
      return FindSegmentMapFault(map);
    case 6:
      return FindTrimmedMapFault(map);
    case 12:
    case 13:
      return FindGroupMapFault(map, format);
    default:
      return Fault(format, "cannot be read");
  }
}

}  // namespace mqImplementation

#include "moonquill/graphics/implementation/font_file_check.h"

#include <cstring>

namespace mqImplementation {
namespace {

struct TableSpan
{
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool found = false;
};

std::uint32_t ReadBig16(const std::uint8_t* at)
{
  return (static_cast<std::uint32_t>(at[0]) << 8) | at[1];
}

std::uint32_t ReadBig32(const std::uint8_t* at)
{
  return (ReadBig16(at) << 16) | ReadBig16(at + 2);
}

// The directory entry of tag; not found when absent.
TableSpan FindTable(const std::uint8_t* data, std::uint32_t tableCount, const char* tag)
{
  TableSpan span;
  for (std::uint32_t index = 0; index < tableCount; ++index) {
    const std::uint8_t* record = data + 12 + 16 * index;
    if (std::memcmp(record, tag, 4) == 0) {
      span.offset = ReadBig32(record + 8);
      span.length = ReadBig32(record + 12);
      span.found = true;
      return span;
    }
  }
  return span;
}

// Every glyph location must fall inside the glyph table, in order.
std::string FindLocationFault(const std::uint8_t* data, const TableSpan& loca, const TableSpan& glyf,
                              std::uint32_t glyphCount, bool longOffsets)
{
  const std::uint64_t entrySize = longOffsets ? 4 : 2;
  if (loca.length < (glyphCount + 1ull) * entrySize) {
    return "table 'loca' is shorter than its glyph count needs";
  }
  std::uint64_t previous = 0;
  for (std::uint32_t glyph = 0; glyph <= glyphCount; ++glyph) {
    const std::uint8_t* entry = data + loca.offset + glyph * entrySize;
    const std::uint64_t location = longOffsets ? ReadBig32(entry) : ReadBig16(entry) * 2ull;
    if (location > glyf.length || location < previous) {
      return "glyph " + std::to_string(glyph) + " lies outside table 'glyf'";
    }
    previous = location;
  }
  return "";
}

}  // namespace

std::string FindFontFileFault(const std::uint8_t* data, std::size_t size)
{
  if (size < 12) {
    return "the file is too short for a font header";
  }
  const std::uint32_t tableCount = ReadBig16(data + 4);
  if (12 + 16ull * tableCount > size) {
    return "the table directory runs past the end of the file";
  }
  for (std::uint32_t index = 0; index < tableCount; ++index) {
    const std::uint8_t* record = data + 12 + 16 * index;
    if (static_cast<std::uint64_t>(ReadBig32(record + 8)) + ReadBig32(record + 12) > size) {
      return "table '" + std::string(reinterpret_cast<const char*>(record), 4) + "' runs past the end of the file";
    }
  }
  // Each needed table with the least length that its fixed fields take.
  const struct
  {
    const char* tag;
    std::uint64_t minimumLength;
  } needed[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4}, {"maxp", 6}, {"loca", 2}, {"glyf", 0}};
  for (const auto& table : needed) {
    const TableSpan span = FindTable(data, tableCount, table.tag);
    if (!span.found || span.length < table.minimumLength) {
      return std::string("table '") + table.tag + "' is missing or too short";
    }
  }
  const TableSpan head = FindTable(data, tableCount, "head");
  const TableSpan hhea = FindTable(data, tableCount, "hhea");
  const TableSpan hmtx = FindTable(data, tableCount, "hmtx");
  const TableSpan maxp = FindTable(data, tableCount, "maxp");
  const std::uint32_t glyphCount = ReadBig16(data + maxp.offset + 4);
  const std::uint32_t longMetricCount = ReadBig16(data + hhea.offset + 34);
  if (longMetricCount == 0 || longMetricCount > glyphCount ||
      hmtx.length < 4ull * longMetricCount + 2ull * (glyphCount - longMetricCount)) {
    return "table 'hmtx' does not hold the metrics of every glyph";
  }
  return FindLocationFault(data, FindTable(data, tableCount, "loca"), FindTable(data, tableCount, "glyf"), glyphCount,
                           ReadBig16(data + head.offset + 50) != 0);
}

}  // namespace mqImplementation

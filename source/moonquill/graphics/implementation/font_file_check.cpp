#include "moonquill/graphics/implementation/font_file_check.h"

#include "moonquill/graphics/implementation/font_character_map_check.h"
#include "moonquill/graphics/implementation/font_glyph_check.h"
#include "moonquill/graphics/implementation/font_kerning_check.h"
#include "moonquill/graphics/implementation/font_table.h"

#include <cstring>
#include <limits>

namespace mqImplementation {
namespace {

// Em sizes that fonts use; outside them the scale of a pixel height is
// infinite or absurd.
constexpr std::uint32_t kSmallestUnitsPerEm = 16;
constexpr std::uint32_t kLargestUnitsPerEm = 16384;

// The table directory of a font file.
class TableDirectory
{
public:
  explicit TableDirectory(const FontTable& file) : mFile(file), mCount(file.U16(4)) {}

  // The first table of tag, as the glyph reader takes it; empty and not
  // found when it is absent. The reader takes an offset of 0 for absent.
  FontTable Find(const char* tag, bool& found) const
  {
    for (std::uint32_t index = 0; index < mCount; ++index) {
      const std::uint64_t record = 12 + 16ull * index;
      if (std::memcmp(Tag(record).c_str(), tag, 4) == 0) {
        found = mFile.U32(record + 8) != 0;
        return found ? mFile.Part(mFile.U32(record + 8), mFile.U32(record + 12)) : FontTable();
      }
    }
    found = false;
    return FontTable();
  }

  // A needed table of at least minimumLength bytes; empty with fault set
  // when it is missing or shorter.
  FontTable Need(const char* tag, std::uint64_t minimumLength, std::string& fault) const
  {
    bool found = false;
    const FontTable table = Find(tag, found);
    if (fault.empty() && (!found || table.Length() < minimumLength)) {
      fault = std::string("table '") + tag + "' is missing or too short";
    }
    return table;
  }

  // The first record whose table leaves the file, "" when none does.
  std::string FindTableOutsideFile() const
  {
    if (!mFile.Holds(12, 16ull * mCount)) {
      return "the table directory runs past the end of the file";
    }
    for (std::uint32_t index = 0; index < mCount; ++index) {
      const std::uint64_t record = 12 + 16ull * index;
      if (!mFile.Holds(mFile.U32(record + 8), mFile.U32(record + 12))) {
        return "table '" + Tag(record) + "' runs past the end of the file";
      }
    }
    return "";
  }

private:
  std::string Tag(std::uint64_t record) const
  {
    std::string tag;
    for (std::uint64_t at = record; at < record + 4; ++at) {
      tag += static_cast<char>(mFile.U8(at));
    }
    return tag;
  }

  const FontTable mFile;
  const std::uint32_t mCount;
};

// Metrics: the em size, the glyph location format and the horizontal
// metrics of every glyph.
std::string FindMetricsFault(const FontTable& head, const FontTable& hhea, const FontTable& hmtx,
                             std::uint32_t glyphCount)
{
  const std::uint32_t unitsPerEm = head.U16(18);
  if (unitsPerEm < kSmallestUnitsPerEm || unitsPerEm > kLargestUnitsPerEm) {
    return "its em size of " + std::to_string(unitsPerEm) + " units lies outside " +
           std::to_string(kSmallestUnitsPerEm) + " to " + std::to_string(kLargestUnitsPerEm);
  }
  if (head.U16(50) > 1) {
    return "its glyph location format " + std::to_string(head.U16(50)) + " is neither 0 nor 1";
  }
  const std::uint32_t longMetricCount = hhea.U16(34);
  if (longMetricCount == 0 || longMetricCount > glyphCount ||
      hmtx.Length() < 4ull * longMetricCount + 2ull * (glyphCount - longMetricCount)) {
    return "table 'hmtx' does not hold the metrics of every glyph";
  }
  return "";
}

// The reader kerns with table 'GPOS' when the font has one, else with
// table 'kern'.
std::string FindKerningFault(const TableDirectory& directory)
{
  bool found = false;
  const FontTable gpos = directory.Find("GPOS", found);
  if (found) {
    return FindPositioningFault(gpos);
  }
  const FontTable kern = directory.Find("kern", found);
  return found ? FindKernTableFault(kern) : "";
}

}  // namespace

std::string FindFontFileFault(const std::uint8_t* data, std::size_t size)
{
  if (size < 12) {
    return "the file is too short for a font header";
  }
  // The reader keeps offsets into the file in an int.
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return "the file is larger than 2 GiB";
  }
  const FontTable file(data, size);
  const TableDirectory directory(file);
  std::string fault = directory.FindTableOutsideFile();
  if (!fault.empty()) {
    return fault;
  }
  // Each needed table with the least length that its fixed fields take.
  const FontTable cmap = directory.Need("cmap", 4, fault);
  const FontTable head = directory.Need("head", 54, fault);
  const FontTable hhea = directory.Need("hhea", 36, fault);
  const FontTable hmtx = directory.Need("hmtx", 4, fault);
  const FontTable maxp = directory.Need("maxp", 6, fault);
  const FontTable loca = directory.Need("loca", 2, fault);
  const FontTable glyf = directory.Need("glyf", 0, fault);
  if (!fault.empty()) {
    return fault;
  }
  const std::uint32_t glyphCount = maxp.U16(4);
  fault = FindMetricsFault(head, hhea, hmtx, glyphCount);
  if (fault.empty()) {
    fault = FindCharacterMapFault(cmap);
  }
  if (fault.empty()) {
    fault = FindGlyphFault(glyf, loca, glyphCount, head.U16(50) == 1);
  }
  return fault.empty() ? FindKerningFault(directory) : fault;
}

}  // namespace mqImplementation

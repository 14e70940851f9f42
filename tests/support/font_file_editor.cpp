/*
 * Edits a copy of a TrueType file's bytes, reading and writing big-endian fields of 1 to 4 bytes
 * through Get and Set. Tables are found through the directory that starts at byte 12. A glyph is
 * located by going from the directory to 'head' for the location width, then to 'loca', then into
 * 'glyf'. StructureFields walks that path, plus 'cmap', 'kern' and 'GPOS', to list the fields that
 * steer reading. Each lookup rereads the current bytes, so Set edits show in later queries, and
 * out-of-range offsets make at() throw std::out_of_range.
 */
#include "support/font_file_editor.h"

#include <cstring>

namespace mqImplementation {
extern const unsigned char kBuiltInFontData[];
extern const std::size_t kBuiltInFontDataSize;
}  // namespace mqImplementation

namespace TestSupport {

FontFileEditor::FontFileEditor(std::string bytes) : mBytes(std::move(bytes)) {}

FontFileEditor FontFileEditor::BuiltIn()
{
  // Copies the embedded bytes, so edits never reach the framework's own font.
  return FontFileEditor(std::string(reinterpret_cast<const char*>(mqImplementation::kBuiltInFontData),
                                    mqImplementation::kBuiltInFontDataSize));
}

std::uint32_t FontFileEditor::Get(const FontField& field) const
{
  std::uint32_t value = 0;
  for (int index = 0; index < field.width; ++index) {
    // Bytes 0x01 0x02 give 0x0102 = 258. The unsigned char cast stops bytes above 0x7F from
    // sign-extending.
    value = (value << 8) | static_cast<std::uint8_t>(mBytes.at(field.offset + index));
  }
  return value;
}

void FontFileEditor::Set(const FontField& field, std::uint32_t value)
{
  // Writes from the last byte backwards, taking the low 8 bits each time, so bits beyond the width
  // are dropped.
  for (int index = field.width - 1; index >= 0; --index, value >>= 8) {
    mBytes.at(field.offset + index) = static_cast<char>(value & 0xFF);
  }
}

std::size_t FontFileEditor::Record(const char* tag) const
{
  // Records are 16 bytes each after the 12-byte header, and their count is the word at offset 4.
  // Since no record lies before byte 12, 0 can mean absent.
  for (std::size_t record = 12; record < 12 + 16 * Get16(4); record += 16) {
    if (mBytes.compare(record, 4, tag) == 0) {
      return record;
    }
  }
  return 0;
}

std::size_t FontFileEditor::Table(const char* tag) const
{
  // Bytes 8 to 11 of a record hold the table's offset from the file start, and bytes 12 to 15 hold
  // its length.
  return Record(tag) == 0 ? 0 : Get({Record(tag) + 8, 4});
}

bool FontFileEditor::InTable(std::size_t offset, const char* tag) const
{
  return Record(tag) != 0 && offset >= Table(tag) && offset < Table(tag) + Get({Record(tag) + 12, 4});
}

std::uint32_t FontFileEditor::GlyphCount() const
{
  return Get16(Table("maxp") + 4);
}

bool FontFileEditor::LongLocations() const
{
  // A value of 1 means 4-byte entries in 'loca'; any other value means 2-byte entries counted in
  // words.
  return Get16(Table("head") + 50) == 1;
}

FontField FontFileEditor::Location(std::uint32_t glyph) const
{
  const int width = LongLocations() ? 4 : 2;
  return {Table("loca") + width * glyph, width};
}

std::size_t FontFileEditor::Glyph(std::uint32_t glyph) const
{
  // Short entries are halved, so a stored 30 means byte 60 of 'glyf'.
  return Table("glyf") + Get(Location(glyph)) * (LongLocations() ? 1 : 2);
}

void FontFileEditor::SetLastGlyphOutline(const std::string& outline)
{
  // Short locations count words, so outlines start and end on even bytes.
  const std::size_t glyf = Table("glyf");
  // With 'glyf' at 100 and a 201-byte file, padding gives 204, so start is 104 and a short entry
  // stores 52.
  mBytes.resize((mBytes.size() + 3) / 4 * 4);
  const std::size_t start = mBytes.size() - glyf;
  mBytes += outline;
  mBytes.resize((mBytes.size() + 3) / 4 * 4);
  const std::size_t end = mBytes.size() - glyf;
  const std::size_t unit = LongLocations() ? 1 : 2;
  Set(Location(GlyphCount() - 1), static_cast<std::uint32_t>(start / unit));
  Set(Location(GlyphCount()), static_cast<std::uint32_t>(end / unit));
  // The directory length of 'glyf' becomes end, so the table now reaches the new end of the file.
  Set32(Record("glyf") + 12, static_cast<std::uint32_t>(end));
}

std::vector<std::size_t> FontFileEditor::CharacterMapOffsetFields() const
{
  const std::size_t cmap = Table("cmap");
  std::vector<std::size_t> fields;
  for (std::size_t index = 0; index < Get16(cmap + 2); ++index) {
    // Encoding records are 8 bytes each after the 4-byte header, with the subtable offset in their
    // last 4 bytes.
    fields.push_back(cmap + 4 + 8 * index + 4);
  }
  return fields;
}

void FontFileEditor::MoveCharacterMaps(std::uint32_t offset)
{
  for (const std::size_t field : CharacterMapOffsetFields()) {
    Set32(field, offset);
  }
}

std::vector<std::size_t> FontFileEditor::PairAdjustments() const
{
  std::vector<std::size_t> subtables;
  const std::size_t gpos = Table("GPOS");
  if (gpos == 0) {
    return subtables;
  }
  const std::size_t list = gpos + Get16(gpos + 8);
  for (std::size_t index = 0; index < Get16(list); ++index) {
    const std::size_t lookup = list + Get16(list + 2 + 2 * index);
    // The type test sits in the loop condition, so lookups other than type 2 add no subtables.
    // Subtable offsets are relative to the lookup.
    for (std::size_t subtable = 0; Get16(lookup) == 2 && subtable < Get16(lookup + 4); ++subtable) {
      subtables.push_back(lookup + Get16(lookup + 6 + 2 * subtable));
    }
  }
  return subtables;
}

std::vector<FontField> FontFileEditor::StructureFields() const
{
  std::vector<FontField> fields = {{4, 2}};
  for (std::size_t record = 12; record < 12 + 16 * Get16(4); record += 16) {
    fields.push_back({record + 8, 4});
    fields.push_back({record + 12, 4});
  }
  const std::size_t head = Table("head");
  const std::size_t hhea = Table("hhea");
  for (const std::size_t field : {head + 18, head + 50, hhea + 4, hhea + 6, hhea + 8, hhea + 34, Table("maxp") + 4}) {
    fields.push_back({field, 2});
  }
  // Runs to <= so the extra final 'loca' entry, the end of the last glyph, is included.
  for (std::uint32_t glyph = 0; glyph <= GlyphCount(); ++glyph) {
    fields.push_back(Location(glyph));
  }
  for (std::uint32_t glyph = 0; glyph < GlyphCount(); ++glyph) {
    AddGlyphFields(glyph, fields);
  }
  AddCharacterMapFields(fields);
  const std::size_t kern = Table("kern");
  if (kern != 0) {
    for (const std::size_t field : {kern + 2, kern + 8, kern + 10, kern + 18, kern + 20}) {
      fields.push_back({field, 2});
    }
  }
  AddPositioningFields(fields);
  return fields;
}

void FontFileEditor::AddCharacterMapFields(std::vector<FontField>& fields) const
{
  const std::size_t cmap = Table("cmap");
  fields.push_back({cmap + 2, 2});
  for (const std::size_t offsetField : CharacterMapOffsetFields()) {
    fields.push_back({offsetField - 4, 2});
    fields.push_back({offsetField, 4});
    const std::size_t map = cmap + Get({offsetField, 4});
    fields.push_back({map, 2});
    const std::uint32_t format = Get16(map);
    if (format == 4) {
      // The header words, then end codes, pad, start codes, deltas and
      // range offsets: four words a segment.
      const std::size_t segments = Get16(map + 6) / 2;
      // The word at map+6 holds twice the segment count. For 3 segments it reads 6, and the fields
      // run from map+2 to map+38.
      for (std::size_t field = map + 2; field < map + 16 + 8 * segments; field += 2) {
        fields.push_back({field, 2});
      }
    }
    else if (format == 12 || format == 13) {
      // The 4-byte group count at map+12, then 12-byte groups listed as 4-byte fields.
      for (std::size_t field = map + 12; field < map + 16 + 12 * Get({map + 12, 4}); field += 4) {
        fields.push_back({field, 4});
      }
    }
    else {
      fields.push_back({map + 2, 2});
      fields.push_back({map + 6, 2});
      fields.push_back({map + 8, 2});
    }
  }
}

void FontFileEditor::AddGlyphFields(std::uint32_t glyph, std::vector<FontField>& fields) const
{
  const std::size_t start = Glyph(glyph);
  // An empty glyph, whose location equals the next one's, has no header to list.
  if (start == Glyph(glyph + 1)) {
    return;
  }
  fields.push_back({start, 2});
  // Read as signed: zero or negative counts go to the component loop below.
  const auto contours = static_cast<std::int16_t>(Get16(start));
  if (contours > 0) {
    // Contour ends, the instruction length and the first flags.
    for (std::size_t field = start + 10; field <= start + 10 + 2 * contours; field += 2) {
      fields.push_back({field, 2});
    }
    const std::size_t flags = start + 12 + 2 * contours + Get16(start + 10 + 2 * contours);
    for (std::size_t field = flags; field < flags + 8; ++field) {
      fields.push_back({field, 1});
    }
    return;
  }
  // Component records: flags, glyph, two offsets of a byte or a word each,
  // then one scale, two or a 2 x 2 matrix.
  for (std::size_t record = start + 10, more = 1; more != 0;) {
    const std::uint32_t flags = Get16(record);
    fields.push_back({record, 2});
    fields.push_back({record + 2, 2});
    const std::size_t scales = (flags & 0x08) != 0 ? 1 : (flags & 0x40) != 0 ? 2 : (flags & 0x80) != 0 ? 4 : 0;
    // Flag 0x01 makes both offsets words, so flags 0x0021 give 4 + 4 + 0 = 8 bytes to the next
    // record.
    record += 4 + ((flags & 0x01) != 0 ? 4 : 2) + 2 * scales;
    // Bit 0x20 means another component follows; the loop stops after the first record without it.
    more = flags & 0x20;
  }
}

void FontFileEditor::AddPositioningFields(std::vector<FontField>& fields) const
{
  const std::size_t gpos = Table("GPOS");
  if (gpos == 0) {
    return;
  }
  const std::size_t list = gpos + Get16(gpos + 8);
  fields.push_back({gpos + 8, 2});
  fields.push_back({list, 2});
  for (std::size_t index = 0; index < Get16(list); ++index) {
    const std::size_t lookup = list + Get16(list + 2 + 2 * index);
    for (const std::size_t field : {list + 2 + 2 * index, lookup, lookup + 4}) {
      fields.push_back({field, 2});
    }
  }
  for (const std::size_t subtable : PairAdjustments()) {
    for (std::size_t field = subtable; field < subtable + 16; field += 2) {
      fields.push_back({field, 2});
    }
    // The coverage table is reached through the offset word at subtable+2.
    const std::size_t coverage = subtable + Get16(subtable + 2);
    fields.push_back({coverage, 2});
    fields.push_back({coverage + 2, 2});
  }
}

}  // namespace TestSupport

#ifndef TESTS_SUPPORT_FONT_FILE_EDITOR_H
#define TESTS_SUPPORT_FONT_FILE_EDITOR_H

// A TrueType file's bytes for tests that break its structures on purpose:
// crafted faults and the font fuzz test. It reads the file on its own
// (table directory, 'loca', the character maps, glyph headers, 'kern' and
// the pair adjustments of 'GPOS'), not through the framework's check, so
// it can point at any field whatever the check thinks of the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// A field of a font file: where it is and how many bytes (1, 2 or 4) it has.
struct FontField
{
  std::size_t offset = 0;
  int width = 0;
};

class FontFileEditor
{
public:
  explicit FontFileEditor(std::string bytes);

  // The built-in font compiled into the framework.
  static FontFileEditor BuiltIn();

  const std::string& Bytes() const { return mBytes; }

  // Where table tag starts in the file; 0 when the file has no such table.
  std::size_t Table(const char* tag) const;

  // True when offset lies inside table tag.
  bool InTable(std::size_t offset, const char* tag) const;

  // Where glyph starts in the file (its contour count).
  std::size_t Glyph(std::uint32_t glyph) const;

  // Where each character map subtable record of 'cmap' keeps its offset.
  std::vector<std::size_t> CharacterMapOffsetFields() const;

  // Gives the last glyph outline instead of its own: appended to the file,
  // with the last glyph's locations and the length of 'glyf' stretched to
  // it.
  void SetLastGlyphOutline(const std::string& outline);

  // Sets the offset of every character map subtable in 'cmap'.
  void MoveCharacterMaps(std::uint32_t offset);

  // Where each subtable of a pair adjustment lookup of 'GPOS' starts.
  std::vector<std::size_t> PairAdjustments() const;

  // Every offset, count, length and flag field the glyph reader follows,
  // the places a mutation reaches furthest from.
  std::vector<FontField> StructureFields() const;

  std::uint32_t Get(const FontField& field) const;
  void Set(const FontField& field, std::uint32_t value);
  std::uint32_t Get16(std::size_t offset) const { return Get({offset, 2}); }
  void Set16(std::size_t offset, std::uint32_t value) { Set({offset, 2}, value); }
  void Set32(std::size_t offset, std::uint32_t value) { Set({offset, 4}, value); }

  // Overwrites the file from offset on with bytes.
  void SetBytes(std::size_t offset, const std::string& bytes) { mBytes.replace(offset, bytes.size(), bytes); }

private:
  // Where the directory record of tag is; 0 when there is none.
  std::size_t Record(const char* tag) const;
  std::uint32_t GlyphCount() const;
  bool LongLocations() const;
  FontField Location(std::uint32_t glyph) const;
  void AddCharacterMapFields(std::vector<FontField>& fields) const;
  void AddGlyphFields(std::uint32_t glyph, std::vector<FontField>& fields) const;
  void AddPositioningFields(std::vector<FontField>& fields) const;

  std::string mBytes;
};

}  // namespace TestSupport

#endif

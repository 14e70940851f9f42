// Sizes and placements here are worked out from the built-in font's own
// tables (DejaVu Sans: 2048 units per em, ascent 1901, descent -483, line
// gap 0, advance widths from 'hmtx', pairs from 'kern'), read with an
// independent font tool, never from this code's output. At point size 25
// one unit is 25/2048 pixel.

#include "moonquill/core/log.h"
#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/implementation/font.h"
#include "moonquill/graphics/implementation/font_file_check.h"
#include "support/font_file_editor.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using mqImplementation::Font;
using mqImplementation::TextData;
using Moonquill::Graphics::GetFontManager;
using Moonquill::Graphics::kDefaultFontFile;
using TestSupport::FontFileEditor;

constexpr const char* kPackagedFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFullDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string BuiltInFontBytes()
{
  return FontFileEditor::BuiltIn().Bytes();
}

std::unique_ptr<Font> FontFrom(const std::string& bytes)
{
  return mqImplementation::CreateFontFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The bytes of font after edit.
std::string Edited(FontFileEditor font, const std::function<void(FontFileEditor&)>& edit)
{
  edit(font);
  return font.Bytes();
}

Font& BuiltInFontAt(float pointSize)
{
  Font* font = GetFontManager()->GetFont(kDefaultFontFile);
  EXPECT_NE(font, nullptr);
  font->SetPixelHeight(pointSize);
  return *font;
}

TEST(Font, BuiltInFontMeasuresTextsAtPointSize25)
{
  struct SizeCase
  {
    std::string text;
    int width;  // ceil(sum of advances and kerning x 25/2048)
  };
  const std::vector<SizeCase> cases = {
      {"", 0},
      {"A", 18},                  // 1401 units
      {"AV", 33},                 // 1401 + 1401 - 131 (kerned)
      {"To", 27},                 // 1251 + 1253 - 348 (kerned)
      {"Hello, World!", 161},     // 13183 units, "Wo" kerned by -120
      {"Score: 12345", 166},      // 13592 units, "re" kerned by -45
      {"\xC3\xA9\xE2\x82\xAC", 32},  // e acute and euro: 1260 + 1303
      {"\x80", 16},               // a stray byte is the missing glyph: 1229
  };
  Font& font = BuiltInFontAt(25.0f);
  EXPECT_EQ(font.GetBaseline(), 24);      // trunc(1901 x 25/2048 + 1)
  EXPECT_EQ(font.GetTextHeight(), 31);    // ceil(2384 x 25/2048) + 1
  for (const SizeCase& testCase : cases) {
    EXPECT_EQ(font.GetTextWidth(testCase.text), testCase.width) << testCase.text;
  }
  EXPECT_FLOAT_EQ(font.GetAdvance('V', 'A'), (1401 - 131) * 25.0f / 2048.0f);
  EXPECT_FLOAT_EQ(font.GetAdvance('V', 0), 1401 * 25.0f / 2048.0f);
}

TEST(Font, EachPixelHeightMeasuresAtItsOwnSize)
{
  Font& font = BuiltInFontAt(50.0f);
  EXPECT_EQ(font.GetTextWidth("A"), 35);  // ceil(1401 x 50/2048)
  EXPECT_EQ(font.GetTextHeight(), 60);    // ceil(2384 x 50/2048) + 1
  EXPECT_EQ(font.GetBaseline(), 47);
  BuiltInFontAt(25.0f);
  EXPECT_EQ(font.GetTextWidth("A"), 18);
}

TEST(Font, RasterisesAGlyphInsideItsOutlineOnTheBaseline)
{
  // 'l' is a plain stem from x 193 to 377 and y 0 to 1556 units: at 25/2048
  // columns 2.36 to 4.60 and, with the baseline on row 24, rows 5.01 to 24.
  TextData data;
  const auto image = BuiltInFontAt(25.0f).RasterizeText("l", data);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(data.mPixelWidth, 7);  // ceil(569 x 25/2048)
  EXPECT_EQ(data.mPixelHeight, 31);
  EXPECT_EQ(data.mImageWidth, 8);
  EXPECT_EQ(data.mImageHeight, 32);
  for (int row = 0; row < data.mImageHeight; ++row) {
    for (int column = 0; column < data.mImageWidth; ++column) {
      const int coverage = image[row * data.mImageWidth + column];
      const bool inside = column == 3 && row >= 6 && row < 24;
      const bool edge = column >= 2 && column <= 4 && row >= 5 && row < 24;
      if (inside) {
        EXPECT_EQ(coverage, 255) << column << ", " << row;
      }
      else if (!edge) {
        EXPECT_EQ(coverage, 0) << column << ", " << row;
      }
    }
  }
}

TEST(Font, KernedGlyphLeavesTheEarlierGlyphsCoverageIntact)
{
  // V is pulled 131 units under A's right edge; where their boxes overlap
  // the coverage of A alone must survive.
  Font& font = BuiltInFontAt(25.0f);
  TextData aloneData;
  const auto alone = font.RasterizeText("A", aloneData);
  TextData pairData;
  const auto pair = font.RasterizeText("AV", pairData);
  ASSERT_NE(alone, nullptr);
  ASSERT_NE(pair, nullptr);
  for (int row = 0; row < aloneData.mPixelHeight; ++row) {
    for (int column = 0; column < aloneData.mPixelWidth; ++column) {
      EXPECT_GE(pair[row * pairData.mImageWidth + column], alone[row * aloneData.mImageWidth + column])
          << column << ", " << row;
    }
  }
}

// A warning: logged, never reported, since a report ends the game.
TEST(Font, TextWiderThanTheLargestTextureSideIsLoggedAndCutOff)
{
  TestSupport::TemporaryDirectory directory;
  Moonquill::Core::OpenLog("log.txt", false);
  TestSupport::RecordingErrorHandler errors;
  TextData data;
  // Four W of 2025 units: 99 pixels; the third W spans columns 49 to 75.
  const auto image = BuiltInFontAt(25.0f).RasterizeText("WWWW", data, 64);
  Moonquill::Core::CloseLog();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
  const std::string log = TestSupport::ReadFile("log.txt");
  EXPECT_NE(log.find("mqWarning: Text \"WWWW\" is 99 pixels wide, more than the largest texture side of 64 "
                     "pixels; it is cut off there.\n"),
      std::string::npos)
      << log;
  EXPECT_EQ(data.mPixelWidth, 64);
  EXPECT_EQ(data.mImageWidth, 64);
  EXPECT_EQ(data.mImageHeight, 32);
  // A glyph cut by the edge still shows its part inside.
  bool anyCoverageInLastColumn = false;
  for (int row = 0; row < data.mPixelHeight; ++row) {
    anyCoverageInLastColumn = anyCoverageInLastColumn || image[row * data.mImageWidth + 63] != 0;
  }
  EXPECT_TRUE(anyCoverageInLastColumn);
}

TEST(Font, TextBeyondTheSixteenBitRangeIsReportedAndClampedNotWrapped)
{
  // 4000 W of 2025 units each: 98,877 pixels, beyond any PixelSpace.
  TestSupport::RecordingErrorHandler errors;
  Font& font = BuiltInFontAt(25.0f);
  const std::string text(4000, 'W');
  EXPECT_EQ(font.GetTextWidth(text), 65535);
  EXPECT_TRUE(errors.Contains("mqInternalError: Text width is out of range of PixelSpace value"));
  TextData data;
  const auto image = font.RasterizeText(text, data);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(data.mPixelWidth, 32768);
  EXPECT_EQ(data.mImageWidth, 32768);
}

TEST(Font, UnusableFontFilesAreRefusedAndReportedOnce)
{
  TestSupport::TemporaryDirectory directory;
  const std::string font = BuiltInFontBytes();
  std::string manyTables = font;
  manyTables[4] = '\x7F';  // a table directory far longer than the file
  std::string tablePastEnd = font;
  tablePastEnd[12 + 8] = '\x7F';  // the first table's offset far past the end
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty.ttf", ""},
      {"text.ttf", "This is not a font file at all, just some words."},
      {"truncated.ttf", font.substr(0, font.size() / 2)},
      {"header_only.ttf", font.substr(0, 12)},
      {"many_tables.ttf", manyTables},
      {"table_past_end.ttf", tablePastEnd},
  };
  TestSupport::RecordingErrorHandler errors;
  for (const auto& [name, content] : files) {
    TestSupport::WriteFile(name, content);
    EXPECT_EQ(mqImplementation::CreateFontFromFile(name), nullptr) << name;
    errors.Clear();
    EXPECT_EQ(GetFontManager()->GetFont(name), nullptr) << name;
    EXPECT_EQ(GetFontManager()->GetFont(name), nullptr) << name;
    ASSERT_EQ(errors.Messages().size(), 1u) << name << "\n" << errors.AllMessages();
    EXPECT_EQ(errors.Messages()[0], "mqExternalError: Was unable to load font from file: \"" + name + "\"");
  }
  // A file that cannot be read says why, with the working folder it was
  // looked for in.
  EXPECT_EQ(GetFontManager()->GetFont("no_such_font.ttf"), nullptr);
  EXPECT_TRUE(errors.Contains("mqExternalError: Was unable to load font from file: \"no_such_font.ttf\": No such file "
                              "or directory; looked for in the working folder \"" +
                              std::filesystem::current_path().string() + "\""))
      << errors.AllMessages();
}

TEST(Font, LoadsAFontFileFromDiskOnceAndKeepsIt)
{
  TestSupport::TemporaryDirectory directory;
  TestSupport::WriteFile("copy.ttf", BuiltInFontBytes());
  Font* font = GetFontManager()->GetFont("copy.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font, GetFontManager()->GetFont(kDefaultFontFile));
  EXPECT_EQ(GetFontManager()->GetFont("copy.ttf"), font);
  font->SetPixelHeight(25.0f);
  EXPECT_EQ(font->GetTextWidth("AV"), 33);
}

TEST(Font, ReadsAFontFileThatAnotherToolWrote)
{
  // The full DejaVu Sans as packaged: unkerned advances match the subset's.
  Font* font = GetFontManager()->GetFont(kFullDejaVuSans);
  ASSERT_NE(font, nullptr);
  font->SetPixelHeight(25.0f);
  EXPECT_EQ(font->GetTextWidth("A"), 18);
  EXPECT_EQ(font->GetTextHeight(), 31);
}

TEST(Font, EveryPackagedFontPassesTheCheck)
{
  // Whichever DejaVu faces are installed: most kern with 'GPOS' and map
  // characters with a format 12 subtable, which the built-in font lacks.
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kPackagedFontFolder)) {
    const std::string bytes = TestSupport::ReadFile(entry.path().string());
    EXPECT_EQ(mqImplementation::FindFontFileFault(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              "")
        << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// Fonts that the glyph reader, which trusts every offset and count in the
// file, would follow out of its memory (or into endless recursion), each
// with what the report must say. Glyph 41 of the built-in font is 'H', one
// contour of 12 points without instructions; glyph 128 is a composite of
// two components. The built-in font's one character map is format 4; the
// full DejaVu Sans uses a format 12 map and kerns with two pair
// adjustments in 'GPOS', a class-pair one, then one whose coverage has
// ranges.
struct CraftedFont
{
  std::string name;
  std::string bytes;
  std::string fault;
};

std::vector<CraftedFont> CraftedFonts()
{
  const FontFileEditor builtIn = FontFileEditor::BuiltIn();
  const FontFileEditor full(TestSupport::ReadFile(kFullDejaVuSans));
  const std::size_t map = builtIn.Table("cmap") + builtIn.Get({builtIn.CharacterMapOffsetFields()[0], 4});
  const std::size_t h = builtIn.Glyph(41);
  const std::size_t composite = builtIn.Glyph(128);
  return {
      {"cmap_far.ttf", Edited(builtIn, [](FontFileEditor& font) { font.MoveCharacterMaps(0x40000000); }),
       "the Unicode character map lies past the end of table 'cmap'"},
      {"cmap_segments.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(map + 6, 0xFFFE); }),
       "the format 4 character map has segments past the end of table 'cmap'"},
      {"cmap_search.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(map + 12, 0xFFFE); }),
       "the format 4 character map has search fields that lead past its segments"},
      {"cmap_format.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(map, 2); }),
       "the format 2 character map cannot be read"},
      {"cmap_groups.ttf", Edited(full, [](FontFileEditor& font) {
         const std::size_t groupMap = font.Table("cmap") + font.Get({font.CharacterMapOffsetFields().back(), 4});
         font.Set32(groupMap + 12, 0x10000000);
       }), "the format 12 character map has groups past the end of table 'cmap'"},
      {"h_contours.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(h, 32767); }),
       "glyph 41 has contour ends or instructions past its end"},
      {"h_instructions.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(h + 12, 65535); }),
       "glyph 41 has contour ends or instructions past its end"},
      {"h_points.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(h + 10, 60000); }),
       "glyph 41 has point flags past its end"},
      {"h_one_point.ttf", Edited(builtIn, [&](FontFileEditor& font) {
         font.Set16(h + 10, 0);      // one contour of one point
         font.Set({h + 14, 1}, 0);   // off the curve
       }), "glyph 41 ends with a contour of one point off the curve"},
      {"composite_self.ttf", Edited(builtIn, [&](FontFileEditor& font) { font.Set16(composite + 12, 128); }),
       "glyph 128 contains itself through its components"},
      {"composite_matched.ttf",
       Edited(builtIn, [&](FontFileEditor& font) { font.Set16(composite + 10, font.Get16(composite + 10) & ~2u); }),
       "glyph 128 places a component by matching points, which cannot be drawn"},
      {"composite_deep.ttf", Edited(builtIn, [](FontFileEditor& font) {
         // Eighteen composites, each the first component of the one before.
         std::vector<std::uint32_t> chain;
         for (std::uint32_t glyph = 0; chain.size() < 18; ++glyph) {
           if (font.Glyph(glyph) != font.Glyph(glyph + 1) && (font.Get16(font.Glyph(glyph)) & 0x8000) != 0) {
             chain.push_back(glyph);
           }
         }
         for (std::size_t link = 0; link + 1 < chain.size(); ++link) {
           font.Set16(font.Glyph(chain[link]) + 12, chain[link + 1]);
         }
       }), "glyph 124 nests components more than 16 deep"},
      {"em_size.ttf", Edited(builtIn, [](FontFileEditor& font) { font.Set16(font.Table("head") + 18, 0); }),
       "its em size of 0 units lies outside 16 to 16384"},
      {"location_format.ttf", Edited(builtIn, [](FontFileEditor& font) { font.Set16(font.Table("head") + 50, 2); }),
       "its glyph location format 2 is neither 0 nor 1"},
      {"kern_pairs.ttf", Edited(builtIn, [](FontFileEditor& font) { font.Set16(font.Table("kern") + 10, 0xFFFF); }),
       "table 'kern' counts more pairs than it holds"},
      {"gpos_classes.ttf", Edited(full, [](FontFileEditor& font) {
         font.Set16(font.PairAdjustments()[0] + 12, 0xFFFF);
         font.Set16(font.PairAdjustments()[0] + 14, 0xFFFF);
       }), "table 'GPOS' has class pair values past its end"},
      {"gpos_coverage.ttf", Edited(full, [](FontFileEditor& font) {
         const std::size_t subtable = font.PairAdjustments()[1];
         font.Set16(subtable + font.Get16(subtable + 2) + 2, 0xFFFF);
       }), "table 'GPOS' has a coverage table past its end"},
  };
}

TEST(Font, FontFilesThatWouldLeadTheGlyphReaderAstrayAreRefusedNamingTheFault)
{
  TestSupport::TemporaryDirectory directory;
  Moonquill::Core::OpenLog("log.txt", false);
  TestSupport::RecordingErrorHandler errors;
  const std::vector<CraftedFont> fonts = CraftedFonts();
  for (const CraftedFont& font : fonts) {
    TestSupport::WriteFile(font.name, font.bytes);
    errors.Clear();
    EXPECT_EQ(GetFontManager()->GetFont(font.name), nullptr) << font.name;
    EXPECT_TRUE(errors.Contains("mqExternalError: Was unable to load font from file: \"" + font.name + "\""))
        << errors.AllMessages();
  }
  Moonquill::Core::CloseLog();
  const std::string log = TestSupport::ReadFile("log.txt");
  for (const CraftedFont& font : fonts) {
    EXPECT_NE(log.find("mqExternalError: Font file \"" + font.name + "\" is unusable: " + font.fault + ".\n"),
              std::string::npos)
        << font.name << "\n" << log;
  }
}

TEST(Font, ACharacterMappedPastTheGlyphCountMeasuresAsTheMissingGlyph)
{
  // Only the first 98 glyphs are left: 'A' is glyph 34 and keeps its
  // width; the map still sends e acute to glyph 169, which is gone now.
  // (Read as a glyph that is there, it would get the last metrics entry,
  // glyph 97's 821 units.)
  const std::string bytes = Edited(FontFileEditor::BuiltIn(), [](FontFileEditor& font) {
    font.Set16(font.Table("maxp") + 4, 98);
    font.Set16(font.Table("hhea") + 34, 98);
  });
  const auto font = FontFrom(bytes);
  ASSERT_NE(font, nullptr);
  font->SetPixelHeight(25.0f);
  EXPECT_EQ(font->GetTextWidth("A"), 18);
  EXPECT_EQ(font->GetTextWidth("\xC3\xA9"), 16);  // the missing glyph's 1229 units
  TextData data;
  EXPECT_NE(font->RasterizeText("A\xC3\xA9", data), nullptr);
  EXPECT_EQ(data.mPixelWidth, 33);  // ceil((1401 + 1229) x 25/2048)
}

void PutWords(std::string& bytes, std::initializer_list<std::uint32_t> words)
{
  for (const std::uint32_t word : words) {
    bytes += static_cast<char>((word >> 8) & 0xFF);
    bytes += static_cast<char>(word & 0xFF);
  }
}

// A glyph of two contours: a filled square from (0, 0) to (2000, 1900)
// units, and loops needle-thin loops that cover nothing, each a curve that
// leaves (32767, 32767) round a control point at (-32768, -32768) and comes
// back. At 5000 pixels to the em (2048 units) each loop flattens into 1024
// points of 8 bytes.
std::string SquareWithLoops(std::uint32_t loops)
{
  std::string outline;
  PutWords(outline, {2, 0x8000, 0x8000, 0x7FFF, 0x7FFF, 3, 3 + 2 * loops, 0});
  // Flags: the square's corners and the loops' first point on the curve
  // with word coordinates; then control points a byte further on, points
  // on the curve a byte back, where the 16-bit coordinates wrap round.
  outline += std::string(5, '\x01');
  for (std::uint32_t point = 1; point < 2 * loops; ++point) {
    outline += point % 2 == 1 ? '\x36' : '\x07';
  }
  PutWords(outline, {0, 2000, 0, 0x10000 - 2000, 32767});
  outline += std::string(2 * loops - 1, '\x01');
  PutWords(outline, {0, 0, 1900, 0, 32767 - 1900});
  outline += std::string(2 * loops - 1, '\x01');
  return outline;
}

TEST(Font, AnOutlineThatWouldFlattenIntoMoreThan64MiBOfPointsDrawsNothing)
{
  // The last glyph, 203, becomes the square with loops, and 'H' a composite
  // of it alone, boxed like the square. Drawn at 5000 pixels to the em, the
  // square covers the image from row 3 down. With 100 loops it shows; 9000
  // loops would take 74 MB of points, and the glyph draws nothing instead.
  TestSupport::RecordingErrorHandler reports;  // the text is cut off at 64 pixels
  for (const auto& [loops, coverage] : {std::pair{100u, 255}, std::pair{9000u, 0}}) {
    const std::string bytes = Edited(FontFileEditor::BuiltIn(), [&](FontFileEditor& font) {
      font.SetLastGlyphOutline(SquareWithLoops(loops));
      // One component placed by offsets of a byte (both 0).
      std::string composite;
      PutWords(composite, {0xFFFF, 0, 0, 2000, 1900, 0x0002, 203, 0});
      font.SetBytes(font.Glyph(41), composite);
    });
    const auto font = FontFrom(bytes);
    ASSERT_NE(font, nullptr) << loops;
    font->SetPixelHeight(5000.0f);
    TextData data;
    const auto image = font->RasterizeText("H", data, 64);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[32 * data.mImageWidth + 32], coverage) << loops;
  }
}

}  // namespace

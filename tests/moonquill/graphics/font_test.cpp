// Sizes and placements here are worked out from the built-in font's own
// tables (DejaVu Sans: 2048 units per em, ascent 1901, descent -483, line
// gap 0, advance widths from 'hmtx', pairs from 'kern'), read with an
// independent font tool, never from this code's output. At point size 25
// one unit is 25/2048 pixel.

#include "moonquill/core/log.h"
#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/implementation/font.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace mqImplementation {
extern const unsigned char kBuiltInFontData[];
extern const std::size_t kBuiltInFontDataSize;
}  // namespace mqImplementation

namespace {

using mqImplementation::Font;
using mqImplementation::TextData;
using Moonquill::Graphics::GetFontManager;
using Moonquill::Graphics::kDefaultFontFile;

std::string BuiltInFontBytes()
{
  return std::string(reinterpret_cast<const char*>(mqImplementation::kBuiltInFontData),
                     mqImplementation::kBuiltInFontDataSize);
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
  EXPECT_EQ(GetFontManager()->GetFont("no_such_font.ttf"), nullptr);
  EXPECT_TRUE(errors.Contains("no_such_font.ttf"));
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
  Font* font = GetFontManager()->GetFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  font->SetPixelHeight(25.0f);
  EXPECT_EQ(font->GetTextWidth("A"), 18);
  EXPECT_EQ(font->GetTextHeight(), 31);
}

}  // namespace

// Texts drawn for real on a 3.2 core context, compared with the CPU
// rasterisation that their textures were made from.

#include "text_fixture.h"

#include "moonquill/core/log.h"
#include "moonquill/graphics/render_target.h"
#include "moonquill/graphics/text.h"
#include "moonquill/graphics/texture_manager.h"
#include "support/font_file_editor.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using Moonquill::Graphics::Color;
using Moonquill::Graphics::kDefaultFontFile;
using Moonquill::Graphics::Text;
using Moonquill::Graphics::theTextureManager;
using TestSupport::Rgba;

// An absolute system path, so the monospaced case below needs that font installed on the machine
// running the tests.
constexpr const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

using TextTest = TestSupport::TextFixture<TestSupport::GLContextFixture>;

// While the render target is bound, Pixel reads from the target and not from the screen. That is
// why the target is unbound only after ExpectScreenToShow has compared every pixel.
TEST_F(TextTest, RenderTargetShowsTheCpuRasterisationPixelForPixel)
{
  Text text("AVe\xE2\x82\xAC", 25.0f, kDefaultFontFile);
  // The four advances add up to 5075 font units, and the built-in font has 2048 units to the em.
  // At 25 that gives 5075 x 25 / 2048 = 61.95, which rounds up to 62.
  ASSERT_EQ(text.GetPixelWidth(), 62);  // 1401 + (1401 - 131) + (1260 - 159) + 1303 units
  ASSERT_EQ(text.GetPixelHeight(), 31);
  Moonquill::Graphics::RenderTarget target(kWidth, kHeight);
  target.BindRenderTarget();
  DrawFrame([&] { text.Render(); });
  ExpectScreenToShow("AVe\xE2\x82\xAC");
  target.UnbindRenderTarget();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TextTest, HalfTransparentTextFadesOnceLikeOtherPremultipliedDrawing)
{
  // 'l' covers column 3 fully from row 6 to 23.
  Text text("l", 25.0f, kDefaultFontFile);
  // The colour word is ARGB, so alpha is 0x80 = 128 on white.
  text.SetColor(Color(0x80FFFFFFu));
  DrawFrame([&] { text.Render(); });
  // Full coverage 255 with alpha 128 gives 128 in every channel. Applying the alpha twice, once in
  // the texture and once in blending, would give 64 instead.
  EXPECT_EQ(Pixel(3, 12), (Rgba{128, 128, 128, 128}));
  // A new colour on the same text object takes effect on the next draw.
  text.SetColor(Color(0xFFFF0000u));
  DrawFrame([&] { text.Render(); });
  EXPECT_EQ(Pixel(3, 12), (Rgba{255, 0, 0, 255}));
}

// An empty text has zero size and adds no bytes to the texture memory count, yet it can still be
// drawn; it leaves the pixel black.
TEST_F(TextTest, EmptyTextHasNoTextureUntilItGetsText)
{
  const std::uint64_t before = theTextureManager.GetTextureMemoryUsage();
  Text text("", 25.0f, kDefaultFontFile);
  EXPECT_EQ(text.GetPixelWidth(), 0);
  EXPECT_EQ(text.GetPixelHeight(), 0);
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before);
  DrawFrame([&] { text.Render(); });
  EXPECT_EQ(Pixel(3, 12), TestSupport::kBlack);

  text.SetText("l");
  EXPECT_EQ(text.GetPixelWidth(), 7);
  // The texture side rounds up to a power of two, so a 7 x 31 glyph takes 8 x 32 texels. The count
  // adds one byte per texel, not four.
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before + 8 * 32);
  DrawFrame([&] { text.Render(); });
  ExpectScreenToShow("l");
}

// Each Text's texture is counted from its creation until its destructor runs at the end of the
// inner block, or until SetText("") frees it early.
TEST_F(TextTest, TextureMemoryCountsEveryTextureByteUntilTheTextGoes)
{
  const std::uint64_t before = theTextureManager.GetTextureMemoryUsage();
  {
    Text small("A", 25.0f, kDefaultFontFile);    // 18 x 31: 32 x 32 texels
    Text large("AV", 50.0f, kDefaultFontFile);   // 66 x 60: 128 x 64 texels
    EXPECT_EQ(large.GetPixelWidth(), 66);        // ceil(2671 x 50/2048)
    // 18 x 31 rounds up to 32 x 32, and 66 x 60 rounds up to 128 x 64.
    EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before + 32 * 32 + 128 * 64);
    small.SetText("Hello, World!");              // 161 x 31: 256 x 32 texels
    // Replacing the text frees the old 32 x 32 texture and counts the new 256 x 32 one in its
    // place.
    EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before + 256 * 32 + 128 * 64);
    small.SetText("");
    EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before + 128 * 64);
  }
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before);
}

TEST_F(TextTest, TextsComeBackAsTheyWereInANewContext)
{
  const std::uint64_t before = theTextureManager.GetTextureMemoryUsage();
  Text first("AVe\xE2\x82\xAC", 25.0f, kDefaultFontFile);
  Text second("l", 50.0f, kDefaultFontFile);
  const std::uint64_t withTexts = theTextureManager.GetTextureMemoryUsage();

  // Unloading frees every text texture and zeroes the sizes but keeps the string, point size and
  // font. Reloading after the new context exists rebuilds the textures from those, which brings
  // the memory count back to withTexts.
  Moonquill::Graphics::UnloadAllTextObjects();
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), before);
  EXPECT_EQ(first.GetPixelWidth(), 0);
  RecreateContext();
  Moonquill::Graphics::ReloadAllTextObjects();

  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), withTexts);
  EXPECT_EQ(first.GetText(), "AVe\xE2\x82\xAC");
  EXPECT_EQ(first.GetPixelWidth(), 62);
  EXPECT_EQ(second.GetPixelHeight(), 60);  // still at point size 50
  DrawFrame([&] { first.Render(); });
  ExpectScreenToShow("AVe\xE2\x82\xAC");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TextTest, TextMadeWhileNoContextExistsGetsItsTextureWhenOneDoes)
{
  // With the basic renderer cleaned up, the Text below keeps its string but gets no texture, so
  // its width stays 0.
  mqImplementation::Renderer::CleanupBasicRenderer();
  Text text("AV", 25.0f, kDefaultFontFile);
  EXPECT_EQ(text.GetPixelWidth(), 0);
  mqImplementation::Renderer::InitializeBasicRenderer();
  Moonquill::Graphics::ReloadAllTextObjects();
  // AV is 1401 + 1270 = 2671 units, and 2671 x 25 / 2048 = 32.6 rounds up to 33.
  EXPECT_EQ(text.GetPixelWidth(), 33);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TextTest, EmptyFontNameSelectsTheBuiltInFontAgainAndSizeZeroKeepsTheSize)
{
  // 'A' in the monospaced face is 1233 units wide: 16 pixels at 25.
  Text text("A", 25.0f, kMonoFont);
  // 1233 x 25 / 2048 = 15.05, which rounds up to 16. For AA, 2466 x 25 / 2048 = 30.1 rounds up to
  // 31.
  EXPECT_EQ(text.GetPixelWidth(), 16);
  text.SetText("AA");
  EXPECT_EQ(text.GetPixelWidth(), 31);
  // A point size of 0 keeps the current 25. The built-in 'A' of 1401 units then measures 1401 x 25
  // / 2048 = 17.1, which rounds up to 18.
  text.SetText("A", 0.0f, kDefaultFontFile);
  EXPECT_EQ(text.GetFontFile(), kDefaultFontFile);
  EXPECT_EQ(text.GetPointSize(), 25.0f);
  EXPECT_EQ(text.GetPixelWidth(), 18);
}

TEST_F(TextTest, TextInAMissingOrUnsafeFontIsReportedOnceAndDrawsNothing)
{
  // The unsafe file sends the glyph reader's character map look-ups a
  // gigabyte past its end.
  TestSupport::TemporaryDirectory directory;
  TestSupport::FontFileEditor unsafe = TestSupport::FontFileEditor::BuiltIn();
  unsafe.MoveCharacterMaps(0x40000000);
  TestSupport::WriteFile("unsafe.ttf", unsafe.Bytes());
  const std::pair<std::string, std::string> fonts[] = {
      {"missing.ttf", ": No such file or directory; looked for in the working folder \"" +
                          std::filesystem::current_path().string() + "\""},
      {"unsafe.ttf", ""}};
  // Errors are cleared for each font. Two Texts in the same bad font must then yield exactly one
  // report between them, so the failure is reported once per font name, not once per Text.
  for (const auto& [font, because] : fonts) {
    mErrors.Clear();
    Text first("Score: 10", 25.0f, font);
    Text second("B", 25.0f, font);
    ASSERT_EQ(mErrors.Messages().size(), 1u) << mErrors.AllMessages();
    // Only the missing file's report names the working folder; for the unsafe file nothing follows
    // the quoted name.
    EXPECT_EQ(mErrors.Messages()[0], "mqExternalError: Was unable to load font from file: \"" + font + "\"" + because);
    EXPECT_EQ(first.GetPixelWidth(), 0);
    DrawFrame([&] { first.Render(); second.Render(); });
    // Neither text draws anything, so the pixel inside where the text would be stays black.
    EXPECT_EQ(Pixel(5, 12), TestSupport::kBlack) << font;
  }
}

// A warning in the log, not a report: a report would end the game over a
// long text.
TEST_F(TextTest, TextWiderThanTheLargestTextureIsLoggedAndCutOff)
{
  TestSupport::TemporaryDirectory directory;
  Moonquill::Core::OpenLog("log.txt", false);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // The texture side is capped at 32768 even when GL allows more.
  const int side = std::min(largest, 32768);
  // W is 2025 units: 24.7 pixels at 25.
  Text text(std::string(static_cast<std::size_t>(side / 24 + 10), 'W'), 25.0f, kDefaultFontFile);
  // The log is closed before it is read back, so the read sees the warning written during
  // construction.
  Moonquill::Core::CloseLog();
  // The width is cut to exactly the largest side rather than reported as an error.
  EXPECT_EQ(text.GetPixelWidth(), side);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  const std::string log = TestSupport::ReadFile("log.txt");
  EXPECT_NE(log.find("more than the largest texture side of " + std::to_string(side) + " pixels; it is cut off "
                     "there.\n"),
      std::string::npos)
      << log;
}

}  // namespace

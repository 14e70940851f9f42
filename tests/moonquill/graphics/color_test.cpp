/*
 * These tests pin down how Color turns a packed ARGB word into four float channels in 0..1 and
 * packs them back, both as ARGB and as ABGR with red in the low byte. They also cover how
 * out-of-range or NaN floats are clamped and truncated to bytes, how each palette value maps to a
 * fixed packed word with unknown values falling back to opaque white, and how SetColor
 * interpolates between two colours or snaps to an end.
 */
#include "moonquill/graphics/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Moonquill::Graphics::Color;
using Moonquill::Graphics::ColorPalette;

// One byte step as a float; the last test uses a hundredth of it as a tolerance, which is fine
// enough to tell 254/255 from 0.999.
constexpr float kByteStep = 1.0f / 255.0f;

// EXPECT_FLOAT_EQ allows a few units in the last place, so channels computed as byte/255 can be
// compared with literals such as 128.0f / 255.0f.
void ExpectChannels(const Color& color, float alpha, float red, float green, float blue)
{
  EXPECT_FLOAT_EQ(color.GetAlpha(), alpha);
  EXPECT_FLOAT_EQ(color.GetRed(), red);
  EXPECT_FLOAT_EQ(color.GetGreen(), green);
  EXPECT_FLOAT_EQ(color.GetBlue(), blue);
}

TEST(Color, PackedWordUnpacksToChannelsAndRepacksRedLowForVertices)
{
  const Color color(0x80FF0000u);
  ExpectChannels(color, 128.0f / 255.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(color.GetColorARGB(), 0x80FF0000u);
  // ABGR swaps only the red and blue bytes, so 0x80FF0000 becomes 0x800000FF while alpha 0x80 and
  // green 0x00 stay where they were.
  EXPECT_EQ(color.GetColorABGR(), 0x800000FFu);
  EXPECT_EQ(color.GetAlphaByte(), 0x80);
  EXPECT_EQ(color.GetRedByte(), 0xFF);
  EXPECT_EQ(color.GetGreenByte(), 0x00);
  EXPECT_EQ(color.GetBlueByte(), 0x00);
}

TEST(Color, EveryByteSurvivesTheRoundTripThroughFloats)
{
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    // Each byte appears in every channel, and red (255 - byte) and blue (byte ^ 0x5A) differ from
    // alpha and green, so a swapped or lost byte shows; for byte 0x10 the ARGB word is 0x10EF104A
    // and the expected ABGR word is 0x104A10EF.
    const std::uint32_t argb = byte << 24 | (255 - byte) << 16 | byte << 8 | (byte ^ 0x5A);
    const Color color(argb);
    const std::uint32_t abgr = byte << 24 | (byte ^ 0x5A) << 16 | byte << 8 | (255 - byte);
    EXPECT_EQ(color.GetColorABGR(), abgr) << byte;
  }
}

struct FloatPackingCase
{
  float alpha, red, green, blue;
  std::uint32_t argb;
  std::uint32_t abgr;
};

TEST(Color, FloatsAreClampedAndPackedByTruncation)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Packing multiplies by 255 and truncates after clamping: 0.999 gives 254.7, so 0xFE, not 0xFF;
  // 0.25 gives 63.75, so 0x3F; 0.2, 0.4 and 0.6 give 0x33, 0x66 and 0x99.
  const std::vector<FloatPackingCase> cases = {
      {2.0f, -1.0f, 0.5f, 1.0f, 0xFF007FFFu, 0xFFFF7F00u},  // 0.5 * 255 = 127.5 truncates
      {1.0f, 0.999f, 0.0f, 0.0f, 0xFFFE0000u, 0xFF0000FEu},
      {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u, 0x00000000u},
      {0.25f, 0.2f, 0.4f, 0.6f, 0x3F336699u, 0x3F996633u},
      {nan, 1.0f, nan, 1.0f, 0x00FF00FFu, 0x00FF00FFu},  // NaN counts as 0
  };
  for (const FloatPackingCase& test : cases) {
    const Color color(test.alpha, test.red, test.green, test.blue);
    EXPECT_EQ(color.GetColorARGB(), test.argb) << std::hex << test.argb;
    EXPECT_EQ(color.GetColorABGR(), test.abgr) << std::hex << test.argb;
    EXPECT_GE(color.GetAlpha(), 0.0f);
    EXPECT_LE(color.GetAlpha(), 1.0f);
  }
  // After clamping the floats keep their own values: green reads back as exactly 0.5, not the
  // 127/255 that its packed byte 0x7F would give.
  ExpectChannels(Color(2.0f, -1.0f, 0.5f, 1.0f), 1.0f, 0.0f, 0.5f, 1.0f);
}

TEST(Color, PaletteGivesItsPackedValuesAndUnknownValuesGiveOpaqueWhite)
{
  const std::vector<std::uint32_t> palette = {
      0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF,
      0xFFFF00FF, 0xFFC0C0C0, 0xFF808080, 0xFF404040, 0xFF996633, 0xFFBB00FF, 0xFF2E9FFF, 0xFFFF9F2E,
  };
  // Each enum value equals its index in the list, so the list's 17 entries cover values 0 to 16.
  for (std::size_t value = 0; value < palette.size(); ++value) {
    EXPECT_EQ(Color(static_cast<ColorPalette>(value)).GetColorARGB(), palette[value]) << value;
  }
  EXPECT_EQ(Color(ColorPalette::Orange).GetColorARGB(), 0xFFFF9F2Eu);
  // 17 is one past the last entry of the list above.
  const Color unknown(static_cast<ColorPalette>(17));
  EXPECT_EQ(unknown.GetColorARGB(), 0xFFFFFFFFu);
  ExpectChannels(unknown, 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST(Color, DefaultIsOpaqueWhiteLikeThePaletteWhites)
{
  const Color color;
  ExpectChannels(color, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(color.GetColorARGB(), 0xFFFFFFFFu);
  EXPECT_EQ(color.GetColorABGR(), 0xFFFFFFFFu);
  // Both of these palette values pack to 0xFFFFFFFF, the same word as the default.
  EXPECT_EQ(Color(ColorPalette::Opaque).GetColorARGB(), color.GetColorARGB());
  EXPECT_EQ(Color(ColorPalette::White).GetColorARGB(), color.GetColorARGB());
}

struct InterpolationCase
{
  float t;
  std::uint32_t argb;
};

TEST(Color, InterpolationBlendsInsideTheRangeAndSnapsToAnEndOutsideIt)
{
  const Color from(ColorPalette::Transparent);
  const Color to(ColorPalette::Opaque);
  // At t = 0.5 alpha is 0.5 x 255 = 127.5, truncated to 0x7F; t below 0 or above 1 gives the
  // nearer end exactly. Each case starts from Red, so a call that left the colour untouched would
  // show 0xFFFF0000.
  const std::vector<InterpolationCase> cases = {
      {0.5f, 0x7FFFFFFFu}, {-0.2f, 0x00FFFFFFu}, {1.3f, 0xFFFFFFFFu}, {0.0f, 0x00FFFFFFu}, {1.0f, 0xFFFFFFFFu},
  };
  for (const InterpolationCase& test : cases) {
    Color color(ColorPalette::Red);
    color.SetColor(test.t, from, to);
    EXPECT_EQ(color.GetColorARGB(), test.argb) << test.t;
  }
  Color half;
  half.SetColor(0.5f, from, to);
  // The float alpha stays at exactly 0.5 even though the packed byte is 0x7F.
  ExpectChannels(half, 0.5f, 1.0f, 1.0f, 1.0f);
}

TEST(Color, InterpolationOutsideTheRangeTakesThePackedWordOfTheEnd)
{
  // An end built from floats keeps its floats apart from its bytes; past the
  // end the colour is rebuilt from the end's packed word.
  const Color from(0.999f, 0.0f, 0.0f, 0.0f);
  Color color;
  color.SetColor(-1.0f, from, Color());
  EXPECT_EQ(color.GetColorARGB(), 0xFE000000u);
  // 0.999 and 254/255 differ by about 0.003, far more than this tolerance, so only a colour
  // rebuilt from the byte 0xFE passes.
  EXPECT_NEAR(color.GetAlpha(), 254.0f / 255.0f, kByteStep / 100.0f);
}

}  // namespace

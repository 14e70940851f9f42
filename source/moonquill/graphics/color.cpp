/*
 * Keeps a colour as four float channels and a packed ARGB word that every setter updates together.
 * Packed input is stored verbatim and unpacked into floats; float input is clamped, then packed by
 * truncation. The byte getters read the packed word, while GetColorABGR repacks the floats.
 */
#include "moonquill/graphics/color.h"

#include <algorithm>
#include <cstddef>

namespace {

// Indexed by ColorPalette value, so entries must stay in the enumeration's order.
constexpr std::uint32_t kPaletteARGB[] = {
    0xFFFFFFFF,  // Opaque
    0x00FFFFFF,  // Transparent
    0xFFFFFFFF,  // White
    0xFF000000,  // Black
    0xFFFF0000,  // Red
    0xFFFFFF00,  // Yellow
    0xFF00FF00,  // Green
    0xFF00FFFF,  // Cyan
    0xFF0000FF,  // Blue
    0xFFFF00FF,  // Magenta
    0xFFC0C0C0,  // LightGray
    0xFF808080,  // Gray
    0xFF404040,  // DarkGray
    0xFF996633,  // Brown
    0xFFBB00FF,  // Purple
    0xFF2E9FFF,  // SkyBlue
    0xFFFF9F2E,  // Orange
};
constexpr std::size_t kPaletteSize = sizeof(kPaletteARGB) / sizeof(kPaletteARGB[0]);

// A channel in 0..1 as a byte, truncated: 1 gives 255, 0.999 gives 254.
std::uint32_t ChannelByte(float channel)
{
  return static_cast<std::uint32_t>(channel * 255.0f);
}

float ByteChannel(std::uint32_t packed, int shift)
{
  // A byte of 0x80 gives 128 / 255, about 0.502.
  return static_cast<float>((packed >> shift) & 0xFF) / 255.0f;
}

// NaN becomes 0: it would pass any clamp and turning it into a byte is
// undefined.
float ClampChannel(float channel)
{
  // The negated test catches negatives and NaN alike: -0.5 and NaN give 0, 1.7 gives 1.
  if (!(channel >= 0.0f)) {
    return 0.0f;
  }
  return std::min(channel, 1.0f);
}

}  // namespace

namespace Moonquill::Graphics {

Color::Color() : mAlpha(1.0f), mRed(1.0f), mGreen(1.0f), mBlue(1.0f), mPacked(0xFFFFFFFF) {}

Color::Color(const std::uint32_t& argb) : Color()
{
  SetColor(argb);
}

Color::Color(const ColorPalette& color) : Color()
{
  const std::size_t index = static_cast<std::size_t>(color);
  // Bounds check against the table, so a cast-in value such as 40 keeps the default white.
  if (index < kPaletteSize) {
    SetColor(kPaletteARGB[index]);
  }
}

Color::Color(float alpha, float red, float green, float blue) : Color()
{
  SetColor(alpha, red, green, blue);
}

std::uint8_t Color::GetAlphaByte() const
{
  return static_cast<std::uint8_t>(mPacked >> 24);
}

std::uint8_t Color::GetRedByte() const
{
  return static_cast<std::uint8_t>(mPacked >> 16);
}

std::uint8_t Color::GetGreenByte() const
{
  return static_cast<std::uint8_t>(mPacked >> 8);
}

std::uint8_t Color::GetBlueByte() const
{
  return static_cast<std::uint8_t>(mPacked);
}

std::uint32_t Color::GetColorABGR() const
{
  // Red and blue swap places relative to the packed ARGB word.
  return ChannelByte(mAlpha) << 24 | ChannelByte(mBlue) << 16 | ChannelByte(mGreen) << 8 | ChannelByte(mRed);
}

void Color::SetColor(const std::uint32_t& argb)
{
  // Stored exactly as given, so GetColorARGB returns the input word unchanged.
  mPacked = argb;
  mAlpha = ByteChannel(argb, 24);
  mRed = ByteChannel(argb, 16);
  mGreen = ByteChannel(argb, 8);
  mBlue = ByteChannel(argb, 0);
}

void Color::SetColor(float alpha, float red, float green, float blue)
{
  mAlpha = ClampChannel(alpha);
  mRed = ClampChannel(red);
  mGreen = ClampChannel(green);
  mBlue = ClampChannel(blue);
  mPacked = ChannelByte(mAlpha) << 24 | ChannelByte(mRed) << 16 | ChannelByte(mGreen) << 8 | ChannelByte(mBlue);
}

void Color::SetColor(float t, const Color& from, const Color& to)
{
  if (t < 0.0f) {
    // Out-of-range t copies the endpoint's packed word, so no truncation loss occurs.
    SetColor(from.GetColorARGB());
    return;
  }
  if (t > 1.0f) {
    SetColor(to.GetColorARGB());
    return;
  }
  // t 0.5 from opaque black to opaque white gives 0.5 per colour channel, packed as 127 each with
  // alpha 255. A NaN t passes both tests above, and its NaN channels are clamped to 0.
  SetColor(from.mAlpha + (to.mAlpha - from.mAlpha) * t, from.mRed + (to.mRed - from.mRed) * t,
           from.mGreen + (to.mGreen - from.mGreen) * t, from.mBlue + (to.mBlue - from.mBlue) * t);
}

}  // namespace Moonquill::Graphics

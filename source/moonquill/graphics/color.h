#ifndef MOONQUILL_GRAPHICS_COLOR_H
#define MOONQUILL_GRAPHICS_COLOR_H

// The framework's colour value: four float channels for arithmetic, alpha
// first everywhere, each in 0..1, and the packed ARGB word that matches them
// (each byte is its float times 255, truncated) or that they were made from.

#include <cstdint>

namespace Moonquill::Graphics {

// Named colours of the palette constructor.
enum class ColorPalette : std::uint8_t
{
  Opaque = 0,
  Transparent = 1,
  White = 2,
  Black = 3,
  Red = 4,
  Yellow = 5,
  Green = 6,
  Cyan = 7,
  Blue = 8,
  Magenta = 9,
  LightGray = 10,
  Gray = 11,
  DarkGray = 12,
  Brown = 13,
  Purple = 14,
  SkyBlue = 15,
  Orange = 16,
};

class Color
{
public:
  // Opaque white.
  Color();

  // From a packed ARGB word; each channel is its byte / 255.
  explicit Color(const std::uint32_t& argb);

  // The palette value's packed word; a value outside the palette leaves
  // opaque white.
  explicit Color(const ColorPalette& color);

  // Each channel clamped to 0..1, then packed.
  Color(float alpha, float red, float green, float blue);

  float GetAlpha() const { return mAlpha; }
  float GetRed() const { return mRed; }
  float GetGreen() const { return mGreen; }
  float GetBlue() const { return mBlue; }

  // The channel's byte taken from the packed word.
  std::uint8_t GetAlphaByte() const;
  std::uint8_t GetRedByte() const;
  std::uint8_t GetGreenByte() const;
  std::uint8_t GetBlueByte() const;

  // The packed ARGB word: alpha in bits 24-31, blue in bits 0-7.
  std::uint32_t GetColorARGB() const { return mPacked; }

  // The vertex colour word, alpha << 24 | blue << 16 | green << 8 | red,
  // from the float channels: in memory it lies as red, green, blue, alpha.
  std::uint32_t GetColorABGR() const;

  // As the packed constructor.
  void SetColor(const std::uint32_t& argb);

  // As the four-float constructor.
  void SetColor(float alpha, float red, float green, float blue);

  // from + (to - from) * t per channel for t in 0..1; below 0 exactly from,
  // above 1 exactly to (their packed words).
  void SetColor(float t, const Color& from, const Color& to);

private:
  float mAlpha;
  float mRed;
  float mGreen;
  float mBlue;
  std::uint32_t mPacked;
};

}  // namespace Moonquill::Graphics

#endif

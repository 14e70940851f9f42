#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_FONT_H

// A parsed TrueType font: metrics, kerning and anti-aliased glyph coverage
// through stb_truetype. One Font serves every text of its file; each text
// sets the pixel height before it measures or rasterises. Holds no GL
// objects, so fonts outlive context loss. Main thread only.

#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/implementation/text_data.h"
#include "moonquill/graphics/implementation/texture_side.h"
#include "moonquill/graphics/pixel_space.h"

#include <stb_truetype.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mqImplementation {

class Font : public Moonquill::Core::Noncopyable
{
public:
  // An empty font of pixel height 25; only the creation functions below
  // give it font data.
  Font();
  ~Font();

  // Makes pixelHeight the em size in pixels and derives the scale and the
  // baseline row from it.
  void SetPixelHeight(float pixelHeight);

  // The pen movement for codepoint after previousCodepoint (0: none, so no
  // kerning) in pixels at the current scale. Negative code points stand for
  // the font's missing glyph.
  float GetAdvance(int codepoint, int previousCodepoint) const;

  // The text's width in whole pixels at the current scale. A width outside
  // 0..65535 is reported and clamped to that range.
  Moonquill::Graphics::PixelSpace GetTextWidth(const std::string& text) const;

  // Ascent, descent and line gap at the current scale, rounded up, plus one
  // row: the same for every text.
  Moonquill::Graphics::PixelSpace GetTextHeight() const;

  // Fills data's four sizes and returns the text's 8-bit coverage image of
  // mImageWidth x mImageHeight bytes, top row first; null when the memory
  // could not be had. A text wider or taller than maximumSide (a power of
  // two up to 32768) is reported and cut off at that side, so the image
  // never exceeds it.
  std::unique_ptr<std::uint8_t[]> RasterizeText(const std::string& text, TextData& data,
                                                int maximumSide = kLargestTextureSide) const;

  float GetPixelHeight() const { return mPixelHeight; }
  float GetScale() const { return mScale; }
  int GetBaseline() const { return mBaseline; }

private:
  friend std::unique_ptr<Font> CreateFontFromMemory(const std::uint8_t* fontFileData,
                                                    const std::size_t& fileSizeInBytes);
  friend std::unique_ptr<Font> CreateFontFromFile(const std::string& fontFile);

  // A font parsed from the whole file's bytes; null when they are unusable,
  // with the reason logged under source (what the bytes came from).
  static std::unique_ptr<Font> FromBytes(std::unique_ptr<std::uint8_t[]> fontData, std::size_t size,
                                         const std::string& source);

  // Takes the whole file; false (with the reason in fault) when it is no
  // TrueType font that can be read safely.
  bool Parse(std::unique_ptr<std::uint8_t[]> fontData, std::size_t size, std::string& fault);

  // The glyph of a code point; negative ones, and those the character map
  // sends to a glyph beyond the font's glyph count, get the missing glyph 0.
  int GlyphOf(int codepoint) const;

  // Draws one glyph's coverage into image at (x, y), kept inside width x
  // height; a brighter texel already there (an overlapping neighbour)
  // stays.
  void DrawGlyph(int glyph, float shift, int pen, std::uint8_t* image, const TextData& data) const;

  stbtt_fontinfo mFontInfo;
  std::unique_ptr<std::uint8_t[]> mFontData;
  float mPixelHeight;
  float mScale;
  int mBaseline;
};

// A new font from a copy of the bytes; null (with the reason logged) when
// they are no usable TrueType font.
std::unique_ptr<Font> CreateFontFromMemory(const std::uint8_t* fontFileData, const std::size_t& fileSizeInBytes);

// A new font from the whole file; null when it does not open (silently) or
// is no usable TrueType font (the reason logged with the file name).
std::unique_ptr<Font> CreateFontFromFile(const std::string& fontFile);

}  // namespace mqImplementation

#endif

/*
 * Loads TrueType bytes, has the font file checker vet them before stb_truetype reads them, and
 * turns UTF-8 text into an 8-bit coverage image. The creation functions copy or read the bytes
 * into a buffer the Font owns. Parse checks and initialises that buffer, and SetPixelHeight
 * derives the scale and baseline that every later measurement uses. RasterizeText sizes a
 * power-of-two image from GetTextWidth and GetTextHeight. It then walks the decoded code points
 * with a float pen, kerning and advancing it, and DrawGlyph draws each glyph at its subpixel
 * shift.
 */
#include "moonquill/graphics/implementation/font.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/implementation/font_file_check.h"
#include "moonquill/graphics/implementation/utf8_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

namespace mqImplementation {
namespace {

using Moonquill::Graphics::PixelSpace;

constexpr float kDefaultPixelHeight = 25.0f;
constexpr int kLargestPixelSpace = 65535;

// A side clamped to the PixelSpace range, reported when it was outside.
PixelSpace ClampToPixelSpace(int value, const char* message)
{
  // The bad value is reported, but the clamped value below is still returned.
  mq_error_if(value < 0 || value > kLargestPixelSpace, "%s", message);
  return static_cast<PixelSpace>(std::clamp(value, 0, kLargestPixelSpace));
}

// Cuts a text's side down to the largest texture side. Logged as a warning,
// not reported: the text is still drawn, and a report ends the game.
void ClipToTextureSide(PixelSpace& side, int maximumSide, const char* what, const std::string& text)
{
  Moonquill::Core::LogIf(side > maximumSide,
      "mqWarning: Text \"%.40s\" is %d pixels %s, more than the largest texture side of %d pixels; it is cut off "
      "there.\n",
      text.c_str(), side, what, maximumSide);
  side = static_cast<PixelSpace>(std::min<int>(side, maximumSide));
}

}  // namespace

Font::Font() : mFontInfo(), mPixelHeight(kDefaultPixelHeight), mScale(0.0f), mBaseline(0) {}

Font::~Font() = default;

void Font::SetPixelHeight(float pixelHeight)
{
  mPixelHeight = pixelHeight;
  mScale = stbtt_ScaleForMappingEmToPixels(&mFontInfo, pixelHeight);
  int ascent = 0;
  stbtt_GetFontVMetrics(&mFontInfo, &ascent, nullptr, nullptr);
  // Adding one and then truncating gives the row below the scaled ascent. For example, an ascent
  // of 1900 units at scale 0.0125 gives 23.75 + 1, which is row 24.
  mBaseline = static_cast<int>(ascent * mScale + 1.0f);
}

int Font::GlyphOf(int codepoint) const
{
  const int glyph = codepoint < 0 ? 0 : stbtt_FindGlyphIndex(&mFontInfo, codepoint);
  // A character map may name a glyph the font lacks; its metrics would be
  // read past the end of their table.
  return glyph >= 0 && glyph < mFontInfo.numGlyphs ? glyph : 0;
}

float Font::GetAdvance(int codepoint, int previousCodepoint) const
{
  const int glyph = GlyphOf(codepoint);
  int advance = 0;
  stbtt_GetGlyphHMetrics(&mFontInfo, glyph, &advance, nullptr);
  // A previous code point of 0 marks the first character, so no kerning pair is looked up.
  if (previousCodepoint != 0) {
    advance += stbtt_GetGlyphKernAdvance(&mFontInfo, GlyphOf(previousCodepoint), glyph);
  }
  return static_cast<float>(advance) * mScale;
}

PixelSpace Font::GetTextWidth(const std::string& text) const
{
  float width = 0.0f;
  int previous = 0;
  for (const char* at = text.c_str(); *at != '\0';) {
    int codepoint = 0;
    at = DecodeUtf8(at, codepoint);
    width += GetAdvance(codepoint, previous);
    previous = codepoint;
  }
  // Compared in float first: a huge sum does not fit an int.
  const float rounded = std::clamp(std::ceil(width), -1.0f, kLargestPixelSpace + 1.0f);
  return ClampToPixelSpace(static_cast<int>(rounded),
                           "mqInternalError: Text width is out of range of PixelSpace value, cast below.");
}

PixelSpace Font::GetTextHeight() const
{
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&mFontInfo, &ascent, &descent, &lineGap);
  // After the added row, the range is -1..65536, so an out-of-range height is still reported. For
  // example, ascent 1900, descent -500 and gap 0 at scale 0.0125 give ceil(30) + 1, which is 31.
  const float rounded =
      std::clamp(std::ceil(static_cast<float>(ascent - descent + lineGap) * mScale), -2.0f, kLargestPixelSpace + 0.0f);
  return ClampToPixelSpace(static_cast<int>(rounded) + 1,
                           "mqInternalError: Text height is out of range of PixelSpace value, cast below.");
}

void Font::DrawGlyph(int glyph, float shift, int pen, std::uint8_t* image, const TextData& data) const
{
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&mFontInfo, glyph, mScale, mScale, shift, 0.0f, &x0, &y0, &x1, &y1);
  // The box is clamped to the text's pixel area, so writes never leave the image.
  const int x = std::max(pen + x0, 0);
  const int y = std::max(mBaseline + y0, 0);
  const int width = std::min(x1 - x0, data.mPixelWidth - x);
  const int height = std::min(y1 - y0, data.mPixelHeight - y);
  if (width <= 0 || height <= 0) {
    return;
  }
  // Rendered apart and merged by maximum: glyph boxes of kerned pairs
  // overlap, and the later glyph must not blank the earlier one's edge.
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
  stbtt_MakeGlyphBitmapSubpixel(&mFontInfo, coverage.data(), width, height, width, mScale, mScale, shift, 0.0f,
                                glyph);
  for (int row = 0; row < height; ++row) {
    // Rows are mImageWidth apart because the image is padded to a power of two past mPixelWidth.
    std::uint8_t* target = image + static_cast<std::size_t>(y + row) * data.mImageWidth + x;
    const std::uint8_t* source = coverage.data() + static_cast<std::size_t>(row) * width;
    for (int column = 0; column < width; ++column) {
      target[column] = std::max(target[column], source[column]);
    }
  }
}

std::unique_ptr<std::uint8_t[]> Font::RasterizeText(const std::string& text, TextData& data, int maximumSide) const
{
  maximumSide = LargestPowerOfTwoUpTo(maximumSide);
  data.mPixelWidth = GetTextWidth(text);
  data.mPixelHeight = GetTextHeight();
  ClipToTextureSide(data.mPixelWidth, maximumSide, "wide", text);
  ClipToTextureSide(data.mPixelHeight, maximumSide, "tall", text);
  // Each side is rounded up to a power of two; a text 100 x 31 pixels gets a 128 x 32 image.
  data.mImageWidth = NextPowerOfTwo(data.mPixelWidth);
  data.mImageHeight = NextPowerOfTwo(data.mPixelHeight);

  const std::size_t byteCount = static_cast<std::size_t>(data.mImageWidth) * data.mImageHeight;
  // The `()` zero-fills the buffer, so texels no glyph covers stay transparent. nothrow turns an
  // allocation failure into the null check below.
  std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[byteCount]());
  if (!image) {
    Moonquill::Core::LogIf(true, "Failed to allocation memory for Text object. %dx%d pixels requested.\n",
                           data.mImageWidth, data.mImageHeight);
    return nullptr;
  }

  float pen = 0.0f;
  float shift = 0.0f;
  int previous = 0;
  for (const char* at = text.c_str(); *at != '\0';) {
    int codepoint = 0;
    at = DecodeUtf8(at, codepoint);
    const int glyph = GlyphOf(codepoint);
    if (previous != 0) {
      // Kerning moves the pen before this glyph is drawn. The fractional part of the pen becomes
      // the subpixel shift, and the truncated pen becomes the column.
      pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&mFontInfo, GlyphOf(previous), glyph)) * mScale;
      shift = pen - std::trunc(pen);
    }
    DrawGlyph(glyph, shift, static_cast<int>(pen), image.get(), data);
    int advance = 0;
    stbtt_GetGlyphHMetrics(&mFontInfo, glyph, &advance, nullptr);
    pen += static_cast<float>(advance) * mScale;
    shift = pen - std::trunc(pen);
    previous = codepoint;
  }
  return image;
}

bool Font::Parse(std::unique_ptr<std::uint8_t[]> fontData, std::size_t size, std::string& fault)
{
  fault = FindFontFileFault(fontData.get(), size);
  if (!fault.empty()) {
    return false;
  }
  // mFontInfo keeps pointers into this buffer, so it is stored in the Font before stb_truetype is
  // initialised. Offset 0 selects the first font in the data.
  mFontData = std::move(fontData);
  if (stbtt_InitFont(&mFontInfo, mFontData.get(), 0) == 0) {
    fault = "it is no TrueType font";
    return false;
  }
  // Only called after initialisation, because the scale and baseline read the font's own metrics.
  SetPixelHeight(kDefaultPixelHeight);
  return true;
}

std::unique_ptr<Font> Font::FromBytes(std::unique_ptr<std::uint8_t[]> fontData, std::size_t size,
                                      const std::string& source)
{
  std::unique_ptr<Font> font(new (std::nothrow) Font());
  if (!font) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqError: Could not allocate resource for the new font.");
    return nullptr;
  }
  std::string fault;
  if (!font->Parse(std::move(fontData), size, fault)) {
    // Logged rather than triggered, so the caller only gets null.
    Moonquill::Core::Log("mqExternalError: %s is unusable: %s.\n", source.c_str(), fault.c_str());
    return nullptr;
  }
  return font;
}

std::unique_ptr<Font> CreateFontFromMemory(const std::uint8_t* fontFileData, const std::size_t& fileSizeInBytes)
{
  // The Font keeps its own copy, so the caller may free fontFileData once this returns.
  std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[fileSizeInBytes]);
  if (!bytes) {
    return nullptr;
  }
  std::memcpy(bytes.get(), fontFileData, fileSizeInBytes);
  return Font::FromBytes(std::move(bytes), fileSizeInBytes,
                         "Font data of " + std::to_string(fileSizeInBytes) + " bytes");
}

std::unique_ptr<Font> CreateFontFromFile(const std::string& fontFile)
{
  // Opening at the end makes tellg return the file size, and tellg gives -1 when it fails.
  std::ifstream file(fontFile, std::ios::binary | std::ios::ate);
  if (!file) {
    return nullptr;
  }
  const std::streamoff size = file.tellg();
  if (size < 0) {
    return nullptr;
  }
  file.seekg(0);
  std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
  // The read fails on a file that is shorter than its reported size.
  if (!bytes || !file.read(reinterpret_cast<char*>(bytes.get()), size)) {
    return nullptr;
  }
  return Font::FromBytes(std::move(bytes), static_cast<std::size_t>(size), "Font file \"" + fontFile + "\"");
}

}  // namespace mqImplementation

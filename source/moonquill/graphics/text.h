#ifndef MOONQUILL_GRAPHICS_TEXT_H
#define MOONQUILL_GRAPHICS_TEXT_H

// One line of UTF-8 text in a TrueType font, drawn as a graphic. The whole
// string is rasterised on the CPU into an 8-bit texture whenever the text,
// size or font changes; drawing is then one quad. Line breaks and tabs are
// glyphs like any other. Every live text is registered so that the
// application can drop and rebuild all text textures when the OpenGL
// context goes and comes (UnloadAllTextObjects, ReloadAllTextObjects).
// Main thread only.

#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/pixel_space.h"

#include <memory>
#include <string>

namespace mqImplementation {
struct TextData;
}

namespace Moonquill::Graphics {

class Text : public Graphic, public Core::Noncopyable
{
public:
  // Shows text at pointSize (the em square in pixels) in fontFile
  // (kDefaultFontFile for the built-in font), then registers the text.
  Text(const std::string& text, float pointSize, const std::string& fontFile);

  // Unregisters; uncounts the texture's memory and deletes the texture
  // while a context exists.
  ~Text() override;

  // Replaces text, size and font and rebuilds the texture. A pointSize of 0
  // or less keeps the current size; an empty fontFile selects the built-in
  // font. An empty text, a font that cannot be loaded (reported by the font
  // manager) or a missing OpenGL context leaves no texture: the text then
  // measures 0 x 0 and draws nothing (ReloadAllTextObjects builds it once a
  // context exists). A text wider than the largest texture is reported and
  // cut off.
  void SetText(const std::string& text, float pointSize, const std::string& fontFile);

  // SetText with the current size and font.
  void SetText(const std::string& text);

  const std::string& GetText() const { return mText; }
  const std::string& GetFontFile() const { return mFontFile; }
  float GetPointSize() const { return mPointSize; }

  // The rasterised text's size in pixels; 0 without a texture.
  PixelSpace GetPixelWidth() const override;
  PixelSpace GetPixelHeight() const override;

  // Draws the text's quad from (0, 0) to its pixel size in local pixels,
  // tinted with the graphic's colour, in the 2D pass's premultiplied
  // blending.
  void OnRender() override;

private:
  friend void UnloadAllTextObjects();

  // Deletes the texture (the GL name only while a context exists) and
  // uncounts its memory.
  void ReleaseTexture(bool deleteGLTexture);

  std::unique_ptr<mqImplementation::TextData> mTextData;
  std::string mFontFile;
  std::string mText;
  float mPointSize;
};

// Rebuilds every registered text's texture from its own text, size and
// font, in construction order. Call once a new context exists.
void ReloadAllTextObjects();

// Drops every registered text's texture without GL calls (the names go with
// the old context) and uncounts its memory. Call when the context goes.
void UnloadAllTextObjects();

}  // namespace Moonquill::Graphics

#endif

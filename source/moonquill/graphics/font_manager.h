#ifndef MOONQUILL_GRAPHICS_FONT_MANAGER_H
#define MOONQUILL_GRAPHICS_FONT_MANAGER_H

// The cache of fonts by file name. Each file is parsed once and its font
// kept until the program ends; the empty name stands for the built-in font
// compiled into the program. Main thread only.

#include "moonquill/core/noncopyable.h"

#include <map>
#include <memory>
#include <string>

namespace mqImplementation {
class Font;
}

namespace Moonquill::Graphics {

// The font file name that selects the built-in font.
extern const std::string kDefaultFontFile;

class FontManager : public Core::Noncopyable
{
public:
  // The cached font of fontFile, loading it on the first request. A file
  // that cannot be loaded is reported once (with why when it cannot be read:
  // missing, with the working folder for a relative path, or a folder) and
  // cached as missing: this and every later request for it give null.
  mqImplementation::Font* GetFont(const std::string& fontFile);

private:
  friend FontManager* GetFontManager();

  // Puts the built-in font into the cache under "".
  FontManager();
  ~FontManager();

  std::map<std::string, std::unique_ptr<mqImplementation::Font>> mFonts;
};

// The one font manager, made (with the built-in font) on the first call and
// never destroyed.
FontManager* GetFontManager();

}  // namespace Moonquill::Graphics

#endif

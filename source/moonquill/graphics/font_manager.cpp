#include "moonquill/graphics/font_manager.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"
#include "moonquill/graphics/implementation/font.h"

#include <cstddef>

namespace mqImplementation {
// The built-in font file, compiled in from assets/dejavu_sans.ttf.
extern const unsigned char kBuiltInFontData[];
extern const std::size_t kBuiltInFontDataSize;
}  // namespace mqImplementation

namespace Moonquill::Graphics {

const std::string kDefaultFontFile;

FontManager::FontManager()
{
  mFonts[kDefaultFontFile] =
      mqImplementation::CreateFontFromMemory(mqImplementation::kBuiltInFontData, mqImplementation::kBuiltInFontDataSize);
  mq_error_if(!mFonts[kDefaultFontFile], "mqInternalError: The built-in font could not be loaded.");
}

FontManager::~FontManager() = default;

mqImplementation::Font* FontManager::GetFont(const std::string& fontFile)
{
  const auto cached = mFonts.find(fontFile);
  if (cached != mFonts.end()) {
    return cached->second.get();
  }
  // Asked first so that the report can say why a file could not be read.
  std::string unreadable;
  std::unique_ptr<mqImplementation::Font> font;
  if (mqImplementation::IsReadableRegularFile(fontFile, &unreadable)) {
    font = mqImplementation::CreateFontFromFile(fontFile);
  }
  const std::string because = unreadable.empty() ? std::string() : ": " + unreadable;
  mq_error_if(!font, "mqExternalError: Was unable to load font from file: \"%s\"%s", fontFile.c_str(),
              because.c_str());
  return mFonts.emplace(fontFile, std::move(font)).first->second.get();
}

FontManager* GetFontManager()
{
  // Never destroyed: texts may still be measured while static objects go.
  static FontManager* const sFontManager = new FontManager();
  return sFontManager;
}

}  // namespace Moonquill::Graphics

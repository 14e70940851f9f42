#ifndef MOONQUILL_GRAPHICS_EXTENSIONS_TEXTURE_PACKER_SHEET_H
#define MOONQUILL_GRAPHICS_EXTENSIONS_TEXTURE_PACKER_SHEET_H

// Texture atlases described in the packing tool's JSON-array layout, loaded
// as sprite sheets of theSpriteManager: every atlas frame becomes a sprite
// named by its "filename". No animations. Main thread only.

#include <string>

namespace Moonquill::Graphics {

// Reads the atlas description at filepath; its "meta"."image" is loaded
// relative to the folder of filepath. Only "frames" entries with "filename",
// "frame" ("x", "y", "w", "h") and optional "rotated" and "trimmed" are read;
// other keys are ignored. Rotated and trimmed frames are not supported. Every
// fault is reported, each naming the file, and then nothing is added: false.
// True once theSpriteManager took the sheet; false when it refused the name
// (reported by the manager, which keeps the first sheet).
bool LoadTexturePackerSheet(const std::string& spriteSheetName, const std::string& filepath);

}  // namespace Moonquill::Graphics

#endif

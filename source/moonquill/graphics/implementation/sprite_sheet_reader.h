#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_SPRITE_SHEET_READER_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_SPRITE_SHEET_READER_H

// The reader of the framework's sprite sheet files (version 2) behind
// SpriteManager::LoadSpriteSheetFromFile.

#include "moonquill/graphics/sprite_sheet.h"

#include <optional>
#include <string>

namespace mqImplementation {

// The sheet the file describes, named after the file, holding one reference
// to its texture. Reading goes on past most faults so that one load reports
// them all; when any report fired, a last one names the file, the texture
// reference is given back and the result is empty.
std::optional<Moonquill::Graphics::SpriteSheet> ReadSpriteSheetFile(const std::string& filepath);

}  // namespace mqImplementation

#endif

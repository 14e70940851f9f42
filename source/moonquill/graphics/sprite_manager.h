#ifndef MOONQUILL_GRAPHICS_SPRITE_MANAGER_H
#define MOONQUILL_GRAPHICS_SPRITE_MANAGER_H

// Sprite sheets by name: loaded from the framework's sprite sheet files (or
// handed over by other loaders), and the frames, sprites and animated
// sprites cut from them. The one manager, theSpriteManager, is built before
// main and lives until exit; sheets are never removed while the program
// runs, and the texture reference a loaded sheet took is kept as long.
// Main thread only, no lock.

#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/animated_sprite.h"
#include "moonquill/graphics/sprite.h"
#include "moonquill/graphics/sprite_sheet.h"

#include <map>
#include <string>

namespace Moonquill::Graphics {

class SpriteManager : public Core::Noncopyable
{
public:
  // Reads a sprite sheet file (version 2) and adds it under spriteSheetName.
  // The "texture" it names is loaded as written, not relative to the sheet
  // file. Every fault of the file is reported, each naming the file, and
  // then nothing is added: false. A name already taken is reported by
  // AddSpriteSheet: false, and the first sheet stays.
  bool LoadSpriteSheetFromFile(const std::string& spriteSheetName, const std::string& filepath);

  // Stores a copy of the sheet under the name. A name already taken is
  // reported and returns false; the stored sheet stays.
  bool AddSpriteSheet(const std::string& spriteSheetName, const SpriteSheet& sheet);

  // The frame of that sprite; a missing sheet or sprite is reported and
  // gives the placeholder frame of the invalid handle.
  SpriteFrame GetSpriteFrame(const std::string& spriteSheetName, const std::string& spriteName) const;

  // A sprite of that frame.
  Sprite GetSprite(const std::string& spriteSheetName, const std::string& spriteName) const;

  // An animated sprite of that frame with the sprite's own animations added
  // in name order; not playing.
  AnimatedSprite GetAnimatedSprite(const std::string& spriteSheetName, const std::string& spriteName) const;

  // Adds every animation the sheet holds for that sprite to sprite, each as
  // a sequence of the same name, in name order. Sheet animations reach a
  // sprite only when the sprite's "animations" list names them.
  void AddSpriteAnimations(const std::string& spriteSheetName, const std::string& spriteName,
                           AnimatedSprite& sprite) const;

  // A sprite of that texture file and frame (the texture manager caches the
  // file).
  Sprite GetSpriteFromFile(const std::string& textureFile, const PixelSpace& frameX, const PixelSpace& frameY,
                           const PixelSpace& frameWidth, const PixelSpace& frameHeight) const;

  // The sheet's texture; a missing sheet is reported and gives the invalid
  // handle.
  TextureHandle GetSpriteSheetTexture(const std::string& spriteSheetName) const;

  // Forgets every sheet without touching textures: for tests and tools that
  // must leave the process as they found it.
  void RemoveAllSpriteSheets() { mSheets.clear(); }

private:
  // The sheet of that name; a missing one is reported and gives nullptr.
  const SpriteSheet* FindSheet(const std::string& spriteSheetName) const;

  std::map<std::string, SpriteSheet> mSheets;
};

// The one sprite manager.
extern SpriteManager theSpriteManager;

}  // namespace Moonquill::Graphics

#endif

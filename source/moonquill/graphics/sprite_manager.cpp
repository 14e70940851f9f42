/*
 * Keeps sprite sheets in a name-ordered map inside the one global manager, and hands out frames,
 * sprites and animated sprites cut from them. Loading reads a file into a sheet and then stores a
 * copy through AddSpriteSheet. Every lookup by name goes through FindSheet, which reports a
 * missing name. The frame getters then fall back to the placeholder frame of the invalid handle.
 */
#include "moonquill/graphics/sprite_manager.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/implementation/sprite_sheet_reader.h"

#include <optional>

namespace Moonquill::Graphics {

SpriteManager theSpriteManager;

bool SpriteManager::LoadSpriteSheetFromFile(const std::string& spriteSheetName, const std::string& filepath)
{
  // An empty result means the read failed: nothing is added, and no texture is released here.
  const std::optional<SpriteSheet> sheet = mqImplementation::ReadSpriteSheetFile(filepath);
  if (!sheet) {
    return false;
  }
  if (!AddSpriteSheet(spriteSheetName, *sheet)) {
    // The refused sheet's reference goes; the stored sheet keeps its own.
    theTextureManager.DestroyTexture(sheet->GetTexture());
    return false;
  }
  return true;
}

bool SpriteManager::AddSpriteSheet(const std::string& spriteSheetName, const SpriteSheet& sheet)
{
  // emplace inserts only when the name is free. For a taken name, .second is false, the map keeps
  // the first sheet untouched, and the copy passed in is dropped.
  if (!mSheets.emplace(spriteSheetName, sheet).second) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "Attempting to add SpriteSheet \"%s\" which already exists in manager.",
                              spriteSheetName.c_str());
    return false;
  }
  return true;
}

const SpriteSheet* SpriteManager::FindSheet(const std::string& spriteSheetName) const
{
  const auto found = mSheets.find(spriteSheetName);
  if (found == mSheets.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "SpriteSheet with name %s does not exist.",
                              spriteSheetName.c_str());
    return nullptr;
  }
  // std::map never moves its elements on insert, so this pointer stays valid while the sheet stays
  // in the map; RemoveAllSpriteSheets ends that.
  return &found->second;
}

SpriteFrame SpriteManager::GetSpriteFrame(const std::string& spriteSheetName, const std::string& spriteName) const
{
  const SpriteSheet* sheet = FindSheet(spriteSheetName);
  // The fallback is built only after FindSheet has failed, and it makes no report of its own, so a
  // missing sheet is reported once here.
  return sheet != nullptr ? sheet->GetSpriteFrame(spriteName) : SpriteFrame::CreateWith(InvalidTextureHandle());
}

Sprite SpriteManager::GetSprite(const std::string& spriteSheetName, const std::string& spriteName) const
{
  return Sprite(GetSpriteFrame(spriteSheetName, spriteName));
}

AnimatedSprite SpriteManager::GetAnimatedSprite(const std::string& spriteSheetName,
                                                const std::string& spriteName) const
{
  // The sheet is looked up twice, once for the frame and once for the animations. A missing sheet
  // is therefore reported twice, and the sprite keeps the placeholder frame with no sequences.
  AnimatedSprite sprite(GetSpriteFrame(spriteSheetName, spriteName));
  AddSpriteAnimations(spriteSheetName, spriteName, sprite);
  return sprite;
}

void SpriteManager::AddSpriteAnimations(const std::string& spriteSheetName, const std::string& spriteName,
                                        AnimatedSprite& sprite) const
{
  const SpriteSheet* sheet = FindSheet(spriteSheetName);
  if (sheet == nullptr) {
    return;
  }
  // Each pair holds an animation's name and its sequence, and the sprite receives the sequence
  // under the same name.
  for (const auto& [name, sequence] : sheet->GetAnimationsForSprite(spriteName)) {
    sprite.AddSequence(name, sequence);
  }
}

Sprite SpriteManager::GetSpriteFromFile(const std::string& textureFile, const PixelSpace& frameX,
                                        const PixelSpace& frameY, const PixelSpace& frameWidth,
                                        const PixelSpace& frameHeight) const
{
  // This goes straight to the Sprite file constructor; the stored sheets play no part in it.
  return Sprite(textureFile, frameX, frameY, frameWidth, frameHeight);
}

TextureHandle SpriteManager::GetSpriteSheetTexture(const std::string& spriteSheetName) const
{
  const SpriteSheet* sheet = FindSheet(spriteSheetName);
  return sheet != nullptr ? sheet->GetTexture() : InvalidTextureHandle();
}

}  // namespace Moonquill::Graphics

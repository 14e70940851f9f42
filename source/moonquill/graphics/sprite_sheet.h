#ifndef MOONQUILL_GRAPHICS_SPRITE_SHEET_H
#define MOONQUILL_GRAPHICS_SPRITE_SHEET_H

// Named sprite frames and named animations on one texture: animations of
// the whole sheet, and each sprite's own. Sheets are kept by the sprite
// manager, which loads them from files. The sheet's name appears in its
// messages; the loaders set it to the file the sheet came from. A sheet
// holds no texture reference. Main thread only.

#include "moonquill/graphics/animated_sprite.h"
#include "moonquill/graphics/sprite_frame.h"

#include <map>
#include <string>
#include <vector>

namespace Moonquill::Graphics {

class SpriteSheet
{
public:
  using AnimationMap = std::map<std::string, AnimationSequence>;

  // An empty sheet with an empty name.
  explicit SpriteSheet(const TextureHandle& texture);

  // Stores the frame under the name. A name already used, a sheet without a
  // valid texture and a frame on another texture are reported and store
  // nothing.
  void AddSprite(const std::string& spriteName, const SpriteFrame& frame);

  // The sprite's frame; a missing sprite is reported and gives the
  // placeholder frame of the invalid handle.
  const SpriteFrame& GetSpriteFrame(const std::string& spriteName) const;

  // With an empty spriteName the animation belongs to the sheet, otherwise
  // to that sprite. A name already used there is reported; the existing
  // entry stays.
  void AddAnimation(const std::string& spriteName, const std::string& animationName,
                    const AnimationSequence& sequence);

  // Copies the named sheet animations into the sprite's own. Every name not
  // found is reported, all in one report; the others are copied. True when
  // all were found.
  bool AddAnimationsToSprite(const std::string& spriteName, const std::vector<std::string>& animationNames);

  // The sheet's animation, or the sprite's. A missing one is reported and
  // gives an empty sequence on the invalid handle.
  const AnimationSequence& GetAnimation(const std::string& animationName) const;
  const AnimationSequence& GetAnimation(const std::string& spriteName, const std::string& animationName) const;

  // The sprite's own animations; an empty map, without a report, when it has
  // none.
  const AnimationMap& GetAnimationsForSprite(const std::string& spriteName) const;

  const TextureHandle& GetTexture() const { return mTexture; }
  void SetTexture(const TextureHandle& texture) { mTexture = texture; }

  const std::string& GetName() const { return mName; }
  void SetName(const std::string& name) { mName = name; }

private:
  std::map<std::string, SpriteFrame> mSprites;
  AnimationMap mAnimations;
  std::map<std::string, AnimationMap> mSpriteAnimations;
  std::string mName;
  TextureHandle mTexture;
};

}  // namespace Moonquill::Graphics

#endif

/*
 * Keeps named frames and named animations for one texture in ordered maps, and reports each misuse
 * through Core::Error::TriggerError with the sheet's name at the end. Frames live in mSprites,
 * sheet-wide animations in mAnimations, and each sprite's own animations in mSpriteAnimations,
 * whose inner map AddAnimation creates on first use; a sprite name there need not have a frame in
 * mSprites. AddAnimationsToSprite copies entries from mAnimations through AddAnimation, so sheet
 * animations must be added before they are attached to a sprite. Failed lookups return references
 * to placeholder objects that live for the whole program instead of throwing.
 */
#include "moonquill/graphics/sprite_sheet.h"

#include "moonquill/core/error.h"

namespace {

using Moonquill::Graphics::AnimationSequence;
using Moonquill::Graphics::SpriteFrame;
using Moonquill::Graphics::SpriteSheet;

// What lookups of a sprite without animations, and failed lookups, give.
const SpriteSheet::AnimationMap kNoAnimations;
// Default-constructed; it is returned by reference, so it must outlive every caller.
const AnimationSequence kNoSequence;

}  // namespace

namespace Moonquill::Graphics {

// Only the handle is copied; RetainTexture is not called, so the sheet does not keep the texture
// alive.
SpriteSheet::SpriteSheet(const TextureHandle& texture) : mTexture(texture) {}

// The sprite messages end with the sheet's name, so that a report from a
// loaded sheet names its file.
void SpriteSheet::AddSprite(const std::string& spriteName, const SpriteFrame& frame)
{
  // The duplicate check runs first, so an existing name is reported as a duplicate even when the
  // texture checks would also fail.
  if (mSprites.count(spriteName) != 0) {
    Core::Error::TriggerError(
        __FILE__, __LINE__,
        "mqExternalError: Attempting to add sprite frame %s which already exists on sprite sheet. SpriteSheet: \"%s\"",
        spriteName.c_str(), mName.c_str());
    return;
  }
  // Frames cannot be added until SetTexture or the constructor gave the sheet a handle other than
  // InvalidTextureHandle().
  if (mTexture == InvalidTextureHandle()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Cannot add sprite %s without setting a texture first. SpriteSheet: \"%s\"",
                              spriteName.c_str(), mName.c_str());
    return;
  }
  // Every stored frame therefore shares the sheet's texture at the time it was added.
  if (frame.texture != mTexture) {
    Core::Error::TriggerError(
        __FILE__, __LINE__, "mqExternalError: Cannot add sprite %s with different texture than sheet. SpriteSheet: \"%s\"",
        spriteName.c_str(), mName.c_str());
    return;
  }
  // emplace does not overwrite, but the count check above has already ruled out an existing key.
  mSprites.emplace(spriteName, frame);
}

const SpriteFrame& SpriteSheet::GetSpriteFrame(const std::string& spriteName) const
{
  const auto found = mSprites.find(spriteName);
  if (found == mSprites.end()) {
    // Built once, on the first failed lookup, and kept as a function-local static so the returned
    // reference stays valid.
    static const SpriteFrame placeholder = SpriteFrame::CreateWith(InvalidTextureHandle());
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Sprite with name %s does not exist on sprite sheet. SpriteSheet: \"%s\"",
                              spriteName.c_str(), mName.c_str());
    return placeholder;
  }
  return found->second;
}

void SpriteSheet::AddAnimation(const std::string& spriteName, const std::string& animationName,
                               const AnimationSequence& sequence)
{
  if (spriteName.empty()) {
    // emplace leaves an existing entry in place and returns false in .second, so the first
    // sequence under a name stays.
    if (!mAnimations.emplace(animationName, sequence).second) {
      Core::Error::TriggerError(__FILE__, __LINE__,
                                "mqExternalError: Attempting to add animation \"%s\" which already exists on "
                                "SpriteSheet: \"%s\".",
                                animationName.c_str(), mName.c_str());
    }
    return;
  }
  // operator[] creates the sprite's inner map on first use, without checking that the sprite has a
  // frame.
  if (!mSpriteAnimations[spriteName].emplace(animationName, sequence).second) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Attempting to add animation \"%s\" which already exists in sprite "
                              "\"%s\" on SpriteSheet: \"%s\".",
                              animationName.c_str(), spriteName.c_str(), mName.c_str());
  }
}

bool SpriteSheet::AddAnimationsToSprite(const std::string& spriteName, const std::vector<std::string>& animationNames)
{
  std::string missing;
  for (const std::string& animationName : animationNames) {
    const auto found = mAnimations.find(animationName);
    if (found == mAnimations.end()) {
      // Names are collected for one report; for missing "walk" and "jump" this builds "walk"
      // "jump", each name quoted and separated by a space.
      missing += (missing.empty() ? "\"" : " \"") + animationName + "\"";
      continue;
    }
    // With an empty spriteName this targets mAnimations itself, where the name already exists, so
    // AddAnimation reports it as a duplicate.
    AddAnimation(spriteName, animationName, found->second);
  }
  if (!missing.empty()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Could not add animations to sprite with name \"%s\" because the "
                              "animation(s) with name(s): %s do not exist on SpriteSheet: \"%s\"",
                              spriteName.c_str(), missing.c_str(), mName.c_str());
  }
  // True when every name was found, even if AddAnimation reported some as already on the sprite.
  return missing.empty();
}

const AnimationSequence& SpriteSheet::GetAnimation(const std::string& animationName) const
{
  const auto found = mAnimations.find(animationName);
  if (found == mAnimations.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Animation with name \"%s\" does not exist in SpriteSheet: \"%s\".",
                              animationName.c_str(), mName.c_str());
    return kNoSequence;
  }
  return found->second;
}

const AnimationSequence& SpriteSheet::GetAnimation(const std::string& spriteName,
                                                   const std::string& animationName) const
{
  // A sprite that has a frame but no animations of its own is reported here as a missing sprite.
  const auto sprite = mSpriteAnimations.find(spriteName);
  if (sprite == mSpriteAnimations.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Sprite with name \"%s\" does not exist in SpriteSheet: \"%s\"",
                              spriteName.c_str(), mName.c_str());
    return kNoSequence;
  }
  const auto found = sprite->second.find(animationName);
  if (found == sprite->second.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Animation with name \"%s\" does not exist on the sprite with name: "
                              "\"%s\" in SpriteSheet: \"%s\".",
                              animationName.c_str(), spriteName.c_str(), mName.c_str());
    return kNoSequence;
  }
  return found->second;
}

const SpriteSheet::AnimationMap& SpriteSheet::GetAnimationsForSprite(const std::string& spriteName) const
{
  const auto found = mSpriteAnimations.find(spriteName);
  // Unlike GetAnimation, a miss is not reported.
  return found == mSpriteAnimations.end() ? kNoAnimations : found->second;
}

}  // namespace Moonquill::Graphics

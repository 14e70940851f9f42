#ifndef MOONQUILL_GRAPHICS_ANIMATED_SPRITE_H
#define MOONQUILL_GRAPHICS_ANIMATED_SPRITE_H

// Frame animation for sprites. An AnimationSequence is a list of frames on
// one texture, built frame by frame or cut from a SpriteMap grid. An
// AnimatedSprite owns named sequences and shows one of them over time,
// advancing at most one frame per update and dropping any overshoot, so a
// slow frame never skips frames. Main thread only.

#include "moonquill/graphics/sprite.h"
#include "moonquill/graphics/sprite_map.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Moonquill::Graphics {

class AnimationSequence
{
public:
  // An empty sequence on no texture (the invalid handle), without a report:
  // what a failed lookup gives.
  AnimationSequence();

  // An empty sequence on texture; an invalid texture is reported.
  explicit AnimationSequence(const TextureHandle& texture);

  // frameCount frames of the map from startFrameIndex on, row by row. A
  // frame the map cannot cut is reported and ends the sequence there.
  AnimationSequence(const SpriteMap& spriteMap, const std::size_t& startFrameIndex, const std::size_t& frameCount);

  // The map's frames at the listed indices, in that order (repeats allowed);
  // a frame the map cannot cut is reported and ends the sequence there.
  AnimationSequence(const SpriteMap& spriteMap, const std::vector<std::size_t>& frames);

  // Appends a frame, which must lie on the sequence's texture (a frame on
  // another one is reported and left out).
  void AddFrame(const SpriteFrame& frame);
  void AddFrame(const PixelSpace& frameX, const PixelSpace& frameY, const PixelSpace& frameWidth,
                const PixelSpace& frameHeight);

  // The frame at frameIndex; an index past the last frame (any index of an
  // empty sequence) is reported and gives the placeholder frame of the
  // invalid handle.
  const SpriteFrame& GetFrame(const std::size_t& frameIndex) const;
  std::size_t GetFrameCount() const { return mFrames.size(); }

  const TextureHandle& GetTexture() const { return mTexture; }

private:
  // Appends the frames of the map at the given indices until one fails.
  template<typename IndexRange>
  void AddMapFrames(const SpriteMap& spriteMap, const IndexRange& indices);

  TextureHandle mTexture;
  std::vector<SpriteFrame> mFrames;
};

class AnimatedSprite : public Sprite
{
public:
  // The time per frame that PlayAnimation gets when none is named: 1/30 s
  // until SetDefaultFramesPerSecond changes it.
  static const float& kDefaultTimePerFrame;

  // A sprite of that frame with no sequences, not playing.
  explicit AnimatedSprite(const SpriteFrame& frame);

  // A sprite of the file's frame that plays at once, looping: its sequence
  // "automatic" holds frameCount frames of the frame's size, taken left to
  // right and then row by row from the frame's corner. A file that cannot
  // be loaded leaves a sprite without sequences.
  AnimatedSprite(const std::string& textureFile, const PixelSpace& frameX, const PixelSpace& frameY,
                 const PixelSpace& frameWidth, const PixelSpace& frameHeight, const std::size_t& frameCount);

  // The frame of that sprite of that sheet of theSpriteManager, with every
  // animation the sheet holds for the sprite added under its name; not
  // playing yet.
  AnimatedSprite(const std::string& spriteSheetName, const std::string& spriteName);

  // Copies sequences and playing state; the copy's current sequence is its
  // own entry of the same name, never the source's.
  AnimatedSprite(const AnimatedSprite& other);
  AnimatedSprite& operator=(const AnimatedSprite& other);
  ~AnimatedSprite() override;

  // Adds a copy of the sequence. An empty name, a name already used and more
  // than 256 frames are reported and add nothing. The current sequence and
  // playing state stay.
  void AddSequence(const std::string& sequenceName, const AnimationSequence& sequence);

  // As above for a sequence cut from a map on the sprite's own texture (a map
  // on another texture is reported and adds nothing).
  void AddSequence(const std::string& sequenceName, const SpriteMap& spriteMap, const std::size_t& startFrameIndex,
                   const std::size_t& frameCount);
  void AddSequence(const std::string& sequenceName, const SpriteMap& spriteMap,
                   const std::vector<std::size_t>& frames);

  // Shows the sequence's first frame (its last when playing backward) and
  // plays it. An unknown name, an empty sequence and a timePerFrame outside
  // (0, 1] seconds are reported and change nothing. The time left on the
  // frame shown before is kept: from rest, the first update moves on.
  void PlayAnimation(const std::string& sequenceName, bool isLooping, bool isForward, float timePerFrame);
  // Once, forward, at kDefaultTimePerFrame.
  void PlayAnimation(const std::string& sequenceName);

  // Stops on the frame shown; the current sequence stays.
  void StopAnimation();

  bool IsAnimationPlaying() const { return mIsPlaying; }
  // True while the sequence of that name is current and playing.
  bool IsAnimationPlaying(const std::string& sequenceName) const;

  // The current sequence's name; "" when there is none.
  std::string GetCurrentSequenceName() const;

  // Advances one frame once the shown frame's time has run out.
  void OnUpdate(float deltaTime) override;

  // Sets the default time per frame to 1 / framesPerSecond for later
  // PlayAnimation calls; no check of its own (PlayAnimation checks).
  static void SetDefaultFramesPerSecond(int framesPerSecond);

private:
  using SequenceMap = std::map<std::string, AnimationSequence>;

  // The index after the shown one in the playing direction; false when a
  // sequence played once has reached its end.
  bool StepFrameIndex();
  void ShowCurrentFrame();
  // Points the current sequence at this sprite's entry of that name.
  void SetCurrentSequenceByName(const std::string& sequenceName);

  SequenceMap mSequences;
  const AnimationSequence* mCurrentSequence;
  std::uint32_t mCurrentFrameIndex;
  float mTimePerFrame;
  float mTimeLeft;
  bool mIsPlaying;
  bool mIsLooping;
  bool mIsForward;
};

}  // namespace Moonquill::Graphics

#endif

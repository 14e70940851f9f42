/*
 * Builds frame lists on one texture and plays them on a sprite. AnimationSequence collects
 * SpriteFrames one by one or cut from a SpriteMap through AddMapFrames, refusing frames on another
 * texture. AnimatedSprite keeps sequences in a name-keyed map and a raw pointer to the current
 * entry, which copying re-points by name. PlayAnimation picks a sequence and shows its first
 * frame; each OnUpdate subtracts elapsed time and, once it drops below zero, StepFrameIndex moves
 * one frame and ShowCurrentFrame hands it to the Sprite base.
 */
#include "moonquill/graphics/animated_sprite.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/sprite_manager.h"

namespace {

// AddSequence checks against this cap, so every frame index fits the uint32_t current index.
constexpr std::size_t kMostFramesInASequence = 256;
// A negative value means no frame time is running, so the first update after PlayAnimation steps
// at once.
constexpr float kRestingTimeLeft = -1.0f;
constexpr const char* kFrameIndexOutOfRange =
    "mqExternalError: Expected frameIndex to be within range: (0 <= frameIndex < frameCount";

// Read through the kDefaultTimePerFrame reference, so SetDefaultFramesPerSecond reaches later
// PlayAnimation calls; sprites already playing keep the value they copied into mTimePerFrame.
float sDefaultTimePerFrame = 1.0f / 30.0f;

// The frame indices start, start + 1, ... of a map sequence, without
// building the list.
struct IndexRun
{
  std::size_t start;
  std::size_t count;

  struct Iterator
  {
    std::size_t index;
    std::size_t operator*() const { return index; }
    Iterator& operator++()
    {
      ++index;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return index != other.index; }
  };

  Iterator begin() const { return {start}; }
  // One past the last index, so count 0 gives begin equal to end and no frames; start 2, count 3
  // visits 2, 3, 4.
  Iterator end() const { return {start + count}; }
};

}  // namespace

namespace Moonquill::Graphics {

// [AnimationSequence]

AnimationSequence::AnimationSequence() : mTexture(InvalidTextureHandle()) {}

AnimationSequence::AnimationSequence(const TextureHandle& texture) : mTexture(texture)
{
  mq_error_if(texture == InvalidTextureHandle(), "mqExternalError: Expected parameter texture to be a valid texture.");
}

AnimationSequence::AnimationSequence(const SpriteMap& spriteMap, const std::size_t& startFrameIndex,
                                     const std::size_t& frameCount) :
  AnimationSequence(spriteMap.GetTexture())
{
  // Both map constructors delegate to the texture constructor first, so an invalid map texture is
  // reported there and AddMapFrames then returns at once.
  AddMapFrames(spriteMap, IndexRun{startFrameIndex, frameCount});
}

AnimationSequence::AnimationSequence(const SpriteMap& spriteMap, const std::vector<std::size_t>& frames) :
  AnimationSequence(spriteMap.GetTexture())
{
  AddMapFrames(spriteMap, frames);
}

template<typename IndexRange>
void AnimationSequence::AddMapFrames(const SpriteMap& spriteMap, const IndexRange& indices)
{
  if (mTexture == InvalidTextureHandle()) {
    return;
  }
  // A frame the map cannot cut has been reported; the frames after it would
  // only repeat the report (a count of 65535 past the grid would make as
  // many).
  for (const std::size_t index : indices) {
    const SpriteFrame frame = spriteMap.GetSpriteFrame(index);
    // mTexture is valid here, so any frame on another texture, an invalid-handle frame included,
    // ends the loop.
    if (frame.texture != mTexture) {
      return;
    }
    mFrames.push_back(frame);
  }
}

void AnimationSequence::AddFrame(const SpriteFrame& frame)
{
  if (mTexture == InvalidTextureHandle()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Expected texture handle to be valid before a frame is added.");
    return;
  }
  if (frame.texture != mTexture) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalErro: Expected frame texture to be the same as the texture of sequence.");
    return;
  }
  mFrames.push_back(frame);
}

void AnimationSequence::AddFrame(const PixelSpace& frameX, const PixelSpace& frameY, const PixelSpace& frameWidth,
                                 const PixelSpace& frameHeight)
{
  if (mTexture == InvalidTextureHandle()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Expected texture handle to be valid before a frame is added.");
    return;
  }
  // The frame is made on mTexture, so the texture check in the other overload passes.
  AddFrame(SpriteFrame::CreateWith(mTexture, frameX, frameY, frameWidth, frameHeight));
}

const SpriteFrame& AnimationSequence::GetFrame(const std::size_t& frameIndex) const
{
  if (frameIndex >= mFrames.size()) {
    // Built once on the first out-of-range call and kept for the run, so the returned reference
    // stays valid.
    static const SpriteFrame placeholder = SpriteFrame::CreateWith(InvalidTextureHandle());
    Core::Error::TriggerError(__FILE__, __LINE__, "%s", kFrameIndexOutOfRange);
    return placeholder;
  }
  return mFrames[frameIndex];
}

// [AnimatedSprite]

const float& AnimatedSprite::kDefaultTimePerFrame = sDefaultTimePerFrame;

AnimatedSprite::AnimatedSprite(const SpriteFrame& frame) :
  Sprite(frame),
  mCurrentSequence(nullptr),
  mCurrentFrameIndex(0),
  mTimePerFrame(kDefaultTimePerFrame),
  mTimeLeft(kRestingTimeLeft),
  mIsPlaying(false),
  mIsLooping(false),
  mIsForward(true)
{
}

AnimatedSprite::AnimatedSprite(const std::string& textureFile, const PixelSpace& frameX, const PixelSpace& frameY,
                               const PixelSpace& frameWidth, const PixelSpace& frameHeight,
                               const std::size_t& frameCount) :
  AnimatedSprite(Sprite(textureFile, frameX, frameY, frameWidth, frameHeight).GetSpriteFrame())
{
  const SpriteFrame& first = GetSpriteFrame();
  if (first.texture == InvalidTextureHandle()) {
    return;  // the file or the frame has been reported
  }
  // Each grid cell takes the first frame's own size, with frameX and frameY as the grid's origin.
  const SpriteMap grid(first.texture, first.GetPixelWidth(), first.GetPixelHeight(), 0, 0, frameX, frameY);
  AddSequence("automatic", grid, 0, frameCount);
  // Traced: frameCount 0 adds an empty sequence, which PlayAnimation reports; frameCount above 256
  // adds nothing, so PlayAnimation reports an unknown name. Either way the sprite keeps its first
  // frame and does not play.
  PlayAnimation("automatic", true, true, kDefaultTimePerFrame);
}

AnimatedSprite::AnimatedSprite(const std::string& spriteSheetName, const std::string& spriteName) :
  AnimatedSprite(theSpriteManager.GetSpriteFrame(spriteSheetName, spriteName))
{
  theSpriteManager.AddSpriteAnimations(spriteSheetName, spriteName, *this);
}

// mCurrentSequence starts null instead of copying other's pointer, which points into other's map
// and would dangle once other is destroyed.
AnimatedSprite::AnimatedSprite(const AnimatedSprite& other) :
  Sprite(other),
  mSequences(other.mSequences),
  mCurrentSequence(nullptr),
  mCurrentFrameIndex(other.mCurrentFrameIndex),
  mTimePerFrame(other.mTimePerFrame),
  mTimeLeft(other.mTimeLeft),
  mIsPlaying(other.mIsPlaying),
  mIsLooping(other.mIsLooping),
  mIsForward(other.mIsForward)
{
  SetCurrentSequenceByName(other.GetCurrentSequenceName());
}

AnimatedSprite& AnimatedSprite::operator=(const AnimatedSprite& other)
{
  if (this == &other) {
    return *this;
  }
  Sprite::operator=(other);
  mSequences = other.mSequences;
  mCurrentFrameIndex = other.mCurrentFrameIndex;
  mTimePerFrame = other.mTimePerFrame;
  mTimeLeft = other.mTimeLeft;
  mIsPlaying = other.mIsPlaying;
  mIsLooping = other.mIsLooping;
  mIsForward = other.mIsForward;
  // Must follow the map assignment: the old pointer pointed into entries that assignment replaced.
  SetCurrentSequenceByName(other.GetCurrentSequenceName());
  return *this;
}

AnimatedSprite::~AnimatedSprite() = default;

void AnimatedSprite::SetCurrentSequenceByName(const std::string& sequenceName)
{
  mCurrentSequence = nullptr;
  if (sequenceName.empty()) {
    return;
  }
  const SequenceMap::const_iterator found = mSequences.find(sequenceName);
  // Both callers pass a name taken from a map with the same keys, so a miss means inconsistent
  // state; playing stops because OnUpdate needs a sequence.
  if (found == mSequences.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqInternalError: Expected to find the sequence by name to reset current.");
    mIsPlaying = false;
    return;
  }
  mCurrentSequence = &found->second;
}

void AnimatedSprite::AddSequence(const std::string& sequenceName, const AnimationSequence& sequence)
{
  if (sequenceName.empty()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: Expected sequenceName to not be an empty string.");
    return;
  }
  // Checked here so a duplicate is reported; emplace alone would keep the old entry without a
  // word.
  if (mSequences.count(sequenceName) != 0) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: A sequence with name \"%s\" already exists in this AnimatedSprite.",
                              sequenceName.c_str());
    return;
  }
  if (sequence.GetFrameCount() > kMostFramesInASequence) {
    Core::Error::TriggerError(
        __FILE__, __LINE__, "mqExternalError: Expected sequence to contain no more than 256 frames of animation.");
    return;
  }
  // Map entries stay where they are when others are inserted, so the
  // current sequence pointer remains valid.
  mSequences.emplace(sequenceName, sequence);
}

void AnimatedSprite::AddSequence(const std::string& sequenceName, const SpriteMap& spriteMap,
                                 const std::size_t& startFrameIndex, const std::size_t& frameCount)
{
  if (spriteMap.GetTexture() != GetSpriteFrame().texture) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: SpriteMap Texture is different from AnimatedSprite texture.");
    return;
  }
  AddSequence(sequenceName, AnimationSequence(spriteMap, startFrameIndex, frameCount));
}

void AnimatedSprite::AddSequence(const std::string& sequenceName, const SpriteMap& spriteMap,
                                 const std::vector<std::size_t>& frames)
{
  if (spriteMap.GetTexture() != GetSpriteFrame().texture) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: SpriteMap Texture is different from AnimatedSprite texture.");
    return;
  }
  AddSequence(sequenceName, AnimationSequence(spriteMap, frames));
}

void AnimatedSprite::PlayAnimation(const std::string& sequenceName, bool isLooping, bool isForward,
                                   float timePerFrame)
{
  const SequenceMap::const_iterator found = mSequences.find(sequenceName);
  if (found == mSequences.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: Expected to find an animation named %s to play.",
                              sequenceName.c_str());
    return;
  }
  // A negated range test, so NaN, which fails every comparison, is rejected too; 1/30 passes, 0
  // and 2 do not.
  if (!(timePerFrame > 0.0f && timePerFrame <= 1.0f)) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Expected timePerFrame to be within range: (0.0f < timePerFrame <= 1.0)");
    return;
  }
  // An empty sequence has no first frame to show.
  if (found->second.GetFrameCount() == 0) {
    Core::Error::TriggerError(__FILE__, __LINE__, "%s", kFrameIndexOutOfRange);
    return;
  }
  mTimePerFrame = timePerFrame;
  mIsLooping = isLooping;
  mIsForward = isForward;
  mCurrentSequence = &found->second;
  // The check above guarantees at least one frame, so count - 1 cannot wrap; 5 frames played
  // backward start at index 4.
  mCurrentFrameIndex = isForward ? 0 : static_cast<std::uint32_t>(mCurrentSequence->GetFrameCount() - 1);
  // Shown before mIsPlaying is set, so the first frame appears even before any update.
  ShowCurrentFrame();
  mIsPlaying = true;
}

void AnimatedSprite::PlayAnimation(const std::string& sequenceName)
{
  PlayAnimation(sequenceName, false, true, kDefaultTimePerFrame);
}

void AnimatedSprite::StopAnimation()
{
  mIsPlaying = false;
  // Back to rest, so the next PlayAnimation steps at its first update instead of finishing the old
  // frame time.
  mTimeLeft = kRestingTimeLeft;
}

bool AnimatedSprite::IsAnimationPlaying(const std::string& sequenceName) const
{
  // The null check matters for an empty query: with no current sequence the lookup gives "", which
  // would otherwise match.
  return mIsPlaying && mCurrentSequence != nullptr && GetCurrentSequenceName() == sequenceName;
}

std::string AnimatedSprite::GetCurrentSequenceName() const
{
  for (const SequenceMap::value_type& entry : mSequences) {
    if (&entry.second == mCurrentSequence) {
      return entry.first;
    }
  }
  return "";
}

void AnimatedSprite::OnUpdate(float deltaTime)
{
  if (!mIsPlaying) {
    return;
  }
  if (mCurrentSequence == nullptr) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqInternalError: Expected mCurrentSequence to be a valid sequence when playing.");
    mIsPlaying = false;
    return;
  }
  mTimeLeft -= deltaTime;
  // At 1/30 s per frame, 0.033 left minus a 0.05 s update gives -0.017: one frame steps, time left
  // restarts at 0.033 and the 0.017 overshoot is dropped. A NaN time left fails the test and never
  // steps.
  if (!(mTimeLeft < 0.0f)) {
    return;
  }
  // When a one-shot sequence ends, the index stays on its end frame, so showing it again changes
  // nothing visible while playing stops.
  mIsPlaying = StepFrameIndex();
  ShowCurrentFrame();
  mTimeLeft = mTimePerFrame;
}

bool AnimatedSprite::StepFrameIndex()
{
  const std::uint32_t lastIndex = static_cast<std::uint32_t>(mCurrentSequence->GetFrameCount() - 1);
  if (mIsForward) {
    if (mCurrentFrameIndex < lastIndex) {
      ++mCurrentFrameIndex;
      return true;
    }
    // Forward once stays on the last frame; looping wraps, so 4 frames go 0, 1, 2, 3, 0.
    mCurrentFrameIndex = mIsLooping ? 0 : mCurrentFrameIndex;
    return mIsLooping;
  }
  if (mCurrentFrameIndex > 0) {
    --mCurrentFrameIndex;
    return true;
  }
  // Backward mirrors it: looping wraps 0 to lastIndex (4 frames: 3, 2, 1, 0, 3); once stays on 0.
  mCurrentFrameIndex = mIsLooping ? lastIndex : 0;
  return mIsLooping;
}

void AnimatedSprite::ShowCurrentFrame()
{
  SetSpriteFrame(mCurrentSequence->GetFrame(mCurrentFrameIndex));
}

void AnimatedSprite::SetDefaultFramesPerSecond(int framesPerSecond)
{
  // 60 gives about 0.0167 s; values below 1 give a time PlayAnimation rejects, so default plays
  // are reported.
  sDefaultTimePerFrame = 1.0f / static_cast<float>(framesPerSecond);
}

}  // namespace Moonquill::Graphics

/*
 * Moves a player through the key frames of its animation data and writes each reached frame's
 * section matrices into the target mesh. Time only moves forward through Update, which advances at
 * most one frame per call. Reaching the last frame makes the next Update jump back to frame 0
 * through SetFrame.
 */
#include "bwk/animation_player.h"

#include "moonquill/core/error.h"

namespace Brasswick {

AnimationPlayer::AnimationPlayer(const AnimationData* data, Mesh* target) :
  mData(data),
  mTarget(target),
  mTime(0.0f),
  mFrame(0)
{
  // The members are set anyway, so a player built from null pointers keeps them and relies on the
  // null checks in GetFrameCount and ApplyFrame.
  mq_error_if(data == nullptr || target == nullptr,
      "bwkError: An animation player needs animation data and a target mesh.");
}

std::size_t AnimationPlayer::GetFrameCount() const
{
  return mData == nullptr ? 0 : mData->GetFrameCount();
}

bool AnimationPlayer::IsFrame(std::size_t frameIndex) const
{
  // The report comes first; the comparison below then gives the caller false, so an out-of-range
  // index is both reported and ignored.
  mq_error_if(frameIndex >= GetFrameCount(), "bwkError: Frame index %zu is out of range: the animation has %zu frames.",
      frameIndex, GetFrameCount());
  return frameIndex < GetFrameCount();
}

void AnimationPlayer::SetFrame(std::size_t frameIndex)
{
  // IsFrame has already reported a bad index, so time, frame and mesh stay as they were.
  if (!IsFrame(frameIndex)) {
    return;
  }
  mFrame = frameIndex;
  mTime = mData->GetFrameTime(frameIndex);
  ApplyFrame(frameIndex);
}

void AnimationPlayer::ApplyFrame(std::size_t frameIndex)
{
  // A player without a target was reported when it was made.
  if (mTarget == nullptr || !IsFrame(frameIndex)) {
    return;
  }
  // Sections are matched by position, so animation section s sets mesh section s.
  for (std::size_t section = 0; section < mData->GetSectionCount(); ++section) {
    mTarget->SetSectionTransform(mData->GetSectionMatrix(frameIndex, section), section);
  }
}

void AnimationPlayer::Update(float deltaTime)
{
  const std::size_t frameCount = GetFrameCount();
  if (frameCount == 0) {
    return;
  }
  // Example with frames at times 0 and 1: an Update that lands on frame 1 stops there, and the
  // Update after it restarts at frame 0.
  if (mFrame + 1 >= frameCount) {
    SetFrame(0);
    return;
  }
  mTime += deltaTime;
  // The comparison is strict, so a time exactly equal to the next frame's time does not advance
  // yet.
  if (mData->GetFrameTime(mFrame + 1) < mTime) {
    ++mFrame;
  }
  if (mFrame + 1 < frameCount) {
    InterpolateFrames();
    return;
  }
  // The time is snapped back to the last frame's own time before the frame is written.
  mTime = mData->GetFrameTime(mFrame);
  ApplyFrame(mFrame);
}

void AnimationPlayer::InterpolateFrames()
{
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "bwkError: The change to Mesh handling broke this.");
}

}  // namespace Brasswick

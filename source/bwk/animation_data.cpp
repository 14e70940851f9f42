/*
 * Holds keyframe tables and answers lookups with range checks. IsFrame and IsSection report a bad
 * index and return false, and each getter then falls back to a neutral value instead of reading
 * past a vector. CreateAnimationData is the checked way in; the constructor itself copies the
 * lists without checking the matrix count.
 */
#include "bwk/animation_data.h"

#include "moonquill/core/error.h"

namespace Brasswick {

AnimationData::AnimationData(const std::vector<float>& frameTimes, const std::vector<std::string>& sectionNames,
    const std::vector<Matrix4>& matrices) :
  mFrameTimes(frameTimes),
  mSectionNames(sectionNames),
  mMatrices(matrices)
{
}

bool AnimationData::IsFrame(std::size_t frameIndex) const
{
  mq_error_if(frameIndex >= mFrameTimes.size(),
      "bwkError: Frame index %zu is out of range: the animation has %zu frames.", frameIndex, mFrameTimes.size());
  // The test is returned again so the guard still holds when the report returns instead of
  // throwing.
  return frameIndex < mFrameTimes.size();
}

bool AnimationData::IsSection(std::size_t sectionIndex) const
{
  mq_error_if(sectionIndex >= mSectionNames.size(),
      "bwkError: Section index %zu is out of range: the animation has %zu sections.", sectionIndex,
      mSectionNames.size());
  return sectionIndex < mSectionNames.size();
}

float AnimationData::GetFrameTime(std::size_t frameIndex) const
{
  return IsFrame(frameIndex) ? mFrameTimes[frameIndex] : 0.0f;
}

std::string AnimationData::GetSectionName(std::size_t sectionIndex) const
{
  return IsSection(sectionIndex) ? mSectionNames[sectionIndex] : std::string();
}

Matrix4 AnimationData::GetSectionMatrix(std::size_t frameIndex, std::size_t sectionIndex) const
{
  // The || short-circuits, so a call with both indices bad reports only the frame.
  if (!IsFrame(frameIndex) || !IsSection(sectionIndex)) {
    return Matrix4();
  }
  // Example: with 3 sections, frame 2 and section 1 read record 2 x 3 + 1 = 7.
  return mMatrices[frameIndex * mSectionNames.size() + sectionIndex];
}

AnimationData* CreateAnimationData(const std::vector<float>& frameTimes,
    const std::vector<std::string>& sectionNames, const std::vector<Matrix4>& matrices)
{
  // Empty lists pass: 0 frames needs 0 matrices, giving data on which every lookup is out of
  // range.
  if (matrices.size() != frameTimes.size() * sectionNames.size()) {
    mq_error_if(true, "bwkError: Animation data needs %zu matrices (%zu frames x %zu sections), got %zu.",
        frameTimes.size() * sectionNames.size(), frameTimes.size(), sectionNames.size(), matrices.size());
    return nullptr;
  }
  return new AnimationData(frameTimes, sectionNames, matrices);
}

void DestroyAnimationData(AnimationData* data)
{
  delete data;
}

}  // namespace Brasswick

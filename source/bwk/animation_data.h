#ifndef BWK_ANIMATION_DATA_H
#define BWK_ANIMATION_DATA_H

// Keyframe animation of a mesh built from named sections: the times of the
// key frames, the names of the animated sections and one matrix per frame
// and section, frame by frame (the matrix of frame f and section s is
// record f x section count + s). The data is read-only once made; players
// (animation_player.h) read it without owning it.
//
// An index past the end is reported as a bwkError naming the index and the
// count, and gives a neutral value (0, "", the identity).

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_matrix.h"

#include <string>
#include <vector>

namespace Brasswick {

using Moonquill::Math::Matrix4;

class AnimationData : public Moonquill::Core::Noncopyable
{
public:
  // Copies of the three lists; there must be frame count x section count
  // matrices (CreateAnimationData checks that).
  AnimationData(const std::vector<float>& frameTimes, const std::vector<std::string>& sectionNames,
      const std::vector<Matrix4>& matrices);

  std::size_t GetFrameCount() const { return mFrameTimes.size(); }
  float GetFrameTime(std::size_t frameIndex) const;

  std::size_t GetSectionCount() const { return mSectionNames.size(); }
  std::string GetSectionName(std::size_t sectionIndex) const;

  Matrix4 GetSectionMatrix(std::size_t frameIndex, std::size_t sectionIndex) const;

private:
  // False, after a report, for an index past the end.
  bool IsFrame(std::size_t frameIndex) const;
  bool IsSection(std::size_t sectionIndex) const;

  std::vector<float> mFrameTimes;
  std::vector<std::string> mSectionNames;
  std::vector<Matrix4> mMatrices;
};

// New data holding copies of the lists (the caller owns it and ends it with
// DestroyAnimationData). A matrix count other than frame count x section
// count is reported and gives null.
AnimationData* CreateAnimationData(const std::vector<float>& frameTimes,
    const std::vector<std::string>& sectionNames, const std::vector<Matrix4>& matrices);

// Null does nothing.
void DestroyAnimationData(AnimationData* data);

// Reads an "ANMa" text file: the magic, a version, the section count and
// names, the frame count and times, then a matrix of 16 numbers per frame
// and section. A file that cannot be opened, that does not start with the
// magic word or whose version is 0 gives null without a report; any other
// fault (a missing or malformed token, a count larger than what the file
// can hold) is reported as a bwkDataError naming the file and the place,
// and gives null. The caller owns the result.
AnimationData* LoadAnimationFromFile(const std::string& filepath);

}  // namespace Brasswick

#endif

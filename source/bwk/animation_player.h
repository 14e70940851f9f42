#ifndef BWK_ANIMATION_PLAYER_H
#define BWK_ANIMATION_PLAYER_H

// Plays keyframe animation data on a section mesh: each key frame writes
// its matrices into the mesh's sections, matched by position (animation
// section s goes to mesh section s; names are not compared). Blending
// between two key frames is not available in this version: an update that
// falls between two key frames is reported as a bwkError instead. Neither
// the data nor the mesh is owned; both must outlive the player. Main thread
// only.

#include "bwk/animation_data.h"
#include "bwk/mesh.h"

#include "moonquill/core/noncopyable.h"

#include <cstddef>

namespace Brasswick {

class AnimationPlayer : public Moonquill::Core::Noncopyable
{
public:
  // At time 0 on frame 0; nothing is written to the mesh yet. Null data or
  // a null target is reported; such a player does nothing.
  AnimationPlayer(const AnimationData* data, Mesh* target);

  // The data's frame count (0 without data).
  std::size_t GetFrameCount() const;

  // Jumps to the frame: its time, and its matrices written to the mesh. An
  // index past the end is reported and changes nothing.
  void SetFrame(std::size_t frameIndex);

  // Writes the frame's matrices into the mesh's sections. An index past the
  // end is reported and writes nothing; an animation section the mesh does
  // not have is reported by the mesh.
  void ApplyFrame(std::size_t frameIndex);

  // Advances the play time by deltaTime (in the units of the frame times),
  // at most one key frame per call. On the last key frame (a single-frame
  // animation always is) it starts over from frame 0. An animation without
  // frames does nothing.
  void Update(float deltaTime);

private:
  // False, after a report, for an index past the end.
  bool IsFrame(std::size_t frameIndex) const;

  // Where the current frame would be blended with the next one, by the
  // share of the time between them gone by; it only reports.
  void InterpolateFrames();

  const AnimationData* mData;
  Mesh* mTarget;
  float mTime;
  std::size_t mFrame;
};

}  // namespace Brasswick

#endif

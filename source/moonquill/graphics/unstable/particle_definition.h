#ifndef MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_DEFINITION_H
#define MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_DEFINITION_H

// One kind of particle as a particle sheet describes it: the frame it is
// drawn with and the ranges each new particle of the kind draws its
// properties from. Emitters keep copies; a particle copies what it drew and
// no longer refers to its kind.

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/sprite_frame.h"
#include "moonquill/math/mq_vector.h"
#include "moonquill/math/random_range.h"

#include <cstdint>

namespace Moonquill::Graphics::Unstable {

struct ParticleDefinition
{
  // The defaults below with frame.
  explicit ParticleDefinition(const SpriteFrame& frame) : mFrame(frame) {}

  // Drawn for the particle; its texture groups the particle in the manager.
  SpriteFrame mFrame;
  // Pixels along the emitter's facing where the particle starts.
  Math::RandomRange<float> mSpawnOffset{0.0f};
  // Velocity damping, per second.
  Math::RandomRange<float> mDrag{0.0f};
  // Size factor of the drawn quad.
  Math::RandomRange<float> mScale{1.0f};
  // Launch speed, pixels per second.
  Math::RandomRange<float> mSpeed{0.0f};
  // Degrees added to the emitter's facing; sheets give (-a, a).
  Math::RandomRange<float> mLaunchAngle{0.0f};
  // Constant acceleration, pixels per second squared.
  Math::RandomRange<Math::Vector2> mAcceleration{Math::Vector2(0.0f, 0.0f)};
  // Milliseconds.
  Math::RandomRange<std::int32_t> mLifeTime{500};
  // The last this-many milliseconds of life fade the alpha to 0.
  Math::RandomRange<std::int32_t> mFadeOutTime{0};
  // Whether the manager's global acceleration acts on the particle.
  bool mGlobalAcceleration = true;
  // Tint, opaque white by default.
  Color mColor;
};

}  // namespace Moonquill::Graphics::Unstable

#endif

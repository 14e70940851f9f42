#ifndef MOONQUILL_GRAPHICS_UNSTABLE_EMITTER_DEFINITION_H
#define MOONQUILL_GRAPHICS_UNSTABLE_EMITTER_DEFINITION_H

// One emitter as a particle sheet describes it: which kinds of particle it
// launches, how long, how often and how many at a time. ParticleEmitter
// objects copy it when they are made and when they are reset.

#include "moonquill/graphics/texture_manager.h"
#include "moonquill/graphics/unstable/particle_definition.h"

#include <cstdint>
#include <vector>

namespace Moonquill::Graphics::Unstable {

struct EmitterDefinition
{
  // No particle kinds, life 0 (never emits), a burst of 1 every 100 ms.
  explicit EmitterDefinition(const TextureHandle& texture) : mTexture(texture) {}

  // The texture of the first kind's frame; nothing draws with it.
  TextureHandle mTexture;
  // Copies of the kinds, one of which each new particle is drawn from.
  std::vector<ParticleDefinition> mParticles;
  // Milliseconds of emitting; 60000 and more never runs out.
  std::uint32_t mLifeTime = 0;
  // Milliseconds between bursts; 0 bursts on every update.
  std::uint32_t mSpawnRate = 100;
  // Particles per burst.
  std::uint8_t mSpawnCount = 1;
};

}  // namespace Moonquill::Graphics::Unstable

#endif

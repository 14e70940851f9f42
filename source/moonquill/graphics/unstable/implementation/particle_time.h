#ifndef MOONQUILL_GRAPHICS_UNSTABLE_IMPLEMENTATION_PARTICLE_TIME_H
#define MOONQUILL_GRAPHICS_UNSTABLE_IMPLEMENTATION_PARTICLE_TIME_H

// Particles and emitters count their time in whole milliseconds, so a
// frame shorter than one millisecond (a paused frame of 0 among them) ages
// nothing.

#include <cstdint>

namespace mqImplementation {

// deltaTime (seconds) in whole milliseconds, truncated: 0 for a negative
// time or NaN, and at most the largest 32-bit count for a huge one, where a
// plain conversion would be undefined.
std::uint32_t ParticleMilliseconds(float deltaTime);

// Reports a negative deltaTime; a caller that steps many particles calls it
// once per step, not once per particle.
void CheckParticleFrameTime(float deltaTime);

}  // namespace mqImplementation

#endif

#ifndef TOOLS_DATAGEN_GAME_SOUNDS_H
#define TOOLS_DATAGEN_GAME_SOUNDS_H

// The game's sounds, synthesised: mono samples at kSoundSampleRate, -1..1.

#include "datagen/synthesis.h"

#include <cstdint>
#include <vector>

namespace Datagen {

// The rocket engine: 0.5 s of spinning up, then 1.5 s of steady running
// that repeats seamlessly from kEngineLoopStart to kEngineLoopEnd (sample
// frames; the end is the end of the sound).
constexpr std::uint32_t kEngineLoopStart = kSoundSampleRate / 2;
constexpr std::uint32_t kEngineLoopEnd = 2 * kSoundSampleRate;
std::vector<float> EngineSound();

// A missile leaving: an ignition crack, then a roar and whistle that fall
// away; 0.7 s.
std::vector<float> MissileSound();

// An explosion: a thump, a falling boom and a rumble that dies away; the
// two variants differ in length, noise and weight (1.0 s and 1.2 s).
std::vector<float> ExplosionSound(int variant);

}  // namespace Datagen

#endif

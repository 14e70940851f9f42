#ifndef MOONQUILL_AUDIO_AUDIO_HANDLE_H
#define MOONQUILL_AUDIO_AUDIO_HANDLE_H

#include <cstdint>

namespace Moonquill::Audio {

// Names one sound in the audio manager's cache. Handles count up from 1.
using AudioHandle = std::uint32_t;

constexpr AudioHandle InvalidAudioHandle = 0;

}  // namespace Moonquill::Audio

#endif

#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_SOUND_FORMAT_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_SOUND_FORMAT_H

// The channel counts, sample rates and sizes a sound may have, whatever its
// file format. Checked when a sound loads, before anything is sized from
// them: a header that claims two billion samples a second would otherwise
// size a stream's staging buffer at gigabytes.

#include <cstdint>
#include <string>

namespace mqImplementation {

constexpr std::uint64_t kMinimumSampleRate = 1;
constexpr std::uint64_t kMaximumSampleRate = 384000;

// The most sample bytes one OpenAL buffer takes: its size is a signed int.
constexpr std::uint64_t kMaximumBufferBytes = 0x7FFFFFFF;

// True for mono or stereo at kMinimumSampleRate..kMaximumSampleRate Hz.
// Anything else is reported, naming filepath and formatName ("WAV", "OGG"),
// and gives false.
bool IsSupportedSoundFormat(const std::string& filepath, const char* formatName, std::int64_t channels,
    std::uint64_t sampleRate);

// True when frames sample frames of frameBytes bytes each fit one buffer;
// otherwise reported, naming filepath, and false.
bool FitsOneBuffer(const std::string& filepath, std::uint64_t frames, std::uint64_t frameBytes);

}  // namespace mqImplementation

#endif

#ifndef TOOLS_DATAGEN_WAVE_FILE_H
#define TOOLS_DATAGEN_WAVE_FILE_H

// The bytes of a mono 16-bit PCM WAV file: the RIFF header, a 16-byte
// "fmt " chunk and the "data" chunk, each right after the one before, the
// layout that every reader takes (even one that cannot seek).

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen {

// samples run -1..1 (clamped) and are rounded to 16 bits.
std::string MonoWaveFile(const std::vector<float>& samples, std::uint32_t sampleRate);

}  // namespace Datagen

#endif

#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_WAVE_READER_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_WAVE_READER_H

// Reads the layout of a RIFF WAV file held in memory: the format and where
// its samples are. Every field is checked against the bytes that are really
// there, so a broken or hostile header is reported instead of read past.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mqImplementation {

struct WaveContent
{
  std::int32_t channels = 0;
  std::int32_t bitsPerSample = 0;
  std::uint32_t sampleRate = 0;
  // The samples as they lie in the file (8-bit unsigned or 16-bit signed,
  // interleaved) and their byte count, a whole number of sample frames.
  const unsigned char* samples = nullptr;
  std::uint32_t dataSize = 0;
};

// Fills content from the file image bytes[0, size). Only mono or stereo,
// 8- or 16-bit PCM at 1 Hz to 384 kHz is accepted, described by a "fmt "
// chunk of 16 bytes, 18 (an empty extension) or 40 (the extensible form with
// the PCM sub-format). Anything else is reported, naming filepath, and gives
// false. Chunks before "fmt " and "data" are skipped, odd-sized ones with
// their pad byte.
bool ReadWave(const std::string& filepath, const unsigned char* bytes, std::size_t size, WaveContent* content);

}  // namespace mqImplementation

#endif

/*
 * Builds a mono 16-bit PCM WAV file in memory, appending the RIFF header, the fmt chunk and the
 * data chunk to one string, with every number written little-endian.
 */
#include "datagen/wave_file.h"

#include <algorithm>
#include <cmath>

namespace Datagen {

namespace {

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int byteCount)
{
  for (int index = 0; index < byteCount; ++index) {
    bytes += char((value >> (8 * index)) & 0xFF);
  }
}

}  // namespace

std::string MonoWaveFile(const std::vector<float>& samples, std::uint32_t sampleRate)
{
  constexpr std::uint32_t kBytesPerSample = 2;
  const std::uint32_t dataSize = std::uint32_t(samples.size()) * kBytesPerSample;
  std::string bytes = "RIFF";
  // The RIFF size counts everything after this field: "WAVE", the fmt chunk (8-byte header plus
  // 16) and the data chunk (8 plus samples); 100 samples give 4 + 24 + 208 = 236.
  AppendLittleEndian(bytes, 4 + (8 + 16) + (8 + dataSize), 4);
  bytes += "WAVEfmt ";
  AppendLittleEndian(bytes, 16, 4);
  AppendLittleEndian(bytes, 1, 2);  // PCM
  AppendLittleEndian(bytes, 1, 2);  // one channel
  AppendLittleEndian(bytes, sampleRate, 4);
  AppendLittleEndian(bytes, sampleRate * kBytesPerSample, 4);
  AppendLittleEndian(bytes, kBytesPerSample, 2);
  AppendLittleEndian(bytes, 16, 2);
  bytes += "data";
  AppendLittleEndian(bytes, dataSize, 4);
  for (const float sample : samples) {
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    // The mask keeps the two's-complement low 16 bits, so -1.0 becomes -32767, stored as 0x8001.
    AppendLittleEndian(bytes, std::uint32_t(value) & 0xFFFF, 2);
  }
  return bytes;
}

}  // namespace Datagen

#ifndef TESTS_SUPPORT_SOUND_FILES_H
#define TESTS_SUPPORT_SOUND_FILES_H

// Sound fixtures made by the tests themselves: WAV images built byte by byte
// (so that broken ones can be built too), tones, and Ogg Vorbis files
// encoded from them with oggenc (vorbis-tools).

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct WaveChunk
{
  std::string id;
  std::string body;
};

// A RIFF WAVE image of the given chunks; an odd-sized body gets its pad byte.
std::string RiffWave(const std::vector<WaveChunk>& chunks);

// The 16-byte body of a "fmt " chunk.
std::string FormatChunkBody(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t sampleRate,
    std::uint16_t bitsPerSample);

// The 40-byte body of an extensible "fmt " chunk (format tag 0xFFFE) whose
// sub-format GUID carries subFormat (1 for PCM, 3 for float samples).
std::string ExtensibleFormatChunkBody(std::uint16_t channels, std::uint32_t sampleRate, std::uint16_t bitsPerSample,
    std::uint16_t subFormat);

// A PCM WAV image: "fmt " then "data" holding samples.
std::string PcmWave(std::uint16_t channels, std::uint32_t sampleRate, std::uint16_t bitsPerSample,
    const std::string& samples);

// 16-bit samples of a sine tone at amplitude (0..1 of full scale), the same
// on every channel, as little-endian bytes.
std::string ToneSamples(std::uint32_t frames, std::uint16_t channels, std::uint32_t sampleRate, double frequency,
    double amplitude);

// 16-bit samples of the given segments played one after the other: each is
// one second of a 440 Hz tone at that amplitude (0 = silence).
std::string SegmentedToneSamples(const std::vector<double>& amplitudes, std::uint16_t channels,
    std::uint32_t sampleRate);

// Encodes the WAV file wavePath into the Ogg Vorbis file oggPath with
// oggenc, with one comment ("TITLE=test tone") so that tests reach the
// comment fields; false when that failed.
bool EncodeOgg(const std::string& wavePath, const std::string& oggPath);

// Writes a PCM WAV of samples and encodes it to oggPath.
bool WriteOgg(const std::string& oggPath, std::uint16_t channels, std::uint32_t sampleRate, const std::string& samples);

// Root mean square of 16-bit little-endian samples [first, first + count).
double RootMeanSquare(const std::string& samples, std::size_t first, std::size_t count);

}  // namespace TestSupport

#endif

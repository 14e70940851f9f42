/*
 * Builds sound fixtures from raw bytes. Little-endian writers feed the RIFF chunk builder, the
 * format-chunk bodies and the tone generators. PcmWave joins a format chunk and a data chunk into
 * a WAV image, and WriteOgg saves such an image beside its target and hands it to oggenc.
 * RootMeanSquare reads the same 16-bit sample layout back to measure levels.
 */
#include "support/sound_files.h"

#include "support/temporary_directory.h"

#include <cmath>
#include <cstdlib>

namespace TestSupport {

namespace {

void AppendUint16(std::string* bytes, std::uint16_t value)
{
  // Low byte first: 0x1234 becomes 0x34 then 0x12.
  bytes->push_back(static_cast<char>(value & 0xff));
  bytes->push_back(static_cast<char>(value >> 8));
}

void AppendUint32(std::string* bytes, std::uint32_t value)
{
  // Two 16-bit halves, low half first, give the four bytes in little-endian order.
  AppendUint16(bytes, static_cast<std::uint16_t>(value & 0xffff));
  AppendUint16(bytes, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::string RiffWave(const std::vector<WaveChunk>& chunks)
{
  std::string body = "WAVE";
  for (const WaveChunk& chunk : chunks) {
    body += chunk.id;
    // The size field counts the body only, never the pad byte added below.
    AppendUint32(&body, static_cast<std::uint32_t>(chunk.body.size()));
    body += chunk.body;
    // Odd bodies get one zero pad byte so that the next chunk starts on an even offset; a 3-byte
    // body takes 4 bytes after its header.
    if (chunk.body.size() % 2 == 1) {
      body.push_back('\0');
    }
  }
  std::string image = "RIFF";
  // The RIFF size covers everything after its own field: "WAVE" plus every chunk header, body and
  // pad.
  AppendUint32(&image, static_cast<std::uint32_t>(body.size()));
  return image + body;
}

std::string FormatChunkBody(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t sampleRate,
    std::uint16_t bitsPerSample)
{
  // Bytes per frame: 2 channels of 16 bits give 4, so the byte rate written below for 44100 Hz
  // stereo is 176400.
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
  std::string body;
  AppendUint16(&body, formatTag);
  AppendUint16(&body, channels);
  AppendUint32(&body, sampleRate);
  AppendUint32(&body, sampleRate * blockAlign);
  AppendUint16(&body, blockAlign);
  AppendUint16(&body, bitsPerSample);
  return body;
}

std::string ExtensibleFormatChunkBody(std::uint16_t channels, std::uint32_t sampleRate, std::uint16_t bitsPerSample,
    std::uint16_t subFormat)
{
  std::string body = FormatChunkBody(0xFFFE, channels, sampleRate, bitsPerSample);
  // Extension size 22, then valid bits per sample, a channel mask (3 for stereo, 4 otherwise), and
  // the 2 bytes of subFormat followed by 14 fixed bytes to fill the 16-byte sub-format field.
  AppendUint16(&body, 22);
  AppendUint16(&body, bitsPerSample);
  AppendUint32(&body, channels == 2 ? 3u : 4u);
  AppendUint16(&body, subFormat);
  body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return body;
}

std::string PcmWave(std::uint16_t channels, std::uint32_t sampleRate, std::uint16_t bitsPerSample,
    const std::string& samples)
{
  return RiffWave({{"fmt ", FormatChunkBody(1, channels, sampleRate, bitsPerSample)}, {"data", samples}});
}

std::string ToneSamples(std::uint32_t frames, std::uint16_t channels, std::uint32_t sampleRate, double frequency,
    double amplitude)
{
  std::string samples;
  // Two bytes per sample on each channel of each frame.
  samples.reserve(static_cast<std::size_t>(frames) * channels * 2);
  for (std::uint32_t frame = 0; frame < frames; ++frame) {
    // Amplitude 1 peaks at 32767; amplitude 0.5 peaks at about 16384 after rounding.
    const double value = amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * frame / sampleRate);
    for (std::uint16_t channel = 0; channel < channels; ++channel) {
      // The rounded value is cast to signed 16 bits and stored as its two's-complement bit
      // pattern.
      AppendUint16(&samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
    }
  }
  return samples;
}

std::string SegmentedToneSamples(const std::vector<double>& amplitudes, std::uint16_t channels,
    std::uint32_t sampleRate)
{
  std::string samples;
  for (double amplitude : amplitudes) {
    // Each segment is sampleRate frames, one second, and restarts the sine at frame 0.
    samples += ToneSamples(sampleRate, channels, sampleRate, 440.0, amplitude);
  }
  return samples;
}

bool EncodeOgg(const std::string& wavePath, const std::string& oggPath)
{
  const std::string command = "oggenc -Q -c 'TITLE=test tone' -o '" + oggPath + "' '" + wavePath + "'";
  // True only when std::system returns 0.
  return std::system(command.c_str()) == 0;
}

bool WriteOgg(const std::string& oggPath, std::uint16_t channels, std::uint32_t sampleRate, const std::string& samples)
{
  // The intermediate WAV is kept next to oggPath under an added ".source.wav" suffix and is not
  // removed here.
  const std::string wavePath = oggPath + ".source.wav";
  // Always 16 bits, the width ToneSamples produces.
  WriteFile(wavePath, PcmWave(channels, sampleRate, 16, samples));
  return EncodeOgg(wavePath, oggPath);
}

double RootMeanSquare(const std::string& samples, std::size_t first, std::size_t count)
{
  double sum = 0.0;
  // index counts samples, not bytes: sample i occupies bytes 2i and 2i+1.
  for (std::size_t index = first; index < first + count; ++index) {
    const auto low = static_cast<unsigned char>(samples[index * 2]);
    const auto high = static_cast<unsigned char>(samples[index * 2 + 1]);
    // Reassembled as signed 16-bit and divided by 32768, so the most negative sample maps to -1.0.
    const double value = static_cast<std::int16_t>(low | (high << 8)) / 32768.0;
    sum += value * value;
  }
  // A count of 0 gives 0.0 instead of dividing by zero.
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

}  // namespace TestSupport

/*
 * Turns a sound file, or a file image in memory, into a DecodedSound, and the content's first
 * bytes choose between Ogg Vorbis and WAV decoding. A streamed file only has its Ogg format read
 * and checked. Ogg samples are decoded in steps into the sound's own storage. WAV samples stay in
 * the file image, which DecodeSoundFile then moves into storage so the samples outlive the read.
 * Each path checks the format and checks the size with FitsOneBuffer, and any failure leaves
 * loaded false after a report.
 */
#include "moonquill/audio/implementation/decoded_sound.h"

#include "moonquill/audio/implementation/ogg_decoder.h"
#include "moonquill/audio/implementation/sound_format.h"
#include "moonquill/audio/implementation/wave_reader.h"
#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/log.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using Moonquill::Core::Log;
using mqImplementation::DecodedSound;
using mqImplementation::OggDecoder;

// Frames decoded per step: memory grows with what a stream really holds,
// never ahead of it with what its header claims.
constexpr std::uint32_t kDecodeStepFrames = 8192;

// The whole file; false with why when path names no readable regular file.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* failure)
{
  std::string content;
  if (mqImplementation::ReadRegularFile(path, &content, failure) != mqImplementation::FileReadResult::kRead) {
    return false;
  }
  bytes.assign(content.begin(), content.end());
  return true;
}

void ReportUnreadable(const std::string& filepath, const std::string& failure)
{
  mq_error_if(true, "mqExternalError: Failed to load audio file, \"%s\": %s.", filepath.c_str(), failure.c_str());
}

bool StartsWith(const unsigned char* bytes, std::size_t size, const char* magic)
{
  const std::size_t length = std::strlen(magic);
  // The size check comes first so memcmp never reads past a short image; an image under four bytes
  // is not Ogg and goes to the WAV reader.
  return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// Takes the stream's format after checking it: everything later is sized
// from it.
bool TakeOggFormat(DecodedSound& sound, const OggDecoder& decoder)
{
  if (!mqImplementation::IsSupportedSoundFormat(sound.filePath, "OGG", decoder.GetChannels(),
          decoder.GetSampleRate())) {
    return false;
  }
  sound.channels = decoder.GetChannels();
  sound.sampleRate = static_cast<std::uint32_t>(decoder.GetSampleRate());
  // Always 16 bits, whatever the stream held, because OggDecoder::Read asks the library for
  // two-byte signed words.
  sound.bitsPerSample = 16;
  return true;
}

// Decodes the stream up to the length it declares, which must fit one
// buffer.
bool DecodeAllSamples(DecodedSound& sound, OggDecoder& decoder)
{
  // Two bytes per channel per frame, so a stereo stream has 4-byte frames.
  const std::size_t frameBytes = static_cast<std::size_t>(sound.channels) * 2;
  const std::uint64_t declaredFrames = decoder.GetDeclaredFrames();
  if (!mqImplementation::FitsOneBuffer(sound.filePath, declaredFrames, frameBytes)) {
    return false;
  }
  std::vector<unsigned char>& samples = sound.storage;
  std::uint64_t frames = 0;
  // With 20000 declared frames, the steps are 8192, 8192 and 3616. The vector grows before each
  // step so Read writes into room that already exists, and a short Read means the stream ended
  // early or broke, which stops the loop.
  while (frames < declaredFrames) {
    const std::uint32_t step = static_cast<std::uint32_t>(std::min<std::uint64_t>(kDecodeStepFrames,
        declaredFrames - frames));
    samples.resize(static_cast<std::size_t>(frames + step) * frameBytes);
    const std::uint32_t got =
        decoder.Read(reinterpret_cast<std::int16_t*>(samples.data() + frames * frameBytes), step);
    frames += got;
    if (got < step) {
      break;
    }
  }
  // A broken stream fails the whole sound even when some frames were decoded; the decoder has
  // already reported why.
  if (decoder.IsBroken()) {
    return false;
  }
  // Trims room reserved for frames the stream did not deliver. samples is taken only after this
  // last resize, because resizing can move the storage.
  samples.resize(static_cast<std::size_t>(frames) * frameBytes);
  sound.samples = samples.data();
  sound.dataSize = static_cast<std::uint32_t>(samples.size());
  return true;
}

bool DecodeOgg(DecodedSound& sound, const unsigned char* bytes, std::size_t size)
{
  Log("mqAudio: Initializing buffered audio from OGG.\n");
  const std::unique_ptr<OggDecoder> decoder = OggDecoder::OpenMemory(sound.filePath, bytes, size);
  // The order matters: the format is taken before decoding, since DecodeAllSamples sizes frames
  // from sound.channels.
  return decoder != nullptr && TakeOggFormat(sound, *decoder) && DecodeAllSamples(sound, *decoder);
}

bool DecodeWave(DecodedSound& sound, const unsigned char* bytes, std::size_t size)
{
  Log("mqAudio: Initializing buffered audio from WAV.\n");
  mqImplementation::WaveContent wave;
  if (!mqImplementation::ReadWave(sound.filePath, bytes, size, &wave)) {
    return false;
  }
  sound.channels = wave.channels;
  sound.bitsPerSample = wave.bitsPerSample;
  sound.sampleRate = wave.sampleRate;
  sound.samples = wave.samples;
  sound.dataSize = wave.dataSize;
  // Bytes per frame, e.g. 4 for stereo 16-bit; FitsOneBuffer is given dataSize divided by it as
  // the frame count.
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(wave.channels * wave.bitsPerSample / 8);
  return mqImplementation::FitsOneBuffer(sound.filePath, wave.dataSize / frameBytes, frameBytes);
}

bool ReadStreamFormat(DecodedSound& sound)
{
  Log("mqAudio: Initializing streaming audio from OGG.\n");
  std::string failure;
  // Unlike the buffered path, the file is not read into memory; only its readability is checked
  // before the decoder opens it by name.
  if (!mqImplementation::IsReadableRegularFile(sound.filePath, &failure)) {
    ReportUnreadable(sound.filePath, failure);
    return false;
  }
  const std::unique_ptr<OggDecoder> decoder = OggDecoder::OpenFile(sound.filePath);
  // The decoder is released once the format is known, so only the path and the format are kept.
  return decoder != nullptr && TakeOggFormat(sound, *decoder);
}

}  // namespace

namespace mqImplementation {

DecodedSound DecodeSoundFile(const std::string& filepath, bool streaming)
{
  if (streaming) {
    DecodedSound sound;
    sound.filePath = filepath;
    sound.streaming = true;
    sound.loaded = ReadStreamFormat(sound);
    mq_error_if(!sound.loaded,
        "mqError: Was unable to initialize audio file for streaming, is the file ogg format \"%s\".",
        filepath.c_str());
    return sound;
  }

  std::vector<unsigned char> bytes;
  std::string failure;
  // An unreadable file is reported here, and the returned sound keeps only its path, with loaded
  // false.
  if (!ReadWholeFile(filepath, bytes, &failure)) {
    ReportUnreadable(filepath, failure);
    DecodedSound sound;
    sound.filePath = filepath;
    return sound;
  }
  DecodedSound sound = DecodeSoundImage(filepath, bytes.data(), bytes.size());
  // A WAV's samples lie in the file image itself, which must stay with them.
  if (sound.storage.empty()) {
    // Ogg decoding fills storage itself, so the image is moved in only when storage is still
    // empty, as it is after WAV decoding.
    sound.storage = std::move(bytes);
  }
  return sound;
}

DecodedSound DecodeSoundImage(const std::string& filepath, const unsigned char* bytes, std::size_t size)
{
  DecodedSound sound;
  sound.filePath = filepath;
  // The magic alone decides: anything not starting with OggS, whatever its name, goes to the WAV
  // reader.
  sound.loaded = StartsWith(bytes, size, "OggS") ? DecodeOgg(sound, bytes, size) : DecodeWave(sound, bytes, size);
  mq_error_if(!sound.loaded, "mqError: Was unable to initialize audio data for file, \"%s\".", filepath.c_str());
  return sound;
}

}  // namespace mqImplementation

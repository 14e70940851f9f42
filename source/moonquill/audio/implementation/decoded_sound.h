#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_DECODED_SOUND_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_DECODED_SOUND_H

// One sound file read and decoded, but not yet handed to OpenAL. Decoding
// needs neither the audio lock nor an OpenAL context, so the manager decodes
// a file before it takes the lock and holds the lock only to upload the
// result (see AudioData). Any thread may decode.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mqImplementation {

struct DecodedSound
{
  DecodedSound() = default;
  // Moving keeps samples pointing into the moved storage; a copy could not.
  DecodedSound(DecodedSound&&) = default;
  DecodedSound& operator=(DecodedSound&&) = default;
  DecodedSound(const DecodedSound&) = delete;
  DecodedSound& operator=(const DecodedSound&) = delete;

  // Empty for an image from memory.
  std::string filePath;
  std::uint32_t sampleRate = 0;
  std::int32_t bitsPerSample = 0;
  std::int32_t channels = 0;
  // The samples, interleaved, 8-bit unsigned or 16-bit signed, and their
  // byte count; none for a stream. They lie in storage, or, for a WAV image
  // from memory, in that image.
  const unsigned char* samples = nullptr;
  std::uint32_t dataSize = 0;
  std::vector<unsigned char> storage;
  // Only the format was read; a player decodes the samples while it plays.
  bool streaming = false;
  // False after a report: the file could not be read or decoded.
  bool loaded = false;
};

// Reads the file at filepath and decodes it; the format is told by the
// content ("OggS" for Ogg Vorbis, otherwise WAV), never by the name.
// Streaming (Ogg only) reads just the format. Every failure is reported
// naming the file, and gives a sound that is not loaded.
DecodedSound DecodeSoundFile(const std::string& filepath, bool streaming);

// Decodes a file image bytes[0, size), which must outlive the result (a
// WAV's samples are not copied); filepath names the image in reports.
DecodedSound DecodeSoundImage(const std::string& filepath, const unsigned char* bytes, std::size_t size);

}  // namespace mqImplementation

#endif

#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_DATA_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_DATA_H

// One loaded sound: a WAV or Ogg Vorbis file whose samples sit in one OpenAL
// buffer, or, for a streamed Ogg file, only what a player needs to decode it
// piece by piece. Needs a current OpenAL context from construction to
// destruction.

#include "moonquill/audio/implementation/decoded_sound.h"
#include "moonquill/core/noncopyable.h"

#include <cstdint>
#include <string>

namespace mqImplementation {

class AudioData : public Moonquill::Core::Noncopyable
{
public:
  // Loads a sound file. The format is told by the file's content ("RIFF" for
  // WAV, "OggS" for Ogg Vorbis), never by its name. Streaming (Ogg only)
  // reads just the channel count and sample rate; the samples are decoded
  // while the sound plays. A file that cannot be read is reported with its
  // path and leaves the data unloaded (IsLoaded false).
  AudioData(const std::string& filepath, bool streaming);

  // Loads a WAV (or Ogg) image held in memory, such as the built-in jingle;
  // the file path stays empty.
  AudioData(const void* fileData, const std::uint32_t& fileSize);

  // Uploads a sound decoded beforehand (DecodeSoundFile), so that the
  // decoding can run without the audio lock. A sound that did not decode
  // leaves the data unloaded.
  explicit AudioData(DecodedSound&& sound);

  // Deletes the OpenAL buffer, if any.
  ~AudioData();

  const std::string& GetFilePath() const { return mFilePath; }
  std::uint32_t GetSampleRate() const { return mSampleRate; }
  std::int32_t GetBitsPerSample() const { return mBitsPerSample; }
  std::int32_t GetChannels() const { return mChannels; }

  // Bytes of sample data in the buffer; 0 for streamed data.
  std::uint32_t GetDataSize() const { return mDataSize; }

  // The OpenAL buffer name; 0 for streamed or unloaded data.
  std::uint32_t GetBuffer() const { return mBuffer; }

  // The OpenAL format for the channel count and sample size; 0 when the
  // channel count is neither 1 nor 2.
  int GetFormat() const;

  // Bytes of one sample frame: sample size times channels.
  std::int32_t GetBytesPerSample() const;

  // True when the sound loaded, as samples in a buffer or as a stream.
  bool IsLoaded() const { return mLoaded; }

  // True for a loaded sound that is decoded while it plays.
  bool IsStreaming() const { return mLoaded && mBuffer == 0; }

private:
  void Adopt(const DecodedSound& sound);
  bool UploadSamples(const void* samples);

  std::string mFilePath;
  std::uint32_t mSampleRate = 0;
  std::int32_t mBitsPerSample = 0;
  std::int32_t mChannels = 0;
  std::uint32_t mDataSize = 0;
  std::uint32_t mBuffer = 0;
  bool mLoaded = false;
};

}  // namespace mqImplementation

#endif

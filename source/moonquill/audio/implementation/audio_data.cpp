/*
 * Holds one decoded sound: its format and, for a sound that is not streamed, its samples in one
 * OpenAL buffer that the object owns and deletes. Every constructor ends in Adopt. Adopt copies
 * the format and, except for streamed sounds, uploads the samples. A failed decode or a failed
 * upload leaves the object not loaded.
 */
#include "moonquill/audio/implementation/audio_data.h"

#include "moonquill/audio/implementation/openal_check.h"
#include "moonquill/core/error.h"

#include <AL/al.h>

namespace mqImplementation {

AudioData::AudioData(const std::string& filepath, bool streaming) :
  AudioData(DecodeSoundFile(filepath, streaming))
{
}

AudioData::AudioData(const void* fileData, const std::uint32_t& fileSize)
{
  mq_error_if(fileData == nullptr, "mqExternalError: Invalid file data, expected valid memory buffer containing file.");
  mq_error_if(fileSize == 0, "mqExternalError: Invalid file size, 0 bytes.");
  // After both reports, either fault leaves the object empty and not loaded.
  if (fileData == nullptr || fileSize == 0) {
    return;
  }
  Adopt(DecodeSoundImage("", static_cast<const unsigned char*>(fileData), fileSize));
}

AudioData::AudioData(DecodedSound&& sound)
{
  Adopt(sound);
}

AudioData::~AudioData()
{
  if (mBuffer != 0) {
    alDeleteBuffers(1, &mBuffer);
    mq_check_openal();
  }
}

int AudioData::GetFormat() const
{
  if (mChannels == 1) {
    return mBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  }
  if (mChannels == 2) {
    return mBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  }
  // Any channel count other than 1 or 2 gives format 0.
  return 0;
}

std::int32_t AudioData::GetBytesPerSample() const
{
  // Bytes per sample frame; for 16-bit stereo, 2 * 2 = 4. Any depth other than 8 bits counts as 2
  // bytes.
  return (mBitsPerSample == 8 ? 1 : 2) * mChannels;
}

void AudioData::Adopt(const DecodedSound& sound)
{
  mFilePath = sound.filePath;
  if (!sound.loaded) {
    return;
  }
  mChannels = sound.channels;
  mBitsPerSample = sound.bitsPerSample;
  mSampleRate = sound.sampleRate;
  if (sound.streaming) {
    mLoaded = true;
    return;
  }
  mDataSize = sound.dataSize;
  mLoaded = UploadSamples(sound.samples);
}

bool AudioData::UploadSamples(const void* samples)
{
  alGenBuffers(1, &mBuffer);
  if (!mq_check_openal()) {
    // A failed generate leaves mBuffer at 0, so the destructor deletes nothing.
    mBuffer = 0;
  }
  mq_error_if(mBuffer == 0, "mqInternalError: Expected buffer value to never be 0.");
  if (mBuffer == 0) {
    return false;
  }
  alBufferData(mBuffer, GetFormat(), samples, static_cast<ALsizei>(mDataSize), static_cast<ALsizei>(mSampleRate));
  return mq_check_openal();
}

}  // namespace mqImplementation

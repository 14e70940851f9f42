#include "moonquill/audio/implementation/audio_data.h"

#include "moonquill/audio/implementation/openal_check.h"
#include "moonquill/audio/implementation/wave_reader.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <AL/al.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using Moonquill::Core::Log;

// The whole file, or false when path names no readable regular file.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file.good()) {
    return false;
  }
  const std::streamoff size = file.tellg();
  if (size < 0) {
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  file.seekg(0);
  return file.read(reinterpret_cast<char*>(bytes.data()), size).gcount() == size;
}

bool StartsWith(const unsigned char* bytes, std::size_t size, const char* magic)
{
  const std::size_t length = std::strlen(magic);
  return size >= length && std::memcmp(bytes, magic, length) == 0;
}

}  // namespace

namespace mqImplementation {

AudioData::AudioData(const std::string& filepath, bool streaming) :
  mFilePath(filepath)
{
  if (streaming) {
    mLoaded = LoadStreamingOggData();
    mq_error_if(!mLoaded, "mqError: Was unable to initialize audio file for streaming, is the file ogg format \"%s\".",
        mFilePath.c_str());
    return;
  }

  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(mFilePath, bytes)) {
    mq_error_if(true, "mqExternalError: Failed to load audio file, \"%s\".", mFilePath.c_str());
    return;
  }
  mLoaded = LoadWaveOrOgg(bytes.data(), bytes.size());
  mq_error_if(!mLoaded, "mqError: Was unable to initialize audio data for file, \"%s\".", mFilePath.c_str());
}

AudioData::AudioData(const void* fileData, const std::uint32_t& fileSize)
{
  mq_error_if(fileData == nullptr, "mqExternalError: Invalid file data, expected valid memory buffer containing file.");
  mq_error_if(fileSize == 0, "mqExternalError: Invalid file size, 0 bytes.");
  if (fileData == nullptr || fileSize == 0) {
    return;
  }
  mLoaded = LoadWaveOrOgg(static_cast<const unsigned char*>(fileData), fileSize);
  mq_error_if(!mLoaded, "mqError: Was unable to initialize audio data for file, \"%s\".", mFilePath.c_str());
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
  return 0;
}

std::int32_t AudioData::GetBytesPerSample() const
{
  return (mBitsPerSample == 8 ? 1 : 2) * mChannels;
}

bool AudioData::LoadWaveOrOgg(const unsigned char* bytes, std::size_t size)
{
  if (StartsWith(bytes, size, "OggS")) {
    return LoadOggData(bytes, size);
  }
  return LoadWaveData(bytes, size);
}

bool AudioData::LoadWaveData(const unsigned char* bytes, std::size_t size)
{
  Log("mqAudio: Initializing buffered audio from WAV.\n");
  WaveContent wave;
  if (!ReadWave(mFilePath, bytes, size, &wave)) {
    return false;
  }
  mChannels = wave.channels;
  mBitsPerSample = wave.bitsPerSample;
  mSampleRate = wave.sampleRate;
  mDataSize = wave.dataSize;
  return UploadSamples(wave.samples);
}

bool AudioData::LoadOggData(const unsigned char* bytes, std::size_t size)
{
  Log("mqAudio: Initializing buffered audio from OGG.\n");
  if (size > static_cast<std::size_t>(INT_MAX)) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" is too large to decode (%zu bytes).", mFilePath.c_str(), size);
    return false;
  }
  int channels = 0;
  int sampleRate = 0;
  short* decoded = nullptr;
  const int sampleCount =
      stb_vorbis_decode_memory(bytes, static_cast<int>(size), &channels, &sampleRate, &decoded);
  // The decoder allocates with the C library; it is freed the same way.
  const std::unique_ptr<short, decltype(&std::free)> samples(decoded, &std::free);
  if (sampleCount < 0 || samples == nullptr) {
    return false;
  }

  mChannels = channels;
  mSampleRate = static_cast<std::uint32_t>(sampleRate);
  mBitsPerSample = 16;
  if (!HasSupportedChannelCount("OGG")) {
    return false;
  }
  const std::uint64_t dataSize = static_cast<std::uint64_t>(sampleCount) * static_cast<std::uint64_t>(channels) * 2u;
  if (dataSize > UINT32_MAX) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" decodes to %llu bytes, more than one buffer can hold.",
        mFilePath.c_str(), static_cast<unsigned long long>(dataSize));
    return false;
  }
  mDataSize = static_cast<std::uint32_t>(dataSize);
  return UploadSamples(samples.get());
}

bool AudioData::LoadStreamingOggData()
{
  Log("mqAudio: Initializing streaming audio from OGG.\n");
  int error = 0;
  stb_vorbis* decoder = stb_vorbis_open_filename(mFilePath.c_str(), &error, nullptr);
  if (decoder == nullptr) {
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(decoder);
  stb_vorbis_close(decoder);
  mChannels = info.channels;
  mSampleRate = info.sample_rate;
  mBitsPerSample = 16;
  return HasSupportedChannelCount("OGG");
}

bool AudioData::HasSupportedChannelCount(const char* formatName) const
{
  const bool supported = mChannels == 1 || mChannels == 2;
  mq_error_if(!supported, "mqExternalError: Audio file \"%s\" is not a mono or stereo %s file.", mFilePath.c_str(),
      formatName);
  return supported;
}

bool AudioData::UploadSamples(const void* samples)
{
  if (mDataSize > static_cast<std::uint32_t>(INT_MAX)) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" holds %u bytes of samples, more than one buffer can hold.",
        mFilePath.c_str(), mDataSize);
    return false;
  }
  alGenBuffers(1, &mBuffer);
  if (!mq_check_openal()) {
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

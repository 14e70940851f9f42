#include "moonquill/audio/implementation/wave_reader.h"

#include "moonquill/core/error.h"

#include <cstring>

namespace {

constexpr std::uint16_t kPcmFormatTag = 1;
constexpr std::uint32_t kFormatChunkSize = 16;

// Reads little-endian fields from a block of bytes, never past its end.
class ByteReader
{
public:
  ByteReader(const unsigned char* bytes, std::size_t size) :
    mPosition(bytes),
    mEnd(bytes + size)
  {
  }

  std::size_t Remaining() const { return static_cast<std::size_t>(mEnd - mPosition); }
  const unsigned char* Position() const { return mPosition; }

  bool Skip(std::uint64_t count)
  {
    if (count > Remaining()) {
      mPosition = mEnd;
      return false;
    }
    mPosition += count;
    return true;
  }

  bool ReadBytes(void* destination, std::size_t count)
  {
    if (count > Remaining()) {
      return false;
    }
    std::memcpy(destination, mPosition, count);
    mPosition += count;
    return true;
  }

  bool ReadUint16(std::uint16_t* value)
  {
    unsigned char bytes[2];
    if (!ReadBytes(bytes, sizeof(bytes))) {
      return false;
    }
    *value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
  }

  bool ReadUint32(std::uint32_t* value)
  {
    unsigned char bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes))) {
      return false;
    }
    *value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
  }

private:
  const unsigned char* mPosition;
  const unsigned char* mEnd;
};

struct ChunkHeader
{
  char id[4] = {};
  std::uint32_t size = 0;
};

// Moves the reader to the body of the next chunk named id, skipping other
// chunks; false when the file ends first.
bool FindChunk(ByteReader& reader, const char* id, ChunkHeader* header)
{
  while (reader.ReadBytes(header->id, sizeof(header->id)) && reader.ReadUint32(&header->size)) {
    if (std::memcmp(header->id, id, sizeof(header->id)) == 0) {
      return true;
    }
    // A chunk of odd size is followed by one pad byte.
    if (!reader.Skip(static_cast<std::uint64_t>(header->size) + (header->size & 1u))) {
      return false;
    }
  }
  return false;
}

bool ReadRiffHeader(const std::string& filepath, ByteReader& reader)
{
  char header[12] = {};
  const bool isWave = reader.ReadBytes(header, sizeof(header)) && std::memcmp(header, "RIFF", 4) == 0 &&
      std::memcmp(header + 8, "WAVE", 4) == 0;
  mq_error_if(!isWave, "mqExternalError: Failed to process audio file, \"%s\", audio file is not a supported WAV file.",
      filepath.c_str());
  return isWave;
}

bool ReadFormatChunk(const std::string& filepath, ByteReader& reader, mqImplementation::WaveContent* content)
{
  ChunkHeader header;
  if (!FindChunk(reader, "fmt ", &header)) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqExternalError: Was unable to find 'fmt ' chunk in wave file.");
    return false;
  }
  mq_error_if(header.size != kFormatChunkSize, "Expected \"fmt \" sub-chunk size to be 16 bytes.");
  if (header.size < kFormatChunkSize || header.size > reader.Remaining()) {
    mq_error_if(true, "mqDataError: The \"fmt \" chunk of audio file \"%s\" claims %u bytes; %zu are left in the file.",
        filepath.c_str(), header.size, reader.Remaining());
    return false;
  }

  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  reader.ReadUint16(&formatTag);
  reader.ReadUint16(&channels);
  reader.ReadUint32(&content->sampleRate);
  reader.ReadUint32(&byteRate);
  reader.ReadUint16(&blockAlign);
  reader.ReadUint16(&bitsPerSample);
  reader.Skip(static_cast<std::uint64_t>(header.size - kFormatChunkSize) + (header.size & 1u));
  content->channels = channels;
  content->bitsPerSample = bitsPerSample;

  if (formatTag != kPcmFormatTag) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" is not PCM (format tag %u); only PCM WAV files are supported.",
        filepath.c_str(), formatTag);
    return false;
  }
  return true;
}

bool HasSupportedFormat(const std::string& filepath, const mqImplementation::WaveContent& content)
{
  const bool channelsSupported = content.channels == 1 || content.channels == 2;
  const bool bitsSupported = content.bitsPerSample == 8 || content.bitsPerSample == 16;
  mq_error_if(!channelsSupported, "mqExternalError: Audio file \"%s\" is not a mono or stereo WAV file.",
      filepath.c_str());
  mq_error_if(!bitsSupported, "mqExternalError: Audio file \"%s\" is not a 8bit or 16bit WAV file.", filepath.c_str());
  mq_error_if(content.sampleRate == 0, "mqDataError: Audio file \"%s\" has a sample rate of 0 Hz.", filepath.c_str());
  return channelsSupported && bitsSupported && content.sampleRate != 0;
}

bool ReadDataChunk(const std::string& filepath, ByteReader& reader, mqImplementation::WaveContent* content)
{
  ChunkHeader header;
  if (!FindChunk(reader, "data", &header)) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqExternalError: Was unable to find data chunk in wave file.");
    return false;
  }
  if (header.size > reader.Remaining()) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" is truncated: its \"data\" chunk claims %u bytes; %zu are left.",
        filepath.c_str(), header.size, reader.Remaining());
    return false;
  }
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(content->channels * content->bitsPerSample / 8);
  if (header.size % frameBytes != 0) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" holds %u bytes of samples, not a whole number of %u-byte frames.",
        filepath.c_str(), header.size, frameBytes);
    return false;
  }
  content->samples = reader.Position();
  content->dataSize = header.size;
  return true;
}

}  // namespace

namespace mqImplementation {

bool ReadWave(const std::string& filepath, const unsigned char* bytes, std::size_t size, WaveContent* content)
{
  ByteReader reader(bytes, size);
  return ReadRiffHeader(filepath, reader) && ReadFormatChunk(filepath, reader, content) &&
      HasSupportedFormat(filepath, *content) && ReadDataChunk(filepath, reader, content);
}

}  // namespace mqImplementation

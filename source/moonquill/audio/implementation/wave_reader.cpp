/*
 * Parses a WAV file image with a reader that checks bounds and decodes little-endian fields. It
 * checks the RIFF/WAVE header, finds the "fmt " chunk and reads it, and refuses formats that are
 * not PCM or are unsupported. It then finds the "data" chunk and records where its samples lie,
 * without copying them. The chain stops at the first step that fails, so each later step can rely
 * on what earlier ones checked, such as a nonzero frame size.
 */
#include "moonquill/audio/implementation/wave_reader.h"

#include "moonquill/audio/implementation/sound_format.h"
#include "moonquill/core/error.h"

#include <cstring>

namespace {

constexpr std::uint16_t kPcmFormatTag = 1;
constexpr std::uint16_t kExtensibleFormatTag = 0xFFFE;
// The extensible form names its real format by a GUID; this one is PCM.
constexpr unsigned char kPcmSubFormat[16] = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Sizes of the "fmt " body: 16 plain bytes, 18 when a 2-byte extension size follows, and 40 when
// 22 more extension bytes follow that.
constexpr std::uint32_t kPlainFormatChunkSize = 16;
constexpr std::uint32_t kExtendedFormatChunkSize = 18;
constexpr std::uint32_t kExtensibleFormatChunkSize = 40;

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

  // A count past the end moves the reader to the end and fails, so later reads fail as well
  // instead of resuming in the middle of the file.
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
    // A read that does not fit leaves both the position and the destination unchanged.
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
  // The loop ends when fewer than eight bytes are left for a chunk header. The skip length is
  // computed in 64 bits: a size of 0xFFFFFFFF plus its pad byte is 4294967296, which would wrap to
  // 0 in 32 bits and leave the reader on the same spot.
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
  // Twelve bytes: "RIFF", a 32-bit size that is not checked, then "WAVE".
  char header[12] = {};
  const bool isWave = reader.ReadBytes(header, sizeof(header)) && std::memcmp(header, "RIFF", 4) == 0 &&
      std::memcmp(header + 8, "WAVE", 4) == 0;
  mq_error_if(!isWave, "mqExternalError: Failed to process audio file, \"%s\", audio file is not a supported WAV file.",
      filepath.c_str());
  return isWave;
}

// The body of a "fmt " chunk: the plain 16 bytes, or 18 with an empty
// extension, or 40 with the extensible form's extension.
struct FormatChunk
{
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  // Set only when the 16 sub-format bytes were actually read, so IsPcm never compares a subFormat
  // that was never filled.
  bool extensible = false;
  unsigned char subFormat[16] = {};
};

bool IsAcceptedFormatChunkSize(std::uint32_t size)
{
  return size == kPlainFormatChunkSize || size == kExtendedFormatChunkSize || size == kExtensibleFormatChunkSize;
}

// ReadFormatChunk has already checked that size is 16, 18 or 40 and that those bytes remain, so
// these reads cannot fall short and their results go unchecked.
FormatChunk ReadFormatChunkBody(ByteReader& reader, std::uint32_t size)
{
  FormatChunk format;
  // The byte rate and block alignment are read only to move past them; nothing checks or uses
  // them.
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  reader.ReadUint16(&format.formatTag);
  reader.ReadUint16(&format.channels);
  reader.ReadUint32(&format.sampleRate);
  reader.ReadUint32(&byteRate);
  reader.ReadUint16(&blockAlign);
  reader.ReadUint16(&format.bitsPerSample);
  if (size == kExtensibleFormatChunkSize) {
    // Extension size, valid bits and the speaker mask change nothing here:
    // the samples are read at their container size.
    reader.Skip(8);
    format.extensible = reader.ReadBytes(format.subFormat, sizeof(format.subFormat));
  }
  else {
    // For 18 this skips the 2-byte extension size; for 16 it skips nothing.
    reader.Skip(size - kPlainFormatChunkSize);
  }
  return format;
}

bool IsPcm(const std::string& filepath, const FormatChunk& format)
{
  if (format.formatTag == kPcmFormatTag) {
    return true;
  }
  if (format.formatTag == kExtensibleFormatTag && format.extensible) {
    const bool pcm = std::memcmp(format.subFormat, kPcmSubFormat, sizeof(kPcmSubFormat)) == 0;
    // Only the first two GUID bytes, taken as a little-endian number, go into the report.
    const unsigned subFormat = format.subFormat[0] | (format.subFormat[1] << 8);
    mq_error_if(!pcm, "mqDataError: Audio file \"%s\" is not PCM (extensible format of sub-format %u); only PCM WAV "
        "files are supported.", filepath.c_str(), subFormat);
    return pcm;
  }
  // Any other tag lands here, and so does an extensible tag whose chunk is only 16 or 18 bytes and
  // so holds no sub-format.
  mq_error_if(true, "mqDataError: Audio file \"%s\" is not PCM (format tag %u); only PCM WAV files are supported.",
      filepath.c_str(), format.formatTag);
  return false;
}

bool ReadFormatChunk(const std::string& filepath, ByteReader& reader, mqImplementation::WaveContent* content)
{
  ChunkHeader header;
  if (!FindChunk(reader, "fmt ", &header)) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqExternalError: Was unable to find 'fmt ' chunk in wave file \"%s\".", filepath.c_str());
    return false;
  }
  if (!IsAcceptedFormatChunkSize(header.size)) {
    mq_error_if(true, "mqDataError: The \"fmt \" chunk of audio file \"%s\" claims %u bytes; expected \"fmt \" "
        "sub-chunk size to be 16, 18 or 40 bytes.", filepath.c_str(), header.size);
    return false;
  }
  // Checked before ReadFormatChunkBody, which relies on the whole body being present.
  if (header.size > reader.Remaining()) {
    mq_error_if(true, "mqDataError: The \"fmt \" chunk of audio file \"%s\" claims %u bytes; %zu are left in the file.",
        filepath.c_str(), header.size, reader.Remaining());
    return false;
  }

  const FormatChunk format = ReadFormatChunkBody(reader, header.size);
  // The fields are stored even when the format is not PCM; a false result makes ReadWave stop
  // before they are used.
  content->channels = format.channels;
  content->sampleRate = format.sampleRate;
  content->bitsPerSample = format.bitsPerSample;
  return IsPcm(filepath, format);
}

bool HasSupportedFormat(const std::string& filepath, const mqImplementation::WaveContent& content)
{
  const bool formatSupported =
      mqImplementation::IsSupportedSoundFormat(filepath, "WAV", content.channels, content.sampleRate);
  // Reported apart from the channel and rate checks and combined only afterwards, so one file can
  // produce several reports.
  const bool bitsSupported = content.bitsPerSample == 8 || content.bitsPerSample == 16;
  mq_error_if(!bitsSupported, "mqExternalError: Audio file \"%s\" is not a 8bit or 16bit WAV file.", filepath.c_str());
  return formatSupported && bitsSupported;
}

bool ReadDataChunk(const std::string& filepath, ByteReader& reader, mqImplementation::WaveContent* content)
{
  ChunkHeader header;
  if (!FindChunk(reader, "data", &header)) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqExternalError: Was unable to find data chunk in wave file \"%s\".", filepath.c_str());
    return false;
  }
  // A data chunk longer than the bytes left is refused, so samples plus dataSize stays inside the
  // image.
  if (header.size > reader.Remaining()) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" is truncated: its \"data\" chunk claims %u bytes; %zu are left.",
        filepath.c_str(), header.size, reader.Remaining());
    return false;
  }
  // HasSupportedFormat ran first, so this is 1, 2 or 4 (stereo 16-bit: 2 * 16 / 8 = 4) and never 0
  // for the modulo below.
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(content->channels * content->bitsPerSample / 8);
  if (header.size % frameBytes != 0) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" holds %u bytes of samples, not a whole number of %u-byte frames.",
        filepath.c_str(), header.size, frameBytes);
    return false;
  }
  // samples points into the caller's image, so that image must outlive every use of content.
  content->samples = reader.Position();
  content->dataSize = header.size;
  return true;
}

}  // namespace

namespace mqImplementation {

bool ReadWave(const std::string& filepath, const unsigned char* bytes, std::size_t size, WaveContent* content)
{
  ByteReader reader(bytes, size);
  // The data chunk is searched for from where the fmt chunk ended, so a "data" chunk placed before
  // "fmt " is not found.
  return ReadRiffHeader(filepath, reader) && ReadFormatChunk(filepath, reader, content) &&
      HasSupportedFormat(filepath, *content) && ReadDataChunk(filepath, reader, content);
}

}  // namespace mqImplementation

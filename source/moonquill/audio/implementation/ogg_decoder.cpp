/*
 * Wraps the vorbisfile library so Ogg Vorbis can be decoded from a file by name, or from a file
 * image in memory through read, seek and tell callbacks. Both factories construct a decoder, open
 * it, and return it only if Open succeeded; Open records the first link's channel count and sample
 * rate. Read fills a caller's buffer with 16-bit frames and warns once about gaps, and Seek moves
 * by sample frame. A hard decoder error, or a later link with another format, sets mBroken and is
 * reported, and every later Read and Seek then does nothing.
 */
#include "moonquill/audio/implementation/ogg_decoder.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

// The header's ready-made callback tables are unused here and would warn.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

using mqImplementation::OggMemorySource;

// What the decoder's error codes mean, as the end of a report.
struct ErrorText
{
  long code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {OV_FALSE, "the file could not be opened"},
    {OV_EREAD, "the data could not be read"},
    {OV_EFAULT, "the decoder met an internal fault"},
    {OV_EIMPL, "it uses a feature the decoder does not implement"},
    {OV_EINVAL, "the decoder was given an invalid value"},
    {OV_ENOTVORBIS, "it holds no Vorbis data"},
    {OV_EBADHEADER, "a Vorbis header is broken"},
    {OV_EVERSION, "its Vorbis version is not supported"},
    {OV_ENOTAUDIO, "a packet is not audio"},
    {OV_EBADPACKET, "a packet is broken"},
    {OV_EBADLINK, "a link of the stream is broken"},
    {OV_ENOSEEK, "the stream cannot seek"},
    {OV_HOLE, "data is missing"},
};

const char* OggErrorText(long code)
{
  // A linear search of a short table; any code not listed gets a general text.
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == code) {
      return entry.text;
    }
  }
  return "the decoder failed";
}

// The callbacks through which the decoder reads a file image in memory:
// reads stop at its end, seeks outside it fail.
std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* datasource)
{
  OggMemorySource& source = *static_cast<OggMemorySource*>(datasource);
  if (size == 0) {
    return 0;
  }
  // Only whole items are copied: with 10 bytes left and size 4, two items (8 bytes) are read and
  // the last 2 bytes wait. At the end of the image it returns 0, like fread at end of file.
  const std::size_t items = std::min(count, (source.size - source.position) / size);
  std::memcpy(destination, source.bytes + source.position, items * size);
  source.position += items * size;
  return items;
}

int SeekMemory(void* datasource, ogg_int64_t offset, int whence)
{
  OggMemorySource& source = *static_cast<OggMemorySource*>(datasource);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<ogg_int64_t>(source.position);
  }
  else if (whence == SEEK_END) {
    base = static_cast<ogg_int64_t>(source.size);
  }
  else if (whence != SEEK_SET) {
    // Any other whence is refused.
    return -1;
  }
  // Both terms are at most the image's size or the offset the decoder
  // computed from it; the sum is checked before it is used.
  if (offset < -base || offset > static_cast<ogg_int64_t>(source.size) - base) {
    // A target before the start or past the end fails, and the end itself is allowed. With size
    // 100 and SEEK_CUR at 40, offsets from -40 to 60 pass.
    return -1;
  }
  source.position = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellMemory(void* datasource)
{
  return static_cast<long>(static_cast<OggMemorySource*>(datasource)->position);
}

}  // namespace

namespace mqImplementation {

std::unique_ptr<OggDecoder> OggDecoder::OpenFile(const std::string& filepath)
{
  std::unique_ptr<OggDecoder> decoder(new OggDecoder(filepath));
  // ov_fopen opens the file itself; on failure the unique_ptr frees the decoder as it leaves
  // scope.
  if (!decoder->Open(ov_fopen(filepath.c_str(), decoder->mFile.get()))) {
    return nullptr;
  }
  return decoder;
}

std::unique_ptr<OggDecoder> OggDecoder::OpenMemory(const std::string& filepath, const unsigned char* bytes,
    std::size_t size)
{
  std::unique_ptr<OggDecoder> decoder(new OggDecoder(filepath));
  // The image is not copied, so bytes must outlive the decoder, which reads them through mMemory.
  decoder->mMemory.bytes = bytes;
  decoder->mMemory.size = size;
  // No close callback: the image belongs to the caller and the decoder must not free it.
  const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
  if (!decoder->Open(ov_open_callbacks(&decoder->mMemory, decoder->mFile.get(), nullptr, 0, callbacks))) {
    return nullptr;
  }
  return decoder;
}

OggDecoder::OggDecoder(const std::string& filepath) :
  mFilePath(filepath),
  mFile(std::make_unique<OggVorbis_File>())
{
}

OggDecoder::~OggDecoder()
{
  // ov_clear is only valid on a stream that opened; a failed open leaves mOpen false.
  if (mOpen) {
    ov_clear(mFile.get());
  }
}

std::uint64_t OggDecoder::GetDeclaredFrames() const
{
  const ogg_int64_t frames = ov_pcm_total(mFile.get(), -1);
  // ov_pcm_total returns a negative code for a stream it cannot measure; that counts as zero
  // frames, so DecodeAllSamples then decodes nothing.
  return frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
}

std::uint32_t OggDecoder::Read(std::int16_t* destination, std::uint32_t frameCount)
{
  const std::size_t frameBytes = static_cast<std::size_t>(mChannels) * sizeof(std::int16_t);
  // Without a channel count there is no frame size, so nothing is read.
  if (frameBytes == 0) {
    return 0;
  }
  const std::size_t wanted = static_cast<std::size_t>(frameCount) * frameBytes;
  char* bytes = reinterpret_cast<char*>(destination);
  std::size_t got = 0;
  while (!mBroken && got < wanted) {
    int link = mLink;
    // ov_read takes an int length, so a request over INT_MAX bytes needs several calls; any call
    // may also return fewer bytes than asked.
    const int length = static_cast<int>(std::min<std::size_t>(wanted - got, INT_MAX));
    // Little-endian, signed 16-bit: what OpenAL takes on this platform.
    const long result = ov_read(mFile.get(), bytes + got, length, 0, 2, 1, &link);
    if (result == 0) {
      // 0 is the end of the stream, so the frames read so far are returned.
      break;
    }
    if (result == OV_HOLE) {
      Moonquill::Core::LogIf(!mGapLogged,
          "mqDataWarning: Audio file \"%s\" has a gap where data was lost or damaged; decoding goes on.\n",
          mFilePath.c_str());
      mGapLogged = true;
      // A hole is skipped and decoding reads on; mGapLogged keeps the warning to one per decoder.
      continue;
    }
    if (result < 0) {
      mBroken = true;
      Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
          "mqDataError: Audio file \"%s\" is broken after sample frame %lld: %s.", mFilePath.c_str(),
          static_cast<long long>(ov_pcm_tell(mFile.get())), OggErrorText(result));
      break;
    }
    if (!AcceptLink(link)) {
      // Bytes from a link with another format are not added to got, so the caller never receives
      // them.
      break;
    }
    got += static_cast<std::size_t>(result);
  }
  // A whole frame count, e.g. 4096 bytes of stereo make 1024 frames.
  return static_cast<std::uint32_t>(got / frameBytes);
}

bool OggDecoder::Seek(std::uint64_t frame)
{
  // A broken decoder refuses to move, and a frame above LLONG_MAX cannot be passed as ogg_int64_t.
  if (mBroken || frame > static_cast<std::uint64_t>(LLONG_MAX)) {
    return false;
  }
  const int result = ov_pcm_seek(mFile.get(), static_cast<ogg_int64_t>(frame));
  if (result == 0) {
    return true;
  }
  // Beyond the end: the decoder stays where it was.
  if (result == OV_EINVAL) {
    return false;
  }
  // Any other failure leaves the stream position unknown, so the decoder is marked broken.
  mBroken = true;
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
      "mqDataError: Audio file \"%s\" could not seek to sample frame %llu: %s.", mFilePath.c_str(),
      static_cast<unsigned long long>(frame), OggErrorText(result));
  return false;
}

bool OggDecoder::Open(int result)
{
  if (result != 0) {
    // A failed open has already released everything it took.
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqDataError: Audio file \"%s\" is not an Ogg Vorbis file that can be decoded: %s.", mFilePath.c_str(),
        OggErrorText(result));
    return false;
  }
  // Set before the info check so the destructor clears the opened stream even when Open then
  // fails.
  mOpen = true;
  const vorbis_info* info = ov_info(mFile.get(), 0);
  if (info == nullptr) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqDataError: Audio file \"%s\" is not an Ogg Vorbis file that can be decoded: it has no stream format.",
        mFilePath.c_str());
    return false;
  }
  mChannels = info->channels;
  // A rate that is not positive is stored as 0 rather than wrapping to a huge unsigned value.
  mSampleRate = info->rate > 0 ? static_cast<std::uint64_t>(info->rate) : 0;
  return true;
}

bool OggDecoder::AcceptLink(int link)
{
  if (link == mLink) {
    // Each result is compared with the last accepted link; staying in the same link needs no
    // format lookup.
    return true;
  }
  // A chained stream may change its format from link to link; the samples
  // would then no longer fit the buffers sized for the first link.
  const vorbis_info* info = ov_info(mFile.get(), link);
  if (info != nullptr && info->channels == mChannels && info->rate > 0 &&
      static_cast<std::uint64_t>(info->rate) == mSampleRate) {
    // A later link with the same format is adopted, so further reads from it pass the first check.
    mLink = link;
    return true;
  }
  mBroken = true;
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
      "mqDataError: Audio file \"%s\" changes its channel count or sample rate after sample frame %lld; one "
      "format per file is supported.", mFilePath.c_str(), static_cast<long long>(ov_pcm_tell(mFile.get())));
  return false;
}

}  // namespace mqImplementation

#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_OGG_DECODER_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_OGG_DECODER_H

// Decodes an Ogg Vorbis stream, from a file or from a block of memory, into
// interleaved 16-bit samples, with sample-exact seeking. Built on the
// reference decoder (libvorbisfile), which checks the stream's headers and
// packets against the bytes really there, so a malformed file ends in a
// report naming it, in time and memory bounded by the file's size. Not
// thread-safe: one decoder serves one thread at a time.

#include "moonquill/core/noncopyable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace mqImplementation {

// A file image in memory and how far the decoder has read it.
struct OggMemorySource
{
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

class OggDecoder : public Moonquill::Core::Noncopyable
{
public:
  // Opens the file at filepath and reads its headers. A file that cannot be
  // read or holds no valid Vorbis stream is reported with its path and the
  // fault, and gives nullptr.
  static std::unique_ptr<OggDecoder> OpenFile(const std::string& filepath);

  // As OpenFile for a file image bytes[0, size), which must outlive the
  // decoder; filepath only names the image in reports.
  static std::unique_ptr<OggDecoder> OpenMemory(const std::string& filepath, const unsigned char* bytes,
      std::size_t size);

  ~OggDecoder();

  // The format of the stream's first link; every later link must match it.
  std::int32_t GetChannels() const { return mChannels; }
  std::uint64_t GetSampleRate() const { return mSampleRate; }

  // Sample frames the stream declares it holds (the position its last page
  // ends at); it may declare more than it really holds, so this is an upper
  // bound for what Read gives, never a promise. 0 when unknown.
  std::uint64_t GetDeclaredFrames() const;

  // Decodes up to frameCount frames into destination (room for frameCount
  // times channels 16-bit samples) and returns the frames written; fewer at
  // the end of the stream. A broken stream (a link of another format, a
  // failed read) is reported once, naming the file; from then on the
  // decoder gives no more frames. Gaps where pages were lost are skipped.
  std::uint32_t Read(std::int16_t* destination, std::uint32_t frameCount);

  // Moves to frame, so that the next Read starts there. False when frame is
  // beyond the end or the stream cannot seek; a seek that failed inside the
  // stream is reported and the decoder gives no more frames.
  bool Seek(std::uint64_t frame);

  // True once Read or Seek found the stream broken.
  bool IsBroken() const { return mBroken; }

private:
  explicit OggDecoder(const std::string& filepath);
  bool Open(int result);
  bool AcceptLink(int link);

  std::string mFilePath;
  std::unique_ptr<OggVorbis_File> mFile;
  OggMemorySource mMemory;
  bool mOpen = false;
  bool mBroken = false;
  bool mGapLogged = false;
  int mLink = 0;
  std::int32_t mChannels = 0;
  std::uint64_t mSampleRate = 0;
};

}  // namespace mqImplementation

#endif

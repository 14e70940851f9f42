/*
 * Fills a stream's next buffer from its Ogg decoder. The read position is tracked here, so a read
 * can be cut short at the loop end and followed by a seek back to the loop target. When a looping
 * read comes back empty, it is retried through recursion bounded by retries.
 */
#include "moonquill/audio/implementation/streaming_state.h"

#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/ogg_decoder.h"
#include "moonquill/core/error.h"

namespace {

void SeekTo(mqImplementation::StreamingState& state, std::uint32_t frame)
{
  // position changes only when the seek succeeded, so it keeps matching the decoder when a seek
  // fails.
  if (state.decoder->Seek(frame)) {
    state.position = frame;
  }
}

}  // namespace

namespace mqImplementation {

StreamingState::StreamingState() = default;
StreamingState::~StreamingState() = default;

std::uint32_t ReadStreamSamples(StreamingState& state, const AudioData& data, unsigned char* destination,
    std::uint32_t sampleCount, bool looping, std::uint32_t startLoop, std::uint32_t endLoop, std::uint8_t retries)
{
  if (sampleCount == 0 || state.decoder == nullptr) {
    return 0;
  }
  if (retries == 0) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqInternalError: Streaming Audio, perhaps buffer size is too large?");
    return 0;
  }
  const bool hasLoopPoints = startLoop != endLoop;
  std::uint32_t toRead = sampleCount;
  bool hitsLoopEnd = false;
  // Example: position 900, endLoop 1000, sampleCount 256. Only 100 frames are left before the loop
  // end, so just 100 are read and the next read starts from startLoop.
  if (looping && hasLoopPoints && state.position < endLoop && endLoop - state.position <= sampleCount) {
    toRead = endLoop - state.position;
    hitsLoopEnd = true;
  }

  const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(data.GetBytesPerSample());
  const std::uint32_t got = state.decoder->Read(reinterpret_cast<std::int16_t*>(destination), toRead);
  const std::uint32_t loopTarget = hasLoopPoints ? startLoop : 0;

  if (got > 0) {
    state.position += got;
    // On a looping stream, a read shorter than requested means the file ended; seeking now lets
    // the next call start at the loop target instead of reading nothing.
    if (looping && (got < sampleCount || hitsLoopEnd)) {
      SeekTo(state, loopTarget);
    }
    return got * bytesPerSample;
  }
  if (!looping || state.decoder->IsBroken()) {
    return 0;
  }
  SeekTo(state, loopTarget);
  return ReadStreamSamples(state, data, destination, sampleCount, looping, startLoop, endLoop,
      static_cast<std::uint8_t>(retries - 1));
}

}  // namespace mqImplementation

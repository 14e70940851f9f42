#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_STREAMING_STATE_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_STREAMING_STATE_H

// What a player needs to decode a streamed Ogg sound piece by piece: the
// decoder, a staging buffer of half a second and the two OpenAL buffers that
// take turns on the source.

#include "moonquill/core/noncopyable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mqImplementation {

class AudioData;
class OggDecoder;

struct StreamingState : public Moonquill::Core::Noncopyable
{
  StreamingState();
  // Closes the decoder. The OpenAL buffers belong to the player, which must
  // delete them after its source.
  ~StreamingState();

  std::unique_ptr<OggDecoder> decoder;
  std::vector<unsigned char> stagingBuffer;
  std::uint32_t samplesPerBuffer = 0;
  std::uint64_t bytesPerBuffer = 0;
  std::uint32_t buffers[2] = {0, 0};
  // The buffer that is filled next.
  int index = 0;
  // The frame the decoder reads next, counted here so that the loop end is
  // found without asking the decoder.
  std::uint32_t position = 0;
};

// Decodes up to sampleCount frames into destination and returns the bytes
// written. A looping stream stops at endLoop (when the loop points differ)
// or at the end of the file and seeks back to startLoop (or to frame 0 when
// the points are equal) for the next read; an empty read at the end of a
// looping stream seeks back and tries again, at most retries times in all,
// then reports. A stream that does not loop returns 0 once it has ended, as
// does a broken one (its decoder reported it).
std::uint32_t ReadStreamSamples(StreamingState& state, const AudioData& data, unsigned char* destination,
    std::uint32_t sampleCount, bool looping, std::uint32_t startLoop, std::uint32_t endLoop, std::uint8_t retries);

}  // namespace mqImplementation

#endif

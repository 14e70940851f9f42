/*
 * Checks a sound's declared format and size against the limits in sound_format.h. Each fault is
 * reported separately, and the result says whether every check passed.
 */
#include "moonquill/audio/implementation/sound_format.h"

#include "moonquill/core/error.h"

namespace mqImplementation {

bool IsSupportedSoundFormat(const std::string& filepath, const char* formatName, std::int64_t channels,
    std::uint64_t sampleRate)
{
  // Both checks are computed before either is reported, so a file that is wrong in both ways gets
  // both reports.
  const bool channelsSupported = channels == 1 || channels == 2;
  const bool rateSupported = sampleRate >= kMinimumSampleRate && sampleRate <= kMaximumSampleRate;
  mq_error_if(!channelsSupported, "mqExternalError: Audio file \"%s\" is not a mono or stereo %s file.",
      filepath.c_str(), formatName);
  mq_error_if(!rateSupported, "mqDataError: Audio file \"%s\" has a sample rate of %llu Hz; %s files of 1 Hz to "
      "384 kHz are supported.", filepath.c_str(), static_cast<unsigned long long>(sampleRate), formatName);
  return channelsSupported && rateSupported;
}

// With frameBytes 4 (16-bit stereo), up to 0x7FFFFFFF / 4 = 536870911 frames fit; a frameBytes of
// 0 is refused before anything is divided by it.
bool FitsOneBuffer(const std::string& filepath, std::uint64_t frames, std::uint64_t frameBytes)
{
  // Divided rather than multiplied: a header may claim any 64-bit count.
  const bool fits = frameBytes != 0 && frames <= kMaximumBufferBytes / frameBytes;
  mq_error_if(!fits, "mqDataError: Audio file \"%s\" holds %llu sample frames of %llu bytes, more than one buffer can "
      "hold.", filepath.c_str(), static_cast<unsigned long long>(frames), static_cast<unsigned long long>(frameBytes));
  return fits;
}

}  // namespace mqImplementation

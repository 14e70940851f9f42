/*
 * Opens OpenAL Soft's loopback device through the ALC_SOFT_loopback extension and creates a
 * context on it with stereo 16-bit output at 44100 Hz. Each render call then pulls a span of mixed
 * samples into a temporary buffer and throws them away.
 */
#include "moonquill/audio/implementation/silent_audio_output.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

namespace {

constexpr ALCint kSilentSampleRate = 44100;
constexpr ALCint kSilentChannels = 2;

}  // namespace

namespace mqImplementation {

ALCdevice* OpenSilentAudioDevice()
{
  // Extension functions are looked up by name at run time; without the extension there is nothing
  // to look up, so nullptr is returned.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    return nullptr;
  }
  const auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  return openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
}

ALCcontext* CreateSilentAudioContext(ALCdevice* device)
{
  // This format has to match what RenderSilentAudio assumes, kSilentChannels shorts per frame, or
  // the scratch buffer would be too small.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
      ALC_FREQUENCY, kSilentSampleRate, 0};
  return alcCreateContext(device, attributes);
}

void RenderSilentAudio(ALCdevice* device, std::uint32_t milliseconds)
{
  const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  if (render == nullptr) {
    return;
  }
  // Widened to 64 bits before multiplying so that large millisecond counts do not wrap; for
  // example 20 ms gives 20 * 44100 / 1000 = 882 frames, which is 1764 shorts.
  const ALCsizei frames = static_cast<ALCsizei>(static_cast<std::uint64_t>(milliseconds) * kSilentSampleRate / 1000);
  std::vector<short> scratch(static_cast<std::size_t>(frames) * kSilentChannels);
  render(device, scratch.data(), frames);
}

}  // namespace mqImplementation

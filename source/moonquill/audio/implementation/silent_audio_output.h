#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_SILENT_AUDIO_OUTPUT_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_SILENT_AUDIO_OUTPUT_H

// The output used when no sound device can be opened, so that the game
// still runs, silent. OpenAL Soft picks one playback backend for the whole
// process before the first device is opened, so once the default device has
// failed no other backend can be tried. Its loopback device stands in: the
// audio thread renders it into a scratch buffer that nobody hears, so
// sources advance in time exactly as on a real device (sounds end, streams
// ask for their next buffer).

#include <cstdint>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace mqImplementation {

// The loopback device, or nullptr when the library does not offer one.
ALCdevice* OpenSilentAudioDevice();

// A context on the loopback device with the format it renders.
ALCcontext* CreateSilentAudioContext(ALCdevice* device);

// Renders milliseconds of output and drops it.
void RenderSilentAudio(ALCdevice* device, std::uint32_t milliseconds);

}  // namespace mqImplementation

#endif

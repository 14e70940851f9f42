#ifndef MOONQUILL_AUDIO_AUDIO_MANAGER_H
#define MOONQUILL_AUDIO_AUDIO_MANAGER_H

// The one object through which the system loads and plays sound. It owns
// every loaded sound (cached by file name and by handle), every playing
// source (at most 32), the audio-event tables and the OpenAL device. The
// audio thread, started with StartAudioThread when the window opens, opens
// the device, updates the playing sources every 100 ms and closes the device
// when StopAudioThread is called. Every public call, from any thread, holds
// the one audio lock for its whole duration; only LoadAudioData reads and
// decodes a file without it and takes it to look up and publish the sound.

#include "moonquill/audio/audio_controller.h"
#include "moonquill/audio/audio_handle.h"
#include "moonquill/core/noncopyable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mqImplementation {
struct AudioManagerImplementation;
}

namespace Moonquill::Audio {

class AudioManager : public Moonquill::Core::Noncopyable
{
public:
  // The program's one manager is built before main (theAudioManager); a
  // second one is reported, and the first stays the one the audio thread,
  // the players and the controllers work with.
  AudioManager();
  ~AudioManager();

  // Reads an audio-event table file and registers it under tableName. False
  // (after a report) when the name is taken or the file is broken; the sounds
  // a broken table had loaded are released again.
  bool LoadEventTable(const std::string& tableName, const std::string& filepath);

  // Releases the sounds of every entry and forgets the table.
  void UnloadEventTable(const std::string& tableName);

  // The cached handle of filepath (one more reference), or the handle of the
  // newly loaded sound. A file that cannot be loaded is reported and gives
  // InvalidAudioHandle. Streaming (Ogg only) decodes while playing; the flag
  // of the first load of a path stays. Two threads loading one path at once
  // both decode it, and the second shares the sound the first published.
  AudioHandle LoadAudioData(const std::string& filepath, bool streaming);

  // Releases one reference; at the last one the sound and its players go.
  void UnloadAudioData(const AudioHandle& audioHandle);

  // Starts one entry of the event (picked at random) with its volume, pitch,
  // loop points and flags. Unknown tables and events are reported; with 32
  // sounds playing it logs a warning and returns a controller of nothing.
  AudioController PlayEvent(const std::string& tableName, const std::string& eventName);

  // Starts a loaded sound at volume 1 and pitch 1, under the same checks.
  AudioController PlayAudioHandle(const AudioHandle& audioHandle, bool looping, bool music);

  void PauseAllAudio();

  // Plays every player again with its own looping flag.
  void ResumeAllAudio();

  float GetEffectsVolume() const;
  float GetMusicVolume() const;

  // Master volumes, clamped into [0, 1] and applied to every player at once
  // (which ends fades in progress).
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);

  // Bytes of loaded sound data (the built-in jingle not counted) and of the
  // players' records and stream buffers.
  std::uint64_t GetAudioMemoryUsage() const;

private:
  void ReapplyVolumes();

  std::unique_ptr<mqImplementation::AudioManagerImplementation> mImplementation;
};

// The program's one audio manager.
extern AudioManager& theAudioManager;

// The built-in "Jingle" sound: valid while the audio device is open,
// InvalidAudioHandle otherwise.
extern AudioHandle theJingleAudioHandle;

// theJingleAudioHandle read under the audio lock, which the main thread must
// use: the audio thread writes it while opening and closing the device.
AudioHandle GetJingleAudioHandle();

// Starts the audio thread and returns once it has opened the audio device
// (or failed to). Without a sound device the manager plays into nothing, so
// the game still runs, silent. Main thread only; pair with StopAudioThread.
void StartAudioThread();

// Stops the audio thread and returns once it has closed the device: players
// dropped, tables still loaded unloaded with a warning, caches cleared.
void StopAudioThread();

// Does nothing: all player work happens on the audio thread. Called by the
// game loop after every simulation step.
void UpdateAudioManager();

}  // namespace Moonquill::Audio

#endif

#ifndef MOONQUILL_AUDIO_AUDIO_CONTROLLER_H
#define MOONQUILL_AUDIO_AUDIO_CONTROLLER_H

// Names one started sound by its handle and channel, so the caller can later
// pause, fade, stop or query it. It holds no reference to the sound: every
// operation looks the player up under the audio lock, and once the manager
// has dropped a finished player the operations do nothing. Dropping a
// controller neither stops nor releases its sound.

#include "moonquill/audio/audio_handle.h"

#include <cstdint>

namespace Moonquill::Audio {

class AudioManager;

class AudioController
{
public:
  // A controller of the sound with no player yet (channel 0).
  explicit AudioController(const AudioHandle& audioHandle);

  // Fades to targetVolume (clamped into [0, 1]) over fadeMilliseconds.
  void FadeVolume(float targetVolume, std::uint32_t fadeMilliseconds);

  // The pitch; 0 without a player.
  float GetPitch() const;

  // The volume before the master volume; 0 without a player.
  float GetVolume() const;

  // True once the manager has dropped the player (or there never was one).
  bool IsFinished() const;

  void Pause();

  // Resumes a paused sound. Without a player, or once it was stopped or has
  // played out, plays the sound again on a new channel at volume 1 and pitch
  // 1, and this controller then names it.
  void Play(bool looping);

  // Sample frames between which a streamed looping sound repeats; equal
  // values loop the whole sound. An end before the start is reported.
  void SetLoopPoints(std::uint32_t startSample, std::uint32_t endSample);

  void SetPitch(float pitch);
  void SetVolume(float volume);
  void Stop();
  void StopLooping();

  AudioHandle GetAudioHandle() const { return mAudioHandle; }
  std::uint32_t GetChannel() const { return mChannel; }

private:
  friend class AudioManager;

  AudioController(const AudioHandle& audioHandle, std::uint32_t channel);

  AudioHandle mAudioHandle;
  std::uint32_t mChannel;
};

}  // namespace Moonquill::Audio

#endif

#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_PLAYER_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_PLAYER_H

// One OpenAL source playing one sound, buffered or streamed. The audio
// manager creates a player per play call and updates it on the audio thread
// until it has finished. A player takes no lock itself: every call must be
// made with the audio lock held. Needs a current OpenAL context for its
// whole life.

#include "moonquill/core/noncopyable.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace mqImplementation {

class AudioData;
struct StreamingState;

class AudioPlayer : public Moonquill::Core::Noncopyable
{
public:
  // Creates the source, relative to the listener, at the effects master
  // volume and pitch 1.
  explicit AudioPlayer(const std::uint32_t& channel);

  // Deletes the source and the stream's buffers, then lets go of the data.
  ~AudioPlayer();

  // Attaches the data (shared with the manager's cache) and starts it. A
  // player plays one sound in its life: a second call is reported.
  void PlayAudio(std::shared_ptr<AudioData> audioData, bool looping);

  // Sets looping and starts or resumes the source. Does nothing once the
  // player has let go of its data (after Stop, or a sound that played out).
  void Play(bool looping);

  void Pause();

  // Stops the source and lets go of the data; the player is then finished.
  // Stopping twice is harmless.
  void Stop();

  // The sound ends after its current pass.
  void StopLooping();

  // Sets the volume in [0, 1] (out of range is reported) and ends a fade.
  void SetVolume(float volume);

  // Moves the volume from its current value to targetVolume over
  // fadeMilliseconds from now, in steps at each update; 0 milliseconds
  // starts nothing.
  void FadeVolume(float targetVolume, const std::uint32_t& fadeMilliseconds);

  // Sets the source's pitch; a negative pitch is reported.
  void SetPitch(float pitch);

  // Sample frames between which a streamed looping sound repeats; equal
  // values repeat the whole sound.
  void SetLoopPoints(std::uint32_t startSample, std::uint32_t endSample);

  // Chooses the music master volume instead of the effects master volume.
  // Takes effect at the next volume change.
  void SetMusic(bool music);

  // The volume before the master volume.
  float GetVolume() const { return mCurrentVolume; }

  // The source's gain divided by the master volume (0 while that is 0).
  float GetSourceVolume() const;

  float GetPitch() const;
  float GetMasterVolume() const;
  std::uint32_t GetChannel() const { return mChannel; }
  // The OpenAL source name, for queries such as the playback position.
  std::uint32_t GetSource() const { return mSource; }
  bool IsLooping() const { return mLooping; }

  // True once the source has stopped, or has nothing queued and does not
  // loop.
  bool IsFinished() const;

  // Moves a fade on to where the time since it started puts it, refills
  // streamed buffers that came back, lets go of a buffered sound that
  // played out, and returns IsFinished.
  bool Update();

  // Bytes held by the player: its record and, while streaming, the stream's
  // record, staging buffer and two OpenAL buffers.
  std::uint64_t GetMemoryUsage() const;

private:
  void AdvanceFade();
  void ProcessReturnedBuffer();
  void FillStreamingBuffer();
  bool StartStreaming();
  void ApplyGain(float volume);

  std::shared_ptr<AudioData> mAudioData;
  std::unique_ptr<StreamingState> mStreamingState;
  std::uint32_t mChannel;
  std::uint32_t mSource = 0;
  // 0 while no fade runs.
  std::uint32_t mFadeDuration = 0;
  std::chrono::steady_clock::time_point mFadeStartTime;
  float mTargetVolume = 1.0f;
  float mFadeStartVolume = 1.0f;
  float mCurrentVolume = 1.0f;
  std::uint32_t mLoopStart = 0;
  std::uint32_t mLoopEnd = 0;
  bool mMusic = false;
  bool mLooping = false;
};

}  // namespace mqImplementation

#endif

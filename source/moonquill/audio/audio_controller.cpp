/*
 * Carries out a controller's operations by looking its player up again under the audio lock on
 * every call. One helper does this and runs the action only while a player with this channel and
 * handle still exists. When the player is gone, queries fall back to their defaults (pitch 0,
 * volume 0, finished) and commands do nothing. Play alone falls back to starting the sound afresh
 * through the manager, which replaces this controller's handle and channel.
 */
#include "moonquill/audio/audio_controller.h"

#include "moonquill/audio/audio_manager.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/core/error.h"

#include <algorithm>

namespace {

using mqImplementation::AudioMutex;
using mqImplementation::AudioPlayer;

// Runs action on the controller's player under the audio lock; false when
// there is no player.
template<typename Action>
bool WithPlayer(std::uint32_t channel, Moonquill::Audio::AudioHandle audioHandle, Action action)
{
  // The lock is held across both the lookup and the action, so the audio thread cannot drop or
  // update the player in between.
  std::lock_guard<std::mutex> lock(AudioMutex());
  const std::shared_ptr<AudioPlayer> player = mqImplementation::FindAudioPlayer(channel, audioHandle);
  if (player == nullptr) {
    return false;
  }
  action(*player);
  return true;
}

}  // namespace

namespace Moonquill::Audio {

// Delegates with channel 0, the channel of a controller that has no player yet.
AudioController::AudioController(const AudioHandle& audioHandle) :
  AudioController(audioHandle, 0)
{
}

AudioController::AudioController(const AudioHandle& audioHandle, std::uint32_t channel) :
  mAudioHandle(audioHandle),
  mChannel(channel)
{
}

void AudioController::FadeVolume(float targetVolume, std::uint32_t fadeMilliseconds)
{
  // Clamped before the lock is taken: 1.5 fades to 1, and -0.2 fades to 0.
  const float target = std::max(std::min(targetVolume, 1.0f), 0.0f);
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) {
    player.FadeVolume(target, fadeMilliseconds);
  });
}

float AudioController::GetPitch() const
{
  float pitch = 0.0f;
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) { pitch = player.GetPitch(); });
  return pitch;
}

float AudioController::GetVolume() const
{
  float volume = 0.0f;
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) { volume = player.GetVolume(); });
  return volume;
}

bool AudioController::IsFinished() const
{
  // Starts as true, so a controller with no player, such as one returned by a failed play, reads
  // as finished.
  bool finished = true;
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) { finished = player.IsFinished(); });
  return finished;
}

void AudioController::Pause()
{
  WithPlayer(mChannel, mAudioHandle, [](AudioPlayer& player) {
    player.Pause();
  });
}

void AudioController::Play(bool looping)
{
  // A stopped or played-out player stays until the audio thread's next pass
  // drops it, but it cannot start again: the sound then starts anew, as it
  // does once the player is gone.
  bool resumed = false;
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) {
    // The check and the resume run under the same lock, so the audio thread cannot finish the
    // player between them.
    if (!player.IsFinished()) {
      player.Play(looping);
      resumed = true;
    }
  });
  // Assigning the manager's result takes over the new channel. If the start fails (an invalid
  // handle or 32 players already playing), this controller becomes one of InvalidAudioHandle.
  if (!resumed) {
    // The lock is free again here: the manager takes it itself.
    *this = theAudioManager.PlayAudioHandle(mAudioHandle, looping, false);
  }
}

void AudioController::SetLoopPoints(std::uint32_t startSample, std::uint32_t endSample)
{
  mq_error_if(endSample < startSample,
      "mqExternalError: endSample should be greater than startSample, or equal to loop entire audio.");
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) {
    player.SetLoopPoints(startSample, endSample);
  });
}

void AudioController::SetPitch(float pitch)
{
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) {
    player.SetPitch(pitch);
  });
}

void AudioController::SetVolume(float volume)
{
  WithPlayer(mChannel, mAudioHandle, [&](AudioPlayer& player) {
    player.SetVolume(volume);
  });
}

void AudioController::Stop()
{
  WithPlayer(mChannel, mAudioHandle, [](AudioPlayer& player) {
    player.Stop();
  });
}

void AudioController::StopLooping()
{
  WithPlayer(mChannel, mAudioHandle, [](AudioPlayer& player) {
    player.StopLooping();
  });
}

}  // namespace Moonquill::Audio

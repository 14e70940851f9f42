/*
 * Holds the state of the current audio manager behind a file-level pointer, alongside the one
 * process-wide audio mutex. It also implements the player lookup, channel numbering and reference
 * release that work on that state. The master-volume getters fall back to 1 without a manager.
 * FindAudioPlayer, NextChannelIdentifier and ReleaseAudioReference dereference the pointer
 * unchecked, so a manager must be published first.
 */
#include "moonquill/audio/implementation/audio_manager_state.h"

#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/audio_event_table.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/core/error.h"

namespace {

mqImplementation::AudioManagerImplementation* sCurrentAudioManager = nullptr;

}  // namespace

namespace mqImplementation {

AudioManagerImplementation::AudioManagerImplementation() = default;
AudioManagerImplementation::~AudioManagerImplementation() = default;

std::mutex& AudioMutex()
{
  // A function-local static is constructed on its first call and is not tied to any manager's
  // lifetime.
  static std::mutex mutex;
  return mutex;
}

AudioManagerImplementation* CurrentAudioManager()
{
  return sCurrentAudioManager;
}

void SetCurrentAudioManager(AudioManagerImplementation* implementation)
{
  sCurrentAudioManager = implementation;
}

float GetMusicMasterVolume()
{
  return sCurrentAudioManager != nullptr ? sCurrentAudioManager->musicVolume : 1.0f;
}

float GetEffectsMasterVolume()
{
  return sCurrentAudioManager != nullptr ? sCurrentAudioManager->effectsVolume : 1.0f;
}

std::shared_ptr<AudioPlayer> FindAudioPlayer(std::uint32_t channel, Moonquill::Audio::AudioHandle audioHandle)
{
  for (const auto& [player, playedHandle] : sCurrentAudioManager->players) {
    if (player->GetChannel() == channel) {
      // Example: channel 5 plays handle 3. Asking with handle 3 or InvalidAudioHandle gives that
      // player, and asking with handle 4 gives nullptr.
      const bool otherSound = audioHandle != Moonquill::Audio::InvalidAudioHandle && playedHandle != audioHandle;
      return otherSound ? nullptr : player;
    }
  }
  return nullptr;
}

std::uint32_t NextChannelIdentifier()
{
  std::uint32_t& counter = sCurrentAudioManager->channelCounter;
  ++counter;
  // After 4294967295 the counter wraps to 0; this reports and moves on to 1, so 0 is never
  // returned.
  if (counter == 0) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Audio Channel Identifier Rolled Over.");
    ++counter;
  }
  return counter;
}

void ReleaseAudioReference(Moonquill::Audio::AudioHandle audioHandle)
{
  AudioManagerImplementation& manager = *sCurrentAudioManager;
  const auto found = manager.cacheByHandle.find(audioHandle);
  if (found == manager.cacheByHandle.end()) {
    return;
  }
  // The shared_ptr is copied so the entry outlives the erasure of its two map entries below.
  const std::shared_ptr<CachedAudioData> entry = found->second;
  mq_error_if(entry->audioData == nullptr, "mqInternalError: Expected valid pointer for audio data cache.");
  mq_error_if(entry->referenceCount == 0, "mqInternalError: ReferenceCount is expected to be a non-zero value.");
  // An entry with a count of 0, such as the built-in jingle, is reported and kept.
  if (entry->audioData == nullptr || entry->referenceCount == 0) {
    return;
  }
  if (--entry->referenceCount != 0) {
    return;
  }
  // Players go first: their sources must let go of the buffer before the
  // last share of the data deletes it.
  manager.players.remove_if([audioHandle](const auto& pair) { return pair.second == audioHandle; });
  manager.cacheByFileName.erase(entry->filePath);
  manager.cacheByHandle.erase(found);
}

}  // namespace mqImplementation

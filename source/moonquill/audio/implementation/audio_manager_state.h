#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_MANAGER_STATE_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_MANAGER_STATE_H

// The audio manager's state and the internal functions that work on it.
// Everything here expects the caller to hold the audio lock, except
// AudioMutex itself.

#include "moonquill/audio/audio_handle.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace mqImplementation {

class AudioData;
class AudioEventTable;
class AudioPlayer;

// One sound in the manager's cache. The built-in jingle has an empty path
// and a reference count of 0: it is never released.
struct CachedAudioData
{
  std::string filePath;
  std::shared_ptr<AudioData> audioData;
  Moonquill::Audio::AudioHandle audioHandle = Moonquill::Audio::InvalidAudioHandle;
  std::uint32_t referenceCount = 0;
};

struct AudioManagerImplementation
{
  AudioManagerImplementation();
  ~AudioManagerImplementation();

  std::map<std::string, std::shared_ptr<CachedAudioData>> cacheByFileName;
  std::map<Moonquill::Audio::AudioHandle, std::shared_ptr<CachedAudioData>> cacheByHandle;
  // In the order started; new players go to the back.
  std::list<std::pair<std::shared_ptr<AudioPlayer>, Moonquill::Audio::AudioHandle>> players;
  std::map<std::string, std::unique_ptr<AudioEventTable>> eventTables;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // True when no sound device could be opened and the manager renders into
  // nothing itself (see silent_audio_output.h).
  bool silentOutput = false;
  Moonquill::Audio::AudioHandle nextAudioHandle = 0;
  std::uint32_t channelCounter = 0;
  float musicVolume = 1.0f;
  float effectsVolume = 1.0f;
};

constexpr std::size_t kMaximumAudioPlayers = 32;

// The one lock over all audio state, players included. Not recursive.
std::mutex& AudioMutex();

// The state of the one audio manager object; nullptr outside its life.
AudioManagerImplementation* CurrentAudioManager();

// Publishes (or, with nullptr, withdraws) the manager object's state.
void SetCurrentAudioManager(AudioManagerImplementation* implementation);

// Master volumes read by the players without taking the lock (they always
// run under it); 1 when no manager exists.
float GetMusicMasterVolume();
float GetEffectsMasterVolume();

// The player of channel, or nullptr; also nullptr when audioHandle is valid
// and that player plays another sound.
std::shared_ptr<AudioPlayer> FindAudioPlayer(std::uint32_t channel, Moonquill::Audio::AudioHandle audioHandle);

// The next channel identifier; skips 0 when the counter rolls over.
std::uint32_t NextChannelIdentifier();

// Gives back one reference of a cached sound; at the last one the sound, its
// players and its cache entries go.
void ReleaseAudioReference(Moonquill::Audio::AudioHandle audioHandle);

}  // namespace mqImplementation

#endif

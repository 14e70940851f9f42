#include "moonquill/audio/audio_manager.h"

#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/audio_event_table.h"
#include "moonquill/audio/implementation/audio_event_table_reader.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/math/random.h"

#include <algorithm>

namespace {

using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::InvalidAudioHandle;
using Moonquill::Core::Log;
using mqImplementation::AudioData;
using mqImplementation::AudioMutex;
using mqImplementation::AudioPlayer;
using mqImplementation::CachedAudioData;
using mqImplementation::CurrentAudioManager;

// A range wider than this is drawn from at random; a narrower one plays the
// entry's own value.
constexpr float kRandomRangeThreshold = 0.01f;

Moonquill::Audio::AudioManager sAudioManager;

float PickFromRange(float value, float minimum, float maximum)
{
  if (maximum - minimum > kRandomRangeThreshold) {
    return minimum + Moonquill::Math::RandomFloat() * (maximum - minimum);
  }
  return value;
}

// With the lock held: reports a table name that is in use.
bool IsTableNameTaken(const std::string& tableName)
{
  const bool taken = CurrentAudioManager()->eventTables.count(tableName) != 0;
  if (taken) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "EventTable \"%s\" has already been loaded.",
        tableName.c_str());
  }
  return taken;
}

// With the lock held: one more reference of the cached sound of filepath
// and its handle, or InvalidAudioHandle when it is not cached.
AudioHandle TakeCachedReference(mqImplementation::AudioManagerImplementation& manager, const std::string& filepath)
{
  const auto cached = manager.cacheByFileName.find(filepath);
  if (cached == manager.cacheByFileName.end()) {
    return InvalidAudioHandle;
  }
  Log("\"%s\" cached.\n", filepath.c_str());
  ++cached->second->referenceCount;
  return cached->second->audioHandle;
}

float ClampVolume(float volume)
{
  return std::max(std::min(volume, 1.0f), 0.0f);
}

// With the lock held: checks the handle and the player limit, then appends
// a new player on a fresh channel. Gives the player and the sound, or
// nullptrs after a report or the limit warning.
std::pair<std::shared_ptr<AudioPlayer>, std::shared_ptr<AudioData>> AddPlayer(AudioHandle audioHandle)
{
  mqImplementation::AudioManagerImplementation& manager = *CurrentAudioManager();
  if (audioHandle == InvalidAudioHandle) {
    mq_error_if(true, "mqExternalError: Attempting to play an invalid audio handle.");
    return {};
  }
  const auto found = manager.cacheByHandle.find(audioHandle);
  if (found == manager.cacheByHandle.end()) {
    mq_error_if(true, "mqError: Unable to find audio handle to play, was it unloaded?");
    return {};
  }
  if (manager.players.size() >= mqImplementation::kMaximumAudioPlayers) {
    Log("mqExternalWarning: Attempting to play more than maximum of %d sounds simultaneously.\n",
        static_cast<int>(mqImplementation::kMaximumAudioPlayers));
    return {};
  }
  auto player = std::make_shared<AudioPlayer>(mqImplementation::NextChannelIdentifier());
  manager.players.emplace_back(player, audioHandle);
  return {player, found->second->audioData};
}

// A table being read. Until it is registered, the sound references its
// entries hold are given back when it goes, so a table that fails to load
// leaks nothing, also when a report throws. Goes with the lock held.
struct PendingEventTable
{
  ~PendingEventTable()
  {
    AudioHandle audioHandle = InvalidAudioHandle;
    while (table != nullptr && table->PopAudioEvent(&audioHandle)) {
      mqImplementation::ReleaseAudioReference(audioHandle);
    }
  }

  std::unique_ptr<mqImplementation::AudioEventTable> table = std::make_unique<mqImplementation::AudioEventTable>();
};

// Takes a released lock again when it goes, whichever way that is.
struct Relock
{
  ~Relock() { lock.lock(); }

  std::unique_lock<std::mutex>& lock;
};

}  // namespace

namespace Moonquill::Audio {

AudioManager& theAudioManager = sAudioManager;

AudioManager::AudioManager() :
  mImplementation(std::make_unique<mqImplementation::AudioManagerImplementation>())
{
  const bool another = CurrentAudioManager() != nullptr;
  mq_error_if(another, "mqError: There are more than one AudioManager objects in existence. There can only be one.");
  if (!another) {
    mqImplementation::SetCurrentAudioManager(mImplementation.get());
  }
}

AudioManager::~AudioManager()
{
  if (CurrentAudioManager() == mImplementation.get()) {
    mqImplementation::SetCurrentAudioManager(nullptr);
  }
}

bool AudioManager::LoadEventTable(const std::string& tableName, const std::string& filepath)
{
  std::unique_lock<std::mutex> lock(AudioMutex());
  if (IsTableNameTaken(tableName)) {
    return false;
  }
  PendingEventTable pending;
  const auto loadSound = [this, &lock](const std::string& path, bool streaming) {
    // The load takes the lock itself; meanwhile the audio thread may update.
    lock.unlock();
    const Relock relock{lock};
    return LoadAudioData(path, streaming);
  };
  if (!mqImplementation::ReadAudioEventTable(tableName, filepath, *pending.table, loadSound)) {
    return false;
  }
  // The lock was let go while sounds loaded: another thread may have taken
  // the name meanwhile.
  if (IsTableNameTaken(tableName)) {
    return false;
  }
  mImplementation->eventTables[tableName] = std::move(pending.table);
  return true;
}

AudioHandle AudioManager::LoadAudioData(const std::string& filepath, bool streaming)
{
  {
    std::lock_guard<std::mutex> lock(AudioMutex());
    const AudioHandle cached = TakeCachedReference(*mImplementation, filepath);
    if (cached != InvalidAudioHandle) {
      return cached;
    }
  }

  Log("\"%s\" was NOT in cache.\n", filepath.c_str());
  // Reading and decoding a whole file takes long; without the lock the
  // audio thread goes on feeding the streams meanwhile.
  mqImplementation::DecodedSound sound = mqImplementation::DecodeSoundFile(filepath, streaming);
  if (!sound.loaded) {
    return InvalidAudioHandle;
  }

  std::lock_guard<std::mutex> lock(AudioMutex());
  // Another thread may have loaded the same file meanwhile: share its sound.
  const AudioHandle cached = TakeCachedReference(*mImplementation, filepath);
  if (cached != InvalidAudioHandle) {
    return cached;
  }
  auto audioData = std::make_shared<AudioData>(std::move(sound));
  if (!audioData->IsLoaded()) {
    return InvalidAudioHandle;
  }
  mqImplementation::AudioManagerImplementation& manager = *mImplementation;
  ++manager.nextAudioHandle;
  mq_error_if(manager.nextAudioHandle == InvalidAudioHandle,
      "mqInternalError: NextAudioHandle has looped around, may reuse existing handle with current implementation!");
  auto entry = std::make_shared<CachedAudioData>(CachedAudioData{filepath, audioData, manager.nextAudioHandle, 1});
  manager.cacheByFileName[filepath] = entry;
  manager.cacheByHandle[entry->audioHandle] = entry;
  return entry->audioHandle;
}

void AudioManager::UnloadAudioData(const AudioHandle& audioHandle)
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  mqImplementation::ReleaseAudioReference(audioHandle);
}

void AudioManager::UnloadEventTable(const std::string& tableName)
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  const auto found = mImplementation->eventTables.find(tableName);
  if (found == mImplementation->eventTables.end()) {
    mq_error_if(true, "mqExternalError: EventTable \"%s\" is not loaded.", tableName.c_str());
    return;
  }
  AudioHandle audioHandle = InvalidAudioHandle;
  while (found->second->PopAudioEvent(&audioHandle)) {
    mqImplementation::ReleaseAudioReference(audioHandle);
  }
  mImplementation->eventTables.erase(found);
}

AudioController AudioManager::PlayEvent(const std::string& tableName, const std::string& eventName)
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  const auto table = mImplementation->eventTables.find(tableName);
  if (table == mImplementation->eventTables.end()) {
    mq_error_if(true, "mqExternalError: No audio table with name \"%s\" exists, was it loaded or misspelled?",
        tableName.c_str());
    return AudioController(InvalidAudioHandle);
  }
  const mqImplementation::AudioEvent* entry = table->second->GetAudioEvent(eventName);
  if (entry == nullptr) {
    return AudioController(InvalidAudioHandle);
  }
  const auto [player, audioData] = AddPlayer(entry->audioHandle);
  if (player == nullptr) {
    return AudioController(InvalidAudioHandle);
  }
  player->SetMusic(entry->music);
  player->SetLoopPoints(entry->startLoop, entry->endLoop);
  player->PlayAudio(audioData, entry->looping);
  player->SetVolume(PickFromRange(entry->volume, entry->minimumVolume, entry->maximumVolume));
  player->SetPitch(PickFromRange(entry->pitch, entry->minimumPitch, entry->maximumPitch));
  return AudioController(entry->audioHandle, player->GetChannel());
}

AudioController AudioManager::PlayAudioHandle(const AudioHandle& audioHandle, bool looping, bool music)
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  const auto [player, audioData] = AddPlayer(audioHandle);
  if (player == nullptr) {
    return AudioController(InvalidAudioHandle);
  }
  player->SetMusic(music);
  player->PlayAudio(audioData, looping);
  return AudioController(audioHandle, player->GetChannel());
}

void AudioManager::PauseAllAudio()
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  for (const auto& pair : mImplementation->players) {
    pair.first->Pause();
  }
}

void AudioManager::ResumeAllAudio()
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  for (const auto& pair : mImplementation->players) {
    pair.first->Play(pair.first->IsLooping());
  }
}

float AudioManager::GetEffectsVolume() const
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  return mImplementation->effectsVolume;
}

float AudioManager::GetMusicVolume() const
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  return mImplementation->musicVolume;
}

void AudioManager::SetEffectsVolume(float volume)
{
  const float clamped = ClampVolume(volume);
  std::lock_guard<std::mutex> lock(AudioMutex());
  mImplementation->effectsVolume = clamped;
  ReapplyVolumes();
}

void AudioManager::SetMusicVolume(float volume)
{
  const float clamped = ClampVolume(volume);
  std::lock_guard<std::mutex> lock(AudioMutex());
  mImplementation->musicVolume = clamped;
  ReapplyVolumes();
}

std::uint64_t AudioManager::GetAudioMemoryUsage() const
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  std::uint64_t bytes = 0;
  for (const auto& pair : mImplementation->cacheByFileName) {
    bytes += pair.second->audioData->GetDataSize();
  }
  for (const auto& pair : mImplementation->players) {
    bytes += pair.first->GetMemoryUsage();
  }
  return bytes;
}

void AudioManager::ReapplyVolumes()
{
  // Setting each player's own volume again recomputes its source's gain.
  for (const auto& pair : mImplementation->players) {
    pair.first->SetVolume(pair.first->GetVolume());
  }
}

void UpdateAudioManager()
{
}

}  // namespace Moonquill::Audio

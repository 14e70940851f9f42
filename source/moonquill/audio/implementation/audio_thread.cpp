// The audio thread: opens the device, updates the players every 100 ms and
// closes the device when asked to stop.

#include "moonquill/audio/audio_manager.h"
#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/audio_event_table.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/audio/implementation/openal_check.h"
#include "moonquill/audio/implementation/silent_audio_output.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace mqImplementation {
extern const unsigned char kJingleWaveData[];
extern const std::size_t kJingleWaveDataSize;
}  // namespace mqImplementation

namespace {

using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::InvalidAudioHandle;
using Moonquill::Core::Log;
using mqImplementation::AudioManagerImplementation;
using mqImplementation::AudioMutex;
using mqImplementation::CurrentAudioManager;

constexpr std::chrono::milliseconds kUpdatePeriod(100);

bool sRunning = false;

// A std::thread still joinable when it is destroyed ends the program in
// std::terminate. A program may leave without StopAudioThread (an early
// return, exit()), so the thread is stopped and joined when its holder goes
// at exit. The holder is made by the first StartAudioThread, after the log
// and the audio manager, so it goes before them and the closing thread can
// still use both.
struct AudioThreadHolder
{
  // The lock that stopping takes must outlive the holder: made first.
  AudioThreadHolder() { AudioMutex(); }
  ~AudioThreadHolder() { Moonquill::Audio::StopAudioThread(); }

  std::thread thread;
};

std::thread& AudioThread()
{
  static AudioThreadHolder holder;
  return holder.thread;
}

ALCdevice* OpenDevice(AudioManagerImplementation& manager)
{
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device != nullptr) {
    return device;
  }
  Log("mqWarning: AudioManager could not open the default audio device; sound stays silent.\n");
  manager.silentOutput = true;
  return mqImplementation::OpenSilentAudioDevice();
}

void SetListener()
{
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  mq_check_openal();
  alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  mq_check_openal();
  const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  mq_check_openal();
}

void CreateJingle(AudioManagerImplementation& manager)
{
  mq_error_if(Moonquill::Audio::theJingleAudioHandle != InvalidAudioHandle,
      "mqInternalError: AudioManager already created Jingle audio!");
  auto audioData = std::make_shared<mqImplementation::AudioData>(
      mqImplementation::kJingleWaveData, static_cast<std::uint32_t>(mqImplementation::kJingleWaveDataSize));
  if (!audioData->IsLoaded()) {
    return;
  }
  const AudioHandle audioHandle = ++manager.nextAudioHandle;
  Moonquill::Audio::theJingleAudioHandle = audioHandle;
  manager.cacheByHandle[audioHandle] =
      std::make_shared<mqImplementation::CachedAudioData>(mqImplementation::CachedAudioData{"", audioData, audioHandle, 0});
}

// With the lock held.
void OpenAudioDevice()
{
  AudioManagerImplementation& manager = *CurrentAudioManager();
  manager.silentOutput = false;
  manager.device = OpenDevice(manager);
  mq_error_if(manager.device == nullptr, "AudioManager could not create the default audio device.");
  if (manager.device == nullptr) {
    return;
  }
  manager.context = manager.silentOutput ? mqImplementation::CreateSilentAudioContext(manager.device)
                                         : alcCreateContext(manager.device, nullptr);
  mq_error_if(manager.context == nullptr, "AudioManager could not create an audio context.");
  const bool current = manager.context != nullptr && alcMakeContextCurrent(manager.context) == ALC_TRUE;
  mq_error_if(manager.context != nullptr && !current, "AudioManager could not set audio context.");
  if (!current) {
    return;
  }
  Log("AudioManager opened: \"%s\"\n", alcGetString(manager.device, ALC_DEVICE_SPECIFIER));
  SetListener();
  CreateJingle(manager);
}

// With the lock held: updates every player and drops the finished ones.
// elapsedMilliseconds is the time since the previous pass.
void UpdatePass(std::uint32_t elapsedMilliseconds)
{
  AudioManagerImplementation& manager = *CurrentAudioManager();
  if (manager.silentOutput && manager.context != nullptr) {
    mqImplementation::RenderSilentAudio(manager.device, elapsedMilliseconds);
  }
  for (auto pair = manager.players.begin(); pair != manager.players.end();) {
    if (pair->first->Update()) {
      pair = manager.players.erase(pair);
    }
    else {
      ++pair;
    }
  }
}

// Takes the lock itself, in steps: unloading the tables takes it too.
void CloseAudioDevice()
{
  AudioManagerImplementation& manager = *CurrentAudioManager();
  std::vector<std::string> tableNames;
  {
    std::lock_guard<std::mutex> lock(AudioMutex());
    while (!manager.players.empty()) {
      Moonquill::Core::LogIf(manager.players.back().first.use_count() > 1,
          "mqWarning: There appears to be an AudioPlayer reference when not expected.\n");
      manager.players.pop_back();
    }
    for (const auto& table : manager.eventTables) {
      Log("mqWarning: EventTable \"%s\" was not unloaded before shutdown.\n", table.first.c_str());
      tableNames.push_back(table.first);
    }
  }
  for (const std::string& tableName : tableNames) {
    Moonquill::Audio::theAudioManager.UnloadEventTable(tableName);
  }

  std::lock_guard<std::mutex> lock(AudioMutex());
  manager.cacheByHandle.clear();
  manager.players.clear();
  manager.cacheByFileName.clear();
  alcMakeContextCurrent(nullptr);
  if (manager.context != nullptr) {
    alcDestroyContext(manager.context);
    manager.context = nullptr;
  }
  if (manager.device != nullptr) {
    alcCloseDevice(manager.device);
    manager.device = nullptr;
  }
  // The jingle went with the cache; the next open creates it again.
  Moonquill::Audio::theJingleAudioHandle = InvalidAudioHandle;
}

std::uint32_t MillisecondsSince(std::chrono::steady_clock::time_point* last)
{
  const auto now = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - *last);
  // Whole milliseconds only: the remainder counts towards the next update.
  *last += elapsed;
  return static_cast<std::uint32_t>(elapsed.count());
}

void AudioThreadMain(std::promise<void>* deviceOpened)
{
  std::unique_lock<std::mutex> lock(AudioMutex());
  OpenAudioDevice();
  deviceOpened->set_value();

  auto lastUpdate = std::chrono::steady_clock::now();
  while (true) {
    lock.unlock();
    std::this_thread::sleep_for(kUpdatePeriod);
    lock.lock();
    if (!sRunning) {
      break;
    }
    const std::uint32_t elapsed = MillisecondsSince(&lastUpdate);
    UpdatePass(elapsed);
  }
  lock.unlock();
  CloseAudioDevice();
}

}  // namespace

namespace Moonquill::Audio {

AudioHandle theJingleAudioHandle = InvalidAudioHandle;

AudioHandle GetJingleAudioHandle()
{
  std::lock_guard<std::mutex> lock(AudioMutex());
  return theJingleAudioHandle;
}

void StartAudioThread()
{
  if (AudioThread().joinable()) {
    mq_error_if(true, "mqInternalError: The audio thread is already running.");
    return;
  }
  sRunning = true;
  std::promise<void> deviceOpened;
  std::future<void> opened = deviceOpened.get_future();
  AudioThread() = std::thread(AudioThreadMain, &deviceOpened);
  // Loads and plays that follow must find the device and context in place.
  opened.wait();
}

void StopAudioThread()
{
  {
    std::lock_guard<std::mutex> lock(AudioMutex());
    sRunning = false;
  }
  if (AudioThread().joinable()) {
    AudioThread().join();
  }
}

}  // namespace Moonquill::Audio

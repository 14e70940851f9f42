/*
 * Keeps each event's entries in a vector under a map ordered by event name. Adding appends to the
 * vector, and lookups pick one entry, at random when there are several. The setters change only
 * the entry added most recently, so a reader sets options right after adding each entry.
 * PopAudioEvent drains the table one entry at a time, starting with the first name. The audio
 * manager is expected to pop every entry and release each handle before the destructor runs, which
 * reports anything left.
 */
#include "moonquill/audio/implementation/audio_event_table.h"

#include "moonquill/core/error.h"
#include "moonquill/math/random.h"

#include <algorithm>

namespace {

const char* const kUnknownEventMessage = "mqExternalError: AudioEvent with name \"%s\" does not exist in table.";

}  // namespace

namespace mqImplementation {

AudioEventTable::~AudioEventTable()
{
  // Only reports: entries still present are dropped with the map, and their sound references are
  // never given back.
  mq_error_if(!mEvents.empty(), "mqInternalError: This should have already been cleaned up by AudioManager.");
}

void AudioEventTable::AddAudioEvent(const std::string& eventName, const Moonquill::Audio::AudioHandle& audioHandle)
{
  AudioEvent audioEvent;
  audioEvent.audioHandle = audioHandle;
  AddAudioEvent(eventName, audioEvent);
}

void AudioEventTable::AddAudioEvent(const std::string& eventName, const AudioEvent& audioEvent)
{
  // operator[] creates an empty vector for a new name, so the first add for a name creates the
  // event.
  mEvents[eventName].push_back(audioEvent);
}

const AudioEvent* AudioEventTable::GetAudioEvent(const std::string& eventName) const
{
  const auto found = mEvents.find(eventName);
  if (found == mEvents.end()) {
    // The condition is always true, so this always reports; the nullptr return follows the report.
    mq_error_if(true, kUnknownEventMessage, eventName.c_str());
    return nullptr;
  }
  const std::vector<AudioEvent>& entries = found->second;
  if (entries.empty()) {
    mq_error_if(true, "mqInternalError: AudioEvent with name \"%s\" does not contain any audio handles.",
        eventName.c_str());
    return nullptr;
  }
  // A single entry skips the random draw.
  if (entries.size() == 1) {
    return &entries.front();
  }
  // Example: with three entries and a draw of 7, 7 % 3 = 1 picks the second entry.
  return &entries[static_cast<std::size_t>(Moonquill::Math::RandomInt()) % entries.size()];
}

void AudioEventTable::SetLooping(const std::string& eventName, bool looping)
{
  if (AudioEvent* entry = FindLastEntry(eventName)) {
    entry->looping = looping;
  }
}

void AudioEventTable::SetMusic(const std::string& eventName, bool music)
{
  if (AudioEvent* entry = FindLastEntry(eventName)) {
    entry->music = music;
  }
}

void AudioEventTable::SetStreaming(const std::string& eventName, bool streaming)
{
  if (AudioEvent* entry = FindLastEntry(eventName)) {
    entry->streaming = streaming;
  }
}

void AudioEventTable::SetPitch(const std::string& eventName, float pitch, float minimumPitch, float maximumPitch)
{
  if (AudioEvent* entry = FindLastEntry(eventName)) {
    entry->pitch = pitch;
    // A negative bound means the pitch itself: SetPitch(name, 1.2, -1, 2) stores the range [1.2,
    // 2]; the pitch is not clamped into it.
    entry->minimumPitch = minimumPitch < 0.0f ? pitch : minimumPitch;
    entry->maximumPitch = maximumPitch < 0.0f ? pitch : maximumPitch;
  }
}

void AudioEventTable::SetVolume(const std::string& eventName, float volume, float minimumVolume, float maximumVolume)
{
  if (AudioEvent* entry = FindLastEntry(eventName)) {
    entry->minimumVolume = minimumVolume < 0.0f ? volume : minimumVolume;
    entry->maximumVolume = maximumVolume < 0.0f ? volume : maximumVolume;
    // Bounds are settled before the clamp. Example: volume 0.9 with bounds 0.2 and 0.5 stores 0.5;
    // volume 0.3 with both bounds negative stores 0.3 three times.
    entry->volume = std::min(std::max(volume, entry->minimumVolume), entry->maximumVolume);
  }
}

bool AudioEventTable::PopAudioEvent(Moonquill::Audio::AudioHandle* audioHandle)
{
  // Skips any event whose vector is empty, so the entry taken below always exists.
  while (!mEvents.empty() && mEvents.begin()->second.empty()) {
    mEvents.erase(mEvents.begin());
  }
  if (mEvents.empty()) {
    return false;
  }
  std::vector<AudioEvent>& entries = mEvents.begin()->second;
  *audioHandle = entries.back().audioHandle;
  entries.pop_back();
  if (entries.empty()) {
    mEvents.erase(mEvents.begin());
  }
  return true;
}

AudioEvent* AudioEventTable::FindLastEntry(const std::string& eventName)
{
  const auto found = mEvents.find(eventName);
  // An event with no entries is treated as unknown, so the setters never touch a missing back().
  const bool known = found != mEvents.end() && !found->second.empty();
  mq_error_if(!known, kUnknownEventMessage, eventName.c_str());
  return known ? &found->second.back() : nullptr;
}

}  // namespace mqImplementation

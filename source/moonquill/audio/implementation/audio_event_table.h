#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_EVENT_TABLE_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_EVENT_TABLE_H

// Sounds named by game event ("explosion", "engine") instead of by file.
// Each event holds one or more entries, each a loaded sound with its volume
// and pitch ranges, loop points and flags; playing an event picks one entry
// at random. The audio manager owns the tables and empties each one (giving
// back every entry's sound reference) before it destroys it.

#include "moonquill/audio/audio_handle.h"
#include "moonquill/core/noncopyable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mqImplementation {

// One playable entry of an event. Each entry holds one reference of its
// sound in the manager's cache.
struct AudioEvent
{
  Moonquill::Audio::AudioHandle audioHandle = Moonquill::Audio::InvalidAudioHandle;
  float volume = 1.0f;
  float minimumVolume = 1.0f;
  float maximumVolume = 1.0f;
  float pitch = 1.0f;
  float minimumPitch = 1.0f;
  float maximumPitch = 1.0f;
  // Sample frames; equal values loop the whole sound.
  std::uint32_t startLoop = 0;
  std::uint32_t endLoop = 0;
  bool looping = false;
  bool music = false;
  bool streaming = false;
};

class AudioEventTable : public Moonquill::Core::Noncopyable
{
public:
  AudioEventTable() = default;

  // Reports entries left behind: their sound references would leak.
  ~AudioEventTable();

  // Appends an entry with the defaults (volumes and pitches 1, no loop
  // points, no flags), creating the event when it is new.
  void AddAudioEvent(const std::string& eventName, const Moonquill::Audio::AudioHandle& audioHandle);

  // Appends a copy of audioEvent, creating the event when it is new.
  void AddAudioEvent(const std::string& eventName, const AudioEvent& audioEvent);

  // One entry of the event, chosen at random when it has several. An unknown
  // event or one without entries is reported and gives nullptr.
  const AudioEvent* GetAudioEvent(const std::string& eventName) const;

  // Setters on the last entry of an existing event; an unknown event is
  // reported. A negative minimum or maximum stands for the value itself;
  // SetVolume clamps the volume into [minimum, maximum], SetPitch does not.
  void SetLooping(const std::string& eventName, bool looping);
  void SetMusic(const std::string& eventName, bool music);
  void SetStreaming(const std::string& eventName, bool streaming);
  void SetPitch(const std::string& eventName, float pitch, float minimumPitch, float maximumPitch);
  void SetVolume(const std::string& eventName, float volume, float minimumVolume, float maximumVolume);

  // Removes the last entry of the first event in name order (and the event
  // once it is empty) and gives its sound handle; false when the table is
  // empty. The manager releases the handle's reference.
  bool PopAudioEvent(Moonquill::Audio::AudioHandle* audioHandle);

private:
  AudioEvent* FindLastEntry(const std::string& eventName);

  std::map<std::string, std::vector<AudioEvent>> mEvents;
};

}  // namespace mqImplementation

#endif

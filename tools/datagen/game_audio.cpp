/*
 * Writes the three sounds into data/audio, then the event table that names them. The engine's loop
 * points come from the same constants that size the generated engine samples.
 */
#include "datagen/game_audio.h"

#include "datagen/game_sounds.h"
#include "datagen/ogg_encoder.h"
#include "datagen/output_file.h"
#include "datagen/wave_file.h"

namespace Datagen {

namespace {

// Sources are named relative to the table's "root_path", which the game
// reads relative to its working folder.
std::string EventTable()
{
  // The raw string is cut twice to splice in the loop points as integers; the explosion's source
  // list mixes a plain file name with an object that gives its own volume range.
  return R"({
  "version": 2,
  "root_path": "data/audio",
  "audio_events": [
    {
      "name": "engine",
      "source": "engine.ogg",
      "looping": true,
      "streaming": true,
      "start_loop": )" +
         std::to_string(kEngineLoopStart) + R"(,
      "end_loop": )" +
         std::to_string(kEngineLoopEnd) + R"(,
      "volume": 0.6
    },
    {
      "name": "missile",
      "source": "missile.wav",
      "volume": 0.8,
      "min_pitch": 0.95,
      "max_pitch": 1.05
    },
    {
      "name": "explosion",
      "source": ["explosion_1.wav", {"file": "explosion_2.wav", "min_volume": 0.75, "max_volume": 0.95}],
      "min_volume": 0.85,
      "max_volume": 1.0,
      "min_pitch": 0.8,
      "max_pitch": 1.15
    }
  ]
}
)";
}

}  // namespace

void WriteGameAudio(const std::string& root)
{
  const std::string folder = root + "/data/audio/";
  // Each sound is rendered at kSoundSampleRate, and the loop points in the table are sample
  // indices at that rate, so the two must change together.
  WriteOutputFile(folder + "missile.wav", MonoWaveFile(MissileSound(), kSoundSampleRate));
  WriteOutputFile(folder + "explosion_1.wav", MonoWaveFile(ExplosionSound(0), kSoundSampleRate));
  WriteOutputFile(folder + "explosion_2.wav", MonoWaveFile(ExplosionSound(1), kSoundSampleRate));
  WriteOggFile(folder + "engine.ogg", EngineSound(), kSoundSampleRate);
  WriteOutputFile(folder + "audio_events.json", EventTable());
}

}  // namespace Datagen

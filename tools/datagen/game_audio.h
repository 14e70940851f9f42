#ifndef TOOLS_DATAGEN_GAME_AUDIO_H
#define TOOLS_DATAGEN_GAME_AUDIO_H

// The game's audio-event table, data/audio/audio_events.json, and the
// sounds it names beside it: "engine" (a streamed, looping Ogg Vorbis file
// with loop points), "missile" (a WAV file) and "explosion" (two WAV files,
// one picked per play, with volume and pitch ranges).

#include <string>

namespace Datagen {

// Writes the table and its sounds under root/data/audio.
void WriteGameAudio(const std::string& root);

}  // namespace Datagen

#endif

#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_EVENT_TABLE_READER_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_AUDIO_EVENT_TABLE_READER_H

// Reads an audio-event table file (JSON: "version" 2, "root_path" and the
// array "audio_events") into an AudioEventTable.

#include "moonquill/audio/audio_handle.h"

#include <functional>
#include <string>

namespace mqImplementation {

class AudioEventTable;

// Loads one sound file of the table (path already joined to the root path)
// and gives its handle, or InvalidAudioHandle after a report.
using LoadSoundFunction = std::function<Moonquill::Audio::AudioHandle(const std::string& path, bool streaming)>;

// Fills table from the file, loading every source through loadSound. A file
// that is no table, or whose event or source sets a volume outside 0..1, a
// pitch of 0 or below, a loop point out of range or an end loop point
// before its start, or holds a value of the wrong kind (text that is no
// number, an array or object where a number, flag, name or file belongs,
// an object as the whole "source"), is reported (naming the file, and the
// table and the event where known) and gives false; the entries added until
// then stay in table, each holding its sound reference, for the caller to
// release. A source file that cannot be loaded is reported and skipped.
bool ReadAudioEventTable(const std::string& tableName, const std::string& filepath, AudioEventTable& table,
    const LoadSoundFunction& loadSound);

}  // namespace mqImplementation

#endif

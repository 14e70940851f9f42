/*
 * Parses a JSON audio-event table and fills an AudioEventTable, loading sounds through a loader
 * the caller supplies. ReadAudioEventTable checks the top level, then passes each event to
 * ReadEvent in order. For each event, the kinds of its flags and numbers are checked first.
 * ReadPlaySettings then lays the given values over defaults, and HasPlayableSettings checks their
 * ranges before any source is loaded and added. A source object lays its own numbers over the
 * event's settings, but flags come only from the event. ReadContext carries the table name, file,
 * root path and current event through the helpers so every report can name them. The first bad
 * event stops the read, and entries added before it stay in the table.
 */
#include "moonquill/audio/implementation/audio_event_table_reader.h"

#include "moonquill/audio/implementation/audio_event_table.h"
#include "moonquill/core/dynamic_structure.h"
#include "moonquill/core/error.h"
#include "moonquill/core/implementation/report_counter.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/log.h"
#include "moonquill/core/quoted_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

using Moonquill::Audio::InvalidAudioHandle;
using Moonquill::Core::DynamicStructure;
using mqImplementation::AudioEvent;

// A different or missing version only draws a warning; the table is still read.
constexpr std::int64_t kTableVersion = 2;

// Where the reader stands, for its messages.
struct ReadContext
{
  // These members refer to ReadAudioEventTable's arguments, so a context must not outlive that
  // call.
  const std::string& tableName;
  const std::string& filepath;
  const std::string& rootPath;
  mqImplementation::AudioEventTable& table;
  const mqImplementation::LoadSoundFunction& loadSound;
  // eventName is the key used in the table, while shownEventName is its quoted form, used only in
  // messages.
  std::string eventName;
  std::string shownEventName;  // as reports quote it: it is file text
};

std::string ReadRootPath(const DynamicStructure& data)
{
  const DynamicStructure& rootPath = data["root_path"];
  // A missing, non-text or empty root path gives "", so source paths are used as written;
  // excluding empty text also keeps path.back() below valid.
  if (!rootPath.IsString() || rootPath.AsString(false).empty()) {
    return "";
  }
  std::string path = rootPath.AsString(false);
  // Example: "sounds\sfx" becomes "sounds/sfx/", so a file name can be appended directly.
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.back() != '/') {
    path += '/';
  }
  return path;
}

// Reports a value of the key the table cannot take, naming the table, the
// event and the file.
void ReportSetting(const char* key, const std::string& problem, const ReadContext& context)
{
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
      "mqDataError: \"%s\" Out of Range on Table: \"%s\" for event: \"%s\" (%s; file \"%s\")", key,
      context.tableName.c_str(), context.shownEventName.c_str(), problem.c_str(), context.filepath.c_str());
}

// The number keys of an event or a source object and the flags of an
// event. The getters would report another value without the file, or read
// text that is no number as 0, so such values are reported first.
constexpr const char* kNumberKeys[] = {
    "volume", "min_volume", "max_volume", "pitch", "min_pitch", "max_pitch", "start_loop", "end_loop"};
constexpr const char* kFlagKeys[] = {"looping", "music", "streaming"};

bool HasNumberSettings(const DynamicStructure& object, const ReadContext& context)
{
  for (const char* key : kNumberKeys) {
    const DynamicStructure& value = object[key];
    // An absent key passes. A present value fails unless HoldsNumber accepts it, and the first
    // failing key ends the check after one report.
    if (!value.IsNil() && !value.HoldsNumber()) {
      ReportSetting(key, "expected a number", context);
      return false;
    }
  }
  return true;
}

bool HasFlagSettings(const DynamicStructure& event, const ReadContext& context)
{
  for (const char* key : kFlagKeys) {
    // Only arrays and objects are refused here; other values are left to AsBooleanWithDefault.
    if (event[key].IsArray() || event[key].IsStructure()) {
      ReportSetting(key, "expected a boolean", context);
      return false;
    }
  }
  return true;
}

std::uint32_t ReadLoopPoint(const DynamicStructure& object, const char* key, std::uint32_t defaultValue,
    const ReadContext& context)
{
  // The message is built up front because the ranged getter uses it when it reports.
  const std::string message = std::string("mqDataError: \"") + key + "\" Out of Range on Table: \"" +
      context.tableName + "\" for event: \"" + context.shownEventName + "\" (file \"" + context.filepath + "\")";
  // An absent key gives defaultValue, and values outside 0 to the uint32 maximum are reported with
  // message.
  return object[key].AsRangedIntegerWithDefault<std::uint32_t>(defaultValue, message, 0,
      std::numeric_limits<std::uint32_t>::max());
}

// The volume, pitch and loop-point keys of an event or a source object, with
// the values of defaults where a key is absent. A loop point out of range is
// reported by the ranged getter.
AudioEvent ReadPlaySettings(const DynamicStructure& object, const AudioEvent& defaults, const ReadContext& context)
{
  // Copying defaults carries over the flags and every setting the object does not name. For a
  // source object, defaults is its event's entry, so the source inherits the event's values.
  AudioEvent entry = defaults;
  entry.volume = object["volume"].AsFloatWithDefault(defaults.volume, true);
  entry.minimumVolume = object["min_volume"].AsFloatWithDefault(defaults.minimumVolume, true);
  entry.maximumVolume = object["max_volume"].AsFloatWithDefault(defaults.maximumVolume, true);
  entry.pitch = object["pitch"].AsFloatWithDefault(defaults.pitch, true);
  entry.minimumPitch = object["min_pitch"].AsFloatWithDefault(defaults.minimumPitch, true);
  entry.maximumPitch = object["max_pitch"].AsFloatWithDefault(defaults.maximumPitch, true);
  entry.startLoop = ReadLoopPoint(object, "start_loop", defaults.startLoop, context);
  entry.endLoop = ReadLoopPoint(object, "end_loop", defaults.endLoop, context);
  // Fires for a non-streaming entry whose loop points differ; equal points, such as the default 0
  // and 0, loop the whole sound and stay silent.
  Moonquill::Core::LogIf(entry.startLoop != entry.endLoop && !entry.streaming,
      "mqDataWarning: Loop points are only available on streaming audio. Table: \"%s\" for event: \"%s\"\n",
      context.tableName.c_str(), context.shownEventName.c_str());
  return entry;
}

std::string NumberText(double value)
{
  char text[32] = {};
  // %g keeps the number short in messages, for example 1.5 or 1e+10.
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// Reports a value the players would refuse (or, for loop points, could not
// play) now, naming the table and the event, rather than at play time.
bool HasPlayableSettings(const AudioEvent& entry, const ReadContext& context)
{
  for (const auto& [key, volume] : {std::pair<const char*, float>{"volume", entry.volume},
           {"min_volume", entry.minimumVolume}, {"max_volume", entry.maximumVolume}}) {
    // The range test is negated so that NaN, which fails every comparison, is refused too.
    // Example: 1.2 gives "1.2 is outside 0 to 1".
    if (!(volume >= 0.0f && volume <= 1.0f)) {
      ReportSetting(key, NumberText(volume) + " is outside 0 to 1", context);
      return false;
    }
  }
  for (const auto& [key, pitch] : {std::pair<const char*, float>{"pitch", entry.pitch},
           {"min_pitch", entry.minimumPitch}, {"max_pitch", entry.maximumPitch}}) {
    // NaN fails pitch > 0, and isfinite refuses infinity.
    if (!(pitch > 0.0f && std::isfinite(pitch))) {
      ReportSetting(key, NumberText(pitch) + " is not a finite value above 0", context);
      return false;
    }
  }
  // Equal points pass because they loop the whole sound. Start 1000 with end 500 is reported as
  // "500 comes before "start_loop" 1000".
  if (entry.startLoop > entry.endLoop) {
    ReportSetting("end_loop",
        std::to_string(entry.endLoop) + " comes before \"start_loop\" " + std::to_string(entry.startLoop), context);
    return false;
  }
  return true;
}

void AddSource(const std::string& file, AudioEvent entry, ReadContext& context)
{
  // rootPath is either empty or ends in '/', so simple concatenation gives the full path.
  const std::string path = context.rootPath + file;
  entry.audioHandle = context.loadSound(path, entry.streaming);
  // A load failure is reported and the source is skipped without failing the event. If no source
  // loads, the event never appears in the table.
  if (entry.audioHandle == InvalidAudioHandle) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqDataError: Expected to load audio file: \"%s\" on Table: \"%s\" for event: \"%s\"", path.c_str(),
        context.tableName.c_str(), context.shownEventName.c_str());
    return;
  }
  // An entry is added only after its sound loaded, so each table entry holds one sound reference.
  context.table.AddAudioEvent(context.eventName, entry);
}

// A source given as an object: its file with settings of its own.
bool AddSourceObject(const DynamicStructure& source, const AudioEvent& eventEntry, ReadContext& context)
{
  const DynamicStructure& file = source["file"];
  if (!file.IsString()) {
    mq_error_if(true,
        "mqDataError: EventTable \"%s\" for Event \"%s\" expected source to contain a member \"file\". Table: \"%s\"",
        context.tableName.c_str(), context.shownEventName.c_str(), context.filepath.c_str());
    return false;
  }
  if (!HasNumberSettings(source, context)) {
    return false;
  }
  // A flag on a source object only logs a warning and is ignored; the source gets the event's
  // flags through eventEntry.
  for (const char* flag : kFlagKeys) {
    Moonquill::Core::LogIf(!source[flag].IsNil(),
        "mqDataWarning: EventTable \"%s\" for Event \"%s\" has unsupported usage. \"%s\" is not supported as a per "
        "file option.\n",
        context.tableName.c_str(), context.shownEventName.c_str(), flag);
  }
  // The count is checked after ReadPlaySettings, so a loop point reported by the ranged getter
  // also fails the source.
  const mqImplementation::ReportCounter reports;
  const AudioEvent entry = ReadPlaySettings(source, eventEntry, context);
  if (reports.GetCount() != 0 || !HasPlayableSettings(entry, context)) {
    return false;
  }
  // AddSource may still skip the file if it fails to load; that does not make this function return
  // false.
  AddSource(file.AsString(false), entry, context);
  return true;
}

// Reports a "source" of a shape that gives no file name (an object as the
// whole "source", an array inside a "source" array); gives false.
bool RefuseSourceShape(const ReadContext& context)
{
  mq_error_if(true,
      "mqDataError: Expected \"source\" to be a file name or an array of file names and source objects. Table: "
      "\"%s\" for event: \"%s\"",
      context.filepath.c_str(), context.shownEventName.c_str());
  return false;
}

bool ReadEvent(const DynamicStructure& event, ReadContext& context)
{
  if (!event.IsStructure()) {
    mq_error_if(true, "mqDataError: Expected each audio_event to be an object. Table: \"%s\"",
        context.filepath.c_str());
    return false;
  }
  const DynamicStructure& name = event["name"];
  if (name.IsNil()) {
    mq_error_if(true, "mqDataError: Expected each audio_event object to have a \"name\". Table: \"%s\"",
        context.filepath.c_str());
    return false;
  }
  if (name.IsArray() || name.IsStructure()) {
    mq_error_if(true, "mqDataError: Expected the \"name\" of each audio_event object to be text. Table: \"%s\"",
        context.filepath.c_str());
    return false;
  }
  // Values other than text pass the kind check above and are converted by AsString.
  context.eventName = name.AsString(true);
  context.shownEventName = Moonquill::Core::QuoteFileText(context.eventName);
  // Flag kinds are checked before number kinds, and the first problem found ends the event.
  if (!HasFlagSettings(event, context) || !HasNumberSettings(event, context)) {
    return false;
  }

  // Flags are read first so that ReadPlaySettings sees streaming when it decides whether to warn
  // about loop points.
  AudioEvent flags;
  flags.looping = event["looping"].AsBooleanWithDefault(false, true);
  flags.music = event["music"].AsBooleanWithDefault(false, true);
  flags.streaming = event["streaming"].AsBooleanWithDefault(false, true);
  const mqImplementation::ReportCounter reports;
  const AudioEvent eventEntry = ReadPlaySettings(event, flags, context);
  if (reports.GetCount() != 0 || !HasPlayableSettings(eventEntry, context)) {
    return false;
  }

  const DynamicStructure& source = event["source"];
  if (source.IsNil()) {
    mq_error_if(true, "mqDataError: Expected each audio_event object to have a \"source\". Table: \"%s\" for event: \"%s\"",
        context.filepath.c_str(), context.shownEventName.c_str());
    return false;
  }
  // Only an array may contain source objects; an object given as the whole "source" is refused.
  if (source.IsStructure()) {
    return RefuseSourceShape(context);
  }
  // Any other single value is taken as one file name.
  if (!source.IsArray()) {
    AddSource(source.AsString(true), eventEntry, context);
    return true;
  }
  // Elements are handled in order. A nested array or a bad source object stops the event, while
  // sources added before it stay in the table.
  for (std::size_t index = 0; index < source.Size(); ++index) {
    const DynamicStructure& element = source[index];
    if (element.IsArray()) {
      return RefuseSourceShape(context);
    }
    if (!element.IsStructure()) {
      AddSource(element.AsString(true), eventEntry, context);
    }
    else if (!AddSourceObject(element, eventEntry, context)) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace mqImplementation {

bool ReadAudioEventTable(const std::string& tableName, const std::string& filepath, AudioEventTable& table,
    const LoadSoundFunction& loadSound)
{
  const DynamicStructure data = Moonquill::Core::LoadJsonFile(filepath);
  // Anything but a JSON object at the top level is refused before any event is read.
  if (!data.IsStructure()) {
    mq_error_if(true, "mqDataError: Expected event table data to be a structure of information. Table: \"%s\"",
        filepath.c_str());
    return false;
  }
  const std::string rootPath = ReadRootPath(data);
  const DynamicStructure& version = data["version"];
  // AsInteger is reached only when HoldsNumber holds, because the || short-circuits.
  Moonquill::Core::LogIf(!version.HoldsNumber() || version.AsInteger(true) != kTableVersion,
      "mqDataWarning: EventTable file: \"%s\" is older or newer than version: %d\n", filepath.c_str(),
      static_cast<int>(kTableVersion));

  const DynamicStructure& events = data["audio_events"];
  if (!events.IsArray()) {
    mq_error_if(true, "mqDataError: Expected event table to have an array named: audio_events. Table: \"%s\"",
        filepath.c_str());
    return false;
  }
  // The event names start empty and are set by ReadEvent for each event.
  ReadContext context{tableName, filepath, rootPath, table, loadSound, "", ""};
  for (std::size_t index = 0; index < events.Size(); ++index) {
    // The first bad event stops the read; entries from earlier events remain for the caller to
    // release.
    if (!ReadEvent(events[index], context)) {
      return false;
    }
  }
  return true;
}

}  // namespace mqImplementation

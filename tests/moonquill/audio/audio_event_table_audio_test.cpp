// Audio-event tables: reading table files, playing their events, releasing
// their sounds, and the reports for broken tables.

#include "moonquill/audio/audio_manager.h"
#include "moonquill/audio/implementation/audio_event_table.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/audio/implementation/streaming_state.h"
#include "moonquill/core/log.h"
#include "support/audio_device_fixture.h"
#include "support/sound_files.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

using Moonquill::Audio::AudioController;
using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::theAudioManager;
using mqImplementation::AudioMutex;
using mqImplementation::CurrentAudioManager;

// Every tone file is one second long: WriteTone writes kRate frames at kRate Hz.
constexpr std::uint32_t kRate = 44100;

class AudioEventTableTest : public TestSupport::AudioDeviceFixture
{
protected:
  // Creates any parent folders first, so tables can name nested sources such as sounds/sfx/a.wav.
  static void WriteTone(const std::string& path)
  {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
      std::filesystem::create_directories(folder);
    }
    TestSupport::WriteFile(path, TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(kRate, 1, kRate, 440, 0.5)));
  }

  // Every table goes to table.json, which is why the reports below quote that file; the table name
  // defaults to the one PlayEvent and UnloadEventTable use throughout this file.
  bool LoadTable(const std::string& json, const std::string& tableName = "audio_events")
  {
    TestSupport::WriteFile("table.json", json);
    return theAudioManager.LoadEventTable(tableName, "table.json");
  }


  // References held in the cache, by file path.
  static std::map<std::string, std::uint32_t> CachedReferences()
  {
    // The cache is manager state, so it is read under the audio lock and copied out for comparison
    // after the lock is released.
    std::lock_guard<std::mutex> lock(AudioMutex());
    std::map<std::string, std::uint32_t> references;
    for (const auto& [path, entry] : CurrentAudioManager()->cacheByFileName) {
      references[path] = entry->referenceCount;
    }
    return references;
  }

  // Plays the event often enough to meet every entry; the volume each
  // played sound got, by sound handle.
  static std::map<AudioHandle, float> VolumesByHandle(const std::string& eventName)
  {
    std::map<AudioHandle, float> volumes;
    // Each play is read, stopped and awaited until no player is left, so every play starts with no
    // players alive and its volume is taken before the stop.
    for (int play = 0; play < 24; ++play) {
      AudioController controller = theAudioManager.PlayEvent("audio_events", eventName);
      volumes[controller.GetAudioHandle()] = controller.GetVolume();
      controller.Stop();
      Eventually([] { return PlayerCount() == 0; });
    }
    return volumes;
  }
};

TEST_F(AudioEventTableTest, LoadsEventsWithTheirSourcesAndSettings)
{
  for (const char* file : {"sounds/sfx/a.wav", "sounds/sfx/b.wav", "sounds/sfx/c.wav"}) {
    WriteTone(file);
  }
  // The JSON escape gives root_path sounds\sfx, joined as sounds/sfx; b.wav carries its own volume
  // of 0.25 while a.wav takes the event's 0.8.
  ASSERT_TRUE(LoadTable(R"({"version": 2, "root_path": "sounds\\sfx", "audio_events": [
      {"name": "hit", "volume": 0.8, "source": ["a.wav", {"file": "b.wav", "volume": 0.25}]},
      {"name": "beep", "source": "c.wav", "volume": 0.5, "pitch": 1.5},
      {"name": 42, "source": "a.wav", "min_volume": 0.2}]})"))
      << mErrors.AllMessages();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  // A table that declares version 2 draws no data warning.
  EXPECT_EQ(LogText().find("mqDataWarning"), std::string::npos);

  const auto hit = VolumesByHandle("hit");
  ASSERT_EQ(hit.size(), 2u);
  // The smaller handle played at the event volume of 0.8 and the larger at the source object's own
  // 0.25.
  EXPECT_FLOAT_EQ(hit.begin()->second, 0.8f);
  EXPECT_FLOAT_EQ(hit.rbegin()->second, 0.25f);

  const AudioController beep = theAudioManager.PlayEvent("audio_events", "beep");
  EXPECT_FLOAT_EQ(beep.GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(beep.GetPitch(), 1.5f);

  // A name given as a number becomes its text; min_volume alone opens a
  // range up to the default maximum of 1.
  const AudioController numbered = theAudioManager.PlayEvent("audio_events", "42");
  EXPECT_GE(numbered.GetVolume(), 0.2f);
  EXPECT_LT(numbered.GetVolume(), 1.0f);

  // One file in two events: loaded once, counted twice.
  EXPECT_EQ(CachedReferences(), (std::map<std::string, std::uint32_t>{
      {"sounds/sfx/a.wav", 2}, {"sounds/sfx/b.wav", 1}, {"sounds/sfx/c.wav", 1}}));
  // Unloading the only table drops every reference, so all three files leave the cache.
  theAudioManager.UnloadEventTable("audio_events");
  EXPECT_TRUE(CachedReferences().empty());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AudioEventTableTest, RootPathIsJoinedWithForwardSlashes)
{
  struct Case
  {
    const char* rootPath;
    const char* loadedPath;
  };
  // An escaped backslash turns into a slash, a trailing slash is not doubled, and an absent or
  // numeric root_path adds no prefix.
  const Case cases[] = {{R"("root_path": "sounds\\sfx",)", "sounds/sfx/a.wav"},
      {R"("root_path": "sounds/",)", "sounds/a.wav"}, {"", "a.wav"}, {R"("root_path": 7,)", "a.wav"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.loadedPath);
    WriteTone(test.loadedPath);
    ASSERT_TRUE(LoadTable(std::string(R"({"version": 2, )") + test.rootPath +
        R"( "audio_events": [{"name": "a", "source": "a.wav"}]})"));
    EXPECT_EQ(CachedReferences(), (std::map<std::string, std::uint32_t>{{test.loadedPath, 1}}));
    // Unloaded after each case so the same table name can be loaded again by the next one.
    theAudioManager.UnloadEventTable("audio_events");
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AudioEventTableTest, QuestionableSettingsAreLoggedAndTheLoadGoesOn)
{
  WriteTone("a.wav");
  // This table declares no version, so the version warning is expected in the log as well as the
  // per-event ones.
  ASSERT_TRUE(LoadTable(R"({"audio_events": [
      {"name": "flagged", "looping": true, "source": [{"file": "a.wav", "looping": false, "music": true}]},
      {"name": "looped", "start_loop": 0, "end_loop": 5000, "source": "a.wav"},
      {"name": "whole", "start_loop": 300, "end_loop": 300, "source": "a.wav"}]})"));

  const std::string log = LogText();
  EXPECT_NE(log.find("mqDataWarning: EventTable file: \"table.json\" is older or newer than version: 2\n"),
      std::string::npos);
  EXPECT_NE(log.find("mqDataWarning: EventTable \"audio_events\" for Event \"flagged\" has unsupported usage. "
                     "\"looping\" is not supported as a per file option.\n"),
      std::string::npos);
  EXPECT_NE(log.find("\"music\" is not supported as a per file option.\n"), std::string::npos);
  EXPECT_NE(log.find("mqDataWarning: Loop points are only available on streaming audio. Table: \"audio_events\" "
                     "for event: \"looped\"\n"),
      std::string::npos);
  // Equal start and end loop points draw no warning, unlike 0 to 5000 on an event that is not
  // streamed.
  EXPECT_EQ(log.find("for event: \"whole\""), std::string::npos);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // The event's looping flag applies, not the source object's.
  AudioController flagged = theAudioManager.PlayEvent("audio_events", "flagged");
  // FindAudioPlayer reads manager state, so the lock is held for the lookup.
  std::lock_guard<std::mutex> lock(AudioMutex());
  EXPECT_TRUE(mqImplementation::FindAudioPlayer(flagged.GetChannel(), flagged.GetAudioHandle())->IsLooping());
}

struct MalformedTable
{
  const char* name;
  const char* json;
  const char* problem;
};

// Each table must fail to load, report its phrase, and leave neither cached sounds nor a
// registered table; several list a valid event before the broken one, so a.wav is already taken
// and must be released again.
const MalformedTable kMalformedTables[] = {
    {"broken_json", R"({"audio_events": [)", "Was unable to load json file: table.json"},
    {"top_level_array", R"([{"name": "a", "source": "a.wav"}])",
        "mqDataError: Expected event table data to be a structure of information. Table: \"table.json\""},
    {"no_events", R"({"version": 2})",
        "mqDataError: Expected event table to have an array named: audio_events. Table: \"table.json\""},
    {"events_not_an_array", R"({"version": 2, "audio_events": {"name": "a"}})",
        "Expected event table to have an array named: audio_events"},
    {"event_without_name", R"({"audio_events": [{"name": "a", "source": "a.wav"}, {"source": "a.wav"}]})",
        "mqDataError: Expected each audio_event object to have a \"name\". Table: \"table.json\""},
    {"event_not_an_object", R"({"audio_events": [{"name": "a", "source": "a.wav"}, 5]})",
        "mqDataError: Expected each audio_event to be an object. Table: \"table.json\""},
    {"event_without_source", R"({"audio_events": [{"name": "a", "source": "a.wav"}, {"name": "b"}]})",
        "mqDataError: Expected each audio_event object to have a \"source\". Table: \"table.json\" for event: \"b\""},
    {"source_object_without_file",
        R"({"audio_events": [{"name": "a", "source": ["a.wav", {"volume": 0.5}]}]})",
        "mqDataError: EventTable \"audio_events\" for Event \"a\" expected source to contain a member \"file\""},
    {"source_file_not_a_string", R"({"audio_events": [{"name": "a", "source": ["a.wav", {"file": 3}]}]})",
        "expected source to contain a member \"file\""},
};

TEST_F(AudioEventTableTest, MalformedTablesAreReportedAndReleaseTheSoundsTheyTook)
{
  WriteTone("a.wav");
  for (const MalformedTable& table : kMalformedTables) {
    SCOPED_TRACE(table.name);
    TestSupport::RecordingErrorHandler errors;
    // Loading stops at the first fault, so LoadEventTable returns false for every case.
    EXPECT_FALSE(LoadTable(table.json));
    EXPECT_TRUE(errors.Contains(table.problem)) << errors.AllMessages();
    EXPECT_TRUE(CachedReferences().empty());
    std::lock_guard<std::mutex> lock(AudioMutex());
    EXPECT_TRUE(CurrentAudioManager()->eventTables.empty());
  }
}

TEST_F(AudioEventTableTest, SettingsThePlayersWouldRefuseAreReportedAtLoadNamingTableAndEvent)
{
  WriteTone("a.wav");
  struct Case
  {
    const char* settings;
    const char* key;
  };
  // Volume above 1, negative min_volume, max_volume 2, pitch 0 and negative min_pitch are all
  // outside what a player takes; end_loop before start_loop fails on the event and on a source
  // object, and the text "1e3" is read as 1000, which puts end_loop 500 before it.
  const Case cases[] = {
      {R"("volume": 1.5, "source": "a.wav")", "volume"},
      {R"("min_volume": -0.25, "source": "a.wav")", "min_volume"},
      {R"("source": [{"file": "a.wav", "max_volume": 2}])", "max_volume"},
      {R"("pitch": 0, "source": "a.wav")", "pitch"},
      {R"("source": [{"file": "a.wav", "min_pitch": -1}])", "min_pitch"},
      {R"("streaming": true, "start_loop": 500, "end_loop": 100, "source": "a.wav")", "end_loop"},
      {R"("source": [{"file": "a.wav", "start_loop": 9, "end_loop": 3}])", "end_loop"},
      {R"("streaming": true, "start_loop": "1e3", "end_loop": 500, "source": "a.wav")", "end_loop"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.settings);
    TestSupport::RecordingErrorHandler errors;
    EXPECT_FALSE(
        LoadTable(std::string(R"({"version": 2, "audio_events": [{"name": "boom", )") + test.settings + "}]}"));
    ASSERT_FALSE(errors.Messages().empty());
    // Only the first message is checked, and it must name the key, the table and the event.
    EXPECT_NE(errors.Messages().front().find(std::string("mqDataError: \"") + test.key +
                  "\" Out of Range on Table: \"audio_events\" for event: \"boom\""),
        std::string::npos)
        << errors.AllMessages();
    EXPECT_TRUE(CachedReferences().empty());
  }
}

// The game shows the first report only: it names the table's file and what
// is wrong, also where the value getters would report without the file or
// the load would go on past the fault. The forms "source" takes (a file, an
// array of files and source objects) load as before.
TEST_F(AudioEventTableTest, FaultsAreNamedWithTheTableFileInTheFirstReport)
{
  WriteTone("a.wav");
  WriteTone("b.wav");
  struct Case
  {
    const char* event;
    const char* problem;
  };
  // A lone source object and a nested array are not accepted source forms; empty text, "1e39"
  // beyond float range and an object for pitch are reported as not numbers, while 20 digits parse
  // but exceed the loop range, and -1 for start_loop falls below it.
  const Case cases[] = {
      {R"({"name": "a", "source": {"file": "a.wav"}})",
          "mqDataError: Expected \"source\" to be a file name or an array of file names and source objects. Table: "
          "\"table.json\" for event: \"a\""},
      {R"({"name": "a", "source": ["a.wav", ["b.wav"]]})",
          "mqDataError: Expected \"source\" to be a file name or an array of file names and source objects. Table: "
          "\"table.json\" for event: \"a\""},
      {R"({"name": "a", "source": ["a.wav", {"volume": 0.5}]})",
          "mqDataError: EventTable \"audio_events\" for Event \"a\" expected source to contain a member \"file\". "
          "Table: \"table.json\""},
      {R"({"name": "a", "volume": "", "source": "a.wav"})",
          "mqDataError: \"volume\" Out of Range on Table: \"audio_events\" for event: \"a\" (expected a number; file "
          "\"table.json\")"},
      {R"({"name": "a", "volume": "1e39", "source": "a.wav"})",
          "\"volume\" Out of Range on Table: \"audio_events\" for event: \"a\" (expected a number; file"},
      {R"({"name": "a", "source": [{"file": "a.wav", "pitch": {}}]})",
          "mqDataError: \"pitch\" Out of Range on Table: \"audio_events\" for event: \"a\" (expected a number; file "
          "\"table.json\")"},
      {R"({"name": "a", "start_loop": "", "streaming": true, "source": "a.wav"})",
          "\"start_loop\" Out of Range on Table: \"audio_events\" for event: \"a\" (expected a number; file"},
      {R"({"name": "a", "end_loop": "99999999999999999999", "streaming": true, "source": "a.wav"})",
          "mqDataError: \"end_loop\" Out of Range on Table: \"audio_events\" for event: \"a\" (file \"table.json\")"},
      {R"({"name": "a", "looping": [true], "source": "a.wav"})",
          "\"looping\" Out of Range on Table: \"audio_events\" for event: \"a\" (expected a boolean; file"},
      {R"({"name": "a", "start_loop": -1, "streaming": true, "source": "a.wav"})",
          "mqDataError: \"start_loop\" Out of Range on Table: \"audio_events\" for event: \"a\" (file \"table.json\")"},
      {R"({"name": {"text": "a"}, "source": "a.wav"})",
          "mqDataError: Expected the \"name\" of each audio_event object to be text. Table: \"table.json\""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.event);
    TestSupport::RecordingErrorHandler errors;
    // A valid first event comes before the faulty one, so a.wav is cached when the fault is met
    // and must be released again.
    EXPECT_FALSE(LoadTable(std::string(R"({"version": 2, "audio_events": [{"name": "first", "source": "a.wav"}, )") +
        test.event + "]}"));
    ASSERT_FALSE(errors.Messages().empty());
    EXPECT_NE(errors.Messages().front().find(test.problem), std::string::npos) << errors.AllMessages();
    EXPECT_TRUE(CachedReferences().empty());
  }

  // A file, an array of files and source objects, and a number taken for a
  // file name all load; text where the version belongs only logs.
  WriteTone("7");
  mErrors.Clear();
  EXPECT_TRUE(LoadTable(R"({"version": "", "audio_events": [{"name": "one", "source": "a.wav"},
      {"name": "many", "source": ["a.wav", {"file": "b.wav", "volume": "0.25"}]}, {"name": "number", "source": 7}]})"))
      << mErrors.AllMessages();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  EXPECT_NE(LogText().find("mqDataWarning: EventTable file: \"table.json\" is older or newer than version: 2\n"),
      std::string::npos);
  // a.wav is counted twice because two events use it.
  EXPECT_EQ(CachedReferences(), (std::map<std::string, std::uint32_t>{{"a.wav", 2}, {"b.wav", 1}, {"7", 1}}));
}

// An event name is file text: its report shows the bytes that are not
// printable as escapes.
TEST_F(AudioEventTableTest, AnEventNameIsQuotedReadably)
{
  // The event has no source, so the load fails and the report quotes its name, showing the bell
  // character as \x07 and the newline as \x0A.
  EXPECT_FALSE(LoadTable(R"({"version": 2, "audio_events": [{"name": "b\u0007\n"}]})"));
  EXPECT_TRUE(mErrors.Contains("for event: \"b\\x07\\x0A\"")) << mErrors.AllMessages();
}

TEST_F(AudioEventTableTest, MissingTableFileIsReported)
{
  // A missing file fails the JSON load, and the report also quotes the table path that was asked
  // for.
  EXPECT_FALSE(theAudioManager.LoadEventTable("audio_events", "nowhere.json"));
  EXPECT_TRUE(mErrors.Contains("Was unable to load json file: nowhere.json")) << mErrors.AllMessages();
  EXPECT_TRUE(mErrors.Contains("Table: \"nowhere.json\"")) << mErrors.AllMessages();
}

TEST_F(AudioEventTableTest, LoopPointsOutOfRangeAreReportedWithTableAndEvent)
{
  WriteTone("a.wav");
  // -1 is below the unsigned range and 5000000000 above its top, 4294967295; both values are
  // reported, not only the first.
  EXPECT_FALSE(LoadTable(R"({"audio_events": [{"name": "a", "streaming": false, "start_loop": -1, "end_loop": 5000000000,
      "source": "a.wav"}]})"));
  EXPECT_TRUE(mErrors.Contains("mqDataError: \"start_loop\" Out of Range on Table: \"audio_events\" for event: \"a\" "
                               "(file \"table.json\") (Expected _value(-1) to be greater than 0 for unsigned ranges."))
      << mErrors.AllMessages();
  EXPECT_TRUE(mErrors.Contains("mqDataError: \"end_loop\" Out of Range on Table: \"audio_events\" for event: \"a\" "
                               "(file \"table.json\") (Expected: 0 <= _value(5000000000)_ <= 4294967295"))
      << mErrors.AllMessages();
  EXPECT_TRUE(CachedReferences().empty());
}

TEST_F(AudioEventTableTest, SourceThatCannotBeLoadedIsReportedAndSkipped)
{
  WriteTone("a.wav");
  // missing.wav is reported and skipped, yet the load succeeds with a.wav alone cached.
  ASSERT_TRUE(LoadTable(R"({"version": 2, "audio_events": [{"name": "a", "source": ["a.wav", "missing.wav"]}]})"));
  EXPECT_TRUE(mErrors.Contains(
      "mqDataError: Expected to load audio file: \"missing.wav\" on Table: \"audio_events\" for event: \"a\""))
      << mErrors.AllMessages();
  EXPECT_EQ(CachedReferences(), (std::map<std::string, std::uint32_t>{{"a.wav", 1}}));
}

TEST_F(AudioEventTableTest, LoadingATableNameTwiceIsReported)
{
  WriteTone("a.wav");
  const std::string json = R"({"version": 2, "audio_events": [{"name": "a", "source": "a.wav"}]})";
  ASSERT_TRUE(LoadTable(json));
  // The second load is refused and takes no reference, leaving a.wav counted once.
  EXPECT_FALSE(LoadTable(json));
  EXPECT_TRUE(mErrors.Contains("EventTable \"audio_events\" has already been loaded.")) << mErrors.AllMessages();
  EXPECT_EQ(CachedReferences(), (std::map<std::string, std::uint32_t>{{"a.wav", 1}}));
}

TEST_F(AudioEventTableTest, StreamedLoopingEventPlaysWithItsLoopPoints)
{
  ASSERT_TRUE(TestSupport::WriteOgg("music.ogg", 2, kRate, TestSupport::ToneSamples(kRate, 2, kRate, 330, 0.4)));
  ASSERT_TRUE(LoadTable(R"({"version": 2, "audio_events": [{"name": "theme", "source": "music.ogg",
      "streaming": true, "looping": true, "music": true, "start_loop": 1000, "end_loop": 30000}]})"));
  theAudioManager.SetMusicVolume(0.5f);
  const AudioController theme = theAudioManager.PlayEvent("audio_events", "theme");
  // Waiting 1.5 s outlasts the one-second sound, so the event can only still be playing because it
  // loops.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(theme.IsFinished());
  // Memory use counts the player, its streaming state and three blocks of 88200 bytes, each half a
  // second of 16-bit stereo at 44100 Hz (44100 * 4 / 2).
  EXPECT_EQ(theAudioManager.GetAudioMemoryUsage(),
      sizeof(mqImplementation::AudioPlayer) + sizeof(mqImplementation::StreamingState) + 3 * 88200);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace

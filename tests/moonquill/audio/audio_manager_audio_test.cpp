// The audio manager: the sound cache and its references, players and their
// limit, channels, event playback, master volumes, the audio thread and the
// device's open and close.

#include "moonquill/audio/audio_manager.h"
#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/audio_event_table.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/core/log.h"
#include "support/audio_device_fixture.h"
#include "support/ogg_pages.h"
#include "support/sound_files.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <set>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Moonquill::Audio::AudioController;
using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::InvalidAudioHandle;
using Moonquill::Audio::theAudioManager;
using Moonquill::Audio::theJingleAudioHandle;
using mqImplementation::AudioEvent;
using mqImplementation::AudioEventTable;
using mqImplementation::AudioMutex;
using mqImplementation::CurrentAudioManager;

// Sample rate of every generated test sound; a tone of kRate frames lasts one second, and kRate /
// 20 frames lasts 50 ms.
constexpr std::uint32_t kRate = 44100;

// Builds on the shared audio device fixture, which supplies LogText, mErrors, PlayerCount and
// Eventually; the first test checks the state the fixture starts from: device open and jingle
// loaded.
class AudioManagerTest : public TestSupport::AudioDeviceFixture
{
protected:
  // Writes a mono 16-bit 440 Hz tone at half amplitude, one second long by default, and loads it
  // buffered (second argument false). Returns the manager's handle, or InvalidAudioHandle when the
  // load fails.
  AudioHandle LoadTone(const std::string& path, std::uint32_t frames = kRate)
  {
    TestSupport::WriteFile(path, TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(frames, 1, kRate, 440, 0.5)));
    return theAudioManager.LoadAudioData(path, false);
  }

  // Registers a table built in code, as a loaded table file would be.
  void AddTable(const std::string& tableName, const std::vector<std::pair<std::string, AudioEvent>>& entries)
  {
    auto table = std::make_unique<AudioEventTable>();
    for (const auto& [eventName, entry] : entries) {
      table->AddAudioEvent(eventName, entry);
    }
    // eventTables is part of the shared manager state, so it is written only while AudioMutex is
    // held, as every direct state access in this file is. A table already registered under the
    // same name is replaced.
    std::lock_guard<std::mutex> lock(AudioMutex());
    CurrentAudioManager()->eventTables[tableName] = std::move(table);
  }


  // The gain OpenAL applies to the controller's source.
  float SourceGain(const AudioController& controller)
  {
    // FindAudioPlayer looks the player up by channel and handle; holding the lock keeps the audio
    // thread from dropping the player between the lookup and the gain query.
    std::lock_guard<std::mutex> lock(AudioMutex());
    const auto player = mqImplementation::FindAudioPlayer(controller.GetChannel(), controller.GetAudioHandle());
    // Stays -1 when no player exists, because it finished, was stopped or never started. No real
    // gain is negative, so a test can tell this case apart.
    float gain = -1.0f;
    if (player != nullptr) {
      alGetSourcef(player->GetSource(), AL_GAIN, &gain);
    }
    return gain;
  }

  // An event entry for the handle with every other field at its default; tests set the volume,
  // pitch and loop fields on the returned copy.
  AudioEvent Entry(AudioHandle audioHandle)
  {
    AudioEvent entry;
    entry.audioHandle = audioHandle;
    return entry;
  }
};

TEST_F(AudioManagerTest, StartReturnsWithTheDeviceOpenAndTheJingleLoaded)
{
  EXPECT_NE(alcGetCurrentContext(), nullptr);
  // The jingle takes handle 1, so the first sound a test loads gets handle 2, as later tests
  // expect.
  EXPECT_EQ(theJingleAudioHandle, 1u);
  EXPECT_NE(LogText().find("AudioManager opened: \""), std::string::npos);

  std::lock_guard<std::mutex> lock(AudioMutex());
  const auto& jingle = CurrentAudioManager()->cacheByHandle.at(theJingleAudioHandle);
  // A count of 0 means no LoadAudioData call holds the jingle; the manager keeps it alive by
  // itself.
  EXPECT_EQ(jingle->referenceCount, 0u);
  EXPECT_EQ(jingle->audioData->GetChannels(), 1);
  EXPECT_EQ(jingle->audioData->GetSampleRate(), 44100u);
  EXPECT_EQ(jingle->audioData->GetDataSize(), 167500u - 44u);
}

// Two loads of one path share one handle and count two references. Playing adds none, so after one
// unload the sound keeps playing, and after the second its player is stopped and removed.
TEST_F(AudioManagerTest, CachesSoundsByPathAndReleasesThemAtTheLastReference)
{
  const AudioHandle first = LoadTone("tone.wav");
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(theAudioManager.LoadAudioData("tone.wav", false), first);
  EXPECT_NE(LogText().find("\"tone.wav\" cached.\n"), std::string::npos);

  // The second argument makes the sound loop, so it cannot end on its own while the test runs.
  const AudioController playing = theAudioManager.PlayAudioHandle(first, true, false);
  theAudioManager.UnloadAudioData(first);
  EXPECT_FALSE(playing.IsFinished());

  theAudioManager.UnloadAudioData(first);
  // The last unload also stops every player of the sound: IsFinished turns true and no players
  // remain.
  EXPECT_TRUE(playing.IsFinished());
  EXPECT_EQ(PlayerCount(), 0u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // Handle 2 is now stale. Playing it is reported as an error rather than reusing the handle.
  theAudioManager.PlayAudioHandle(first, false, false);
  EXPECT_TRUE(mErrors.Contains("mqError: Unable to find audio handle to play, was it unloaded?"));
}

TEST_F(AudioManagerTest, SoundThatFailsToLoadGetsNoHandleAndIsNotCached)
{
  EXPECT_EQ(theAudioManager.LoadAudioData("missing.wav", false), InvalidAudioHandle);
  EXPECT_TRUE(mErrors.Contains("Failed to load audio file, \"missing.wav\": No such file or directory"));
  // Nothing was cached, so memory usage stays at zero.
  EXPECT_EQ(theAudioManager.GetAudioMemoryUsage(), 0u);

  // The failed load consumed no handle: the first successful load afterwards, even under the same
  // path, still gets 2.
  EXPECT_EQ(LoadTone("missing.wav"), 2u);
}

// At its first report, asks another thread to take the audio lock, which it
// may try for a second: a load that holds the lock while it decodes keeps
// it for all that time, since it waits here.
class AudioLockProbe : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  // While the probe lives, reports reach OnErrorFired. The destructor unregisters it, so each loop
  // pass in the test below gets a fresh probe with cleared flags.
  AudioLockProbe() { Moonquill::Core::Error::AddErrorHandler(this); }
  ~AudioLockProbe() override { Moonquill::Core::Error::RemoveErrorHandler(this); }

  void OnErrorFired(const std::string&) override
  {
    // Only the first report probes; later reports from the same load return at once.
    if (mProbed) {
      return;
    }
    mProbed = true;
    // The helper thread tries the lock up to 100 times, 10 ms apart (about one second), and stops
    // at the first success. join blocks the reporting thread, so the decode that raised the report
    // cannot resume until the probe ends.
    std::thread([this] {
      for (int attempt = 0; attempt < 100 && !mLockWasFree; ++attempt) {
        std::unique_lock<std::mutex> lock(AudioMutex(), std::try_to_lock);
        mLockWasFree = lock.owns_lock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }).join();
  }

  bool Probed() const { return mProbed; }
  bool LockWasFree() const { return mLockWasFree; }

private:
  // Written by the helper thread but read only after join, which orders those writes before the
  // test's reads.
  bool mProbed = false;
  bool mLockWasFree = false;
};

TEST_F(AudioManagerTest, FilesAreDecodedWithoutTheAudioLock)
{
  // An Ogg image that the decoder refuses after it started: its report
  // comes from the middle of the decoding.
  ASSERT_TRUE(TestSupport::WriteOgg("music.ogg", 1, kRate, TestSupport::ToneSamples(kRate, 1, kRate, 330, 0.4)));
  std::string broken = TestSupport::ReadFile("music.ogg");
  TestSupport::PatchOggPage(broken, TestSupport::OggPages(broken).front(), 12, 0);
  TestSupport::WriteFile("broken.ogg", broken);

  // Both load modes must report the decode failure while the lock is free; each pass builds its
  // own probe.
  for (const bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streamed" : "buffered");
    AudioLockProbe probe;
    EXPECT_EQ(theAudioManager.LoadAudioData("broken.ogg", streaming), InvalidAudioHandle);
    ASSERT_TRUE(probe.Probed());
    EXPECT_TRUE(probe.LockWasFree());
  }
}

// Two threads load the same path at once. Whichever finishes first, both must get the same handle,
// and the cache must hold one entry with two references.
TEST_F(AudioManagerTest, ThreadsLoadingOneFileAtOnceShareOneSound)
{
  ASSERT_TRUE(TestSupport::WriteOgg("music.ogg", 2, kRate, TestSupport::ToneSamples(2 * kRate, 2, kRate, 330, 0.4)));
  AudioHandle other = InvalidAudioHandle;
  // other is written by the loader thread and read only after join.
  std::thread loader([&other] { other = theAudioManager.LoadAudioData("music.ogg", false); });
  const AudioHandle mine = theAudioManager.LoadAudioData("music.ogg", false);
  loader.join();

  EXPECT_NE(mine, InvalidAudioHandle);
  EXPECT_EQ(other, mine);
  std::lock_guard<std::mutex> lock(AudioMutex());
  EXPECT_EQ(CurrentAudioManager()->cacheByFileName.size(), 1u);
  EXPECT_EQ(CurrentAudioManager()->cacheByFileName.at("music.ogg")->referenceCount, 2u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Channels are numbered from 1 in play order. The 33rd play is refused with InvalidAudioHandle and
// channel 0, and it is logged as a warning, not raised as an error.
TEST_F(AudioManagerTest, PlaysAtMostThirtyTwoSoundsAtOnce)
{
  const AudioHandle tone = LoadTone("tone.wav");
  for (std::uint32_t play = 1; play <= 32; ++play) {
    const AudioController controller = theAudioManager.PlayAudioHandle(tone, true, false);
    ASSERT_EQ(controller.GetChannel(), play);
  }

  const AudioController refused = theAudioManager.PlayAudioHandle(tone, true, false);
  EXPECT_EQ(refused.GetAudioHandle(), InvalidAudioHandle);
  EXPECT_EQ(refused.GetChannel(), 0u);
  EXPECT_EQ(PlayerCount(), 32u);
  EXPECT_NE(LogText().find("mqExternalWarning: Attempting to play more than maximum of 32 sounds simultaneously.\n"),
      std::string::npos);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Setting channelCounter directly makes the next play get 0xFFFFFFFF. The play after that wraps
// past 0, which marks a refused play, to channel 1 and reports the rollover.
TEST_F(AudioManagerTest, ChannelIdentifierSkipsZeroWhenItRollsOver)
{
  const AudioHandle tone = LoadTone("tone.wav");
  {
    std::lock_guard<std::mutex> lock(AudioMutex());
    CurrentAudioManager()->channelCounter = 0xFFFFFFFEu;
  }
  EXPECT_EQ(theAudioManager.PlayAudioHandle(tone, true, false).GetChannel(), 0xFFFFFFFFu);
  EXPECT_TRUE(mErrors.Messages().empty());
  EXPECT_EQ(theAudioManager.PlayAudioHandle(tone, true, false).GetChannel(), 1u);
  EXPECT_TRUE(mErrors.Contains("mqInternalError: Audio Channel Identifier Rolled Over."));
}

TEST_F(AudioManagerTest, PlayingAnInvalidHandleOrUnknownTableIsReported)
{
  const AudioController controller = theAudioManager.PlayAudioHandle(InvalidAudioHandle, false, false);
  EXPECT_TRUE(mErrors.Contains("mqExternalError: Attempting to play an invalid audio handle."));
  EXPECT_EQ(controller.GetChannel(), 0u);

  // Neither an unknown table nor an unknown event in a known table starts a player, as the final
  // count confirms.
  theAudioManager.PlayEvent("nowhere", "boom");
  EXPECT_TRUE(mErrors.Contains("mqExternalError: No audio table with name \"nowhere\" exists, was it loaded or misspelled?"));
  theAudioManager.UnloadEventTable("nowhere");
  EXPECT_TRUE(mErrors.Contains("mqExternalError: EventTable \"nowhere\" is not loaded."));

  AddTable("effects", {{"boom", Entry(LoadTone("boom.wav"))}});
  theAudioManager.PlayEvent("effects", "bang");
  EXPECT_TRUE(mErrors.Contains("mqExternalError: AudioEvent with name \"bang\" does not exist in table."));
  EXPECT_EQ(PlayerCount(), 0u);
}

// narrow's volume range is only 0.005 wide, so its fixed volume 0.7 and pitch 1.25 are used.
// wide's ranges are drawn anew on each play, volume in [0.5, 0.6) and pitch in [0.5, 0.75), over
// ten plays.
TEST_F(AudioManagerTest, EventVolumeAndPitchAreDrawnFromTheirRangeOnlyWhenItIsWide)
{
  const AudioHandle tone = LoadTone("tone.wav");
  AudioEvent narrow = Entry(tone);
  narrow.volume = 0.7f;
  narrow.minimumVolume = 0.5f;
  narrow.maximumVolume = 0.505f;
  narrow.pitch = 1.25f;
  AudioEvent wide = Entry(tone);
  wide.minimumVolume = 0.5f;
  wide.maximumVolume = 0.6f;
  wide.minimumPitch = 0.5f;
  wide.maximumPitch = 0.75f;
  AddTable("effects", {{"narrow", narrow}, {"wide", wide}});

  const AudioController narrowSound = theAudioManager.PlayEvent("effects", "narrow");
  EXPECT_EQ(narrowSound.GetAudioHandle(), tone);
  EXPECT_FLOAT_EQ(narrowSound.GetVolume(), 0.7f);
  EXPECT_FLOAT_EQ(narrowSound.GetPitch(), 1.25f);
  for (int play = 0; play < 10; ++play) {
    const AudioController wideSound = theAudioManager.PlayEvent("effects", "wide");
    EXPECT_GE(wideSound.GetVolume(), 0.5f);
    EXPECT_LT(wideSound.GetVolume(), 0.6f);
    EXPECT_GE(wideSound.GetPitch(), 0.5f);
    EXPECT_LT(wideSound.GetPitch(), 0.75f);
  }
}

// Two entries added under one name both stay in the table. The test relies on 30 picks reaching
// each of them at least once.
TEST_F(AudioManagerTest, EventWithSeveralEntriesPlaysEachOfThem)
{
  const AudioHandle first = LoadTone("first.wav");
  const AudioHandle second = LoadTone("second.wav");
  AddTable("effects", {{"hit", Entry(first)}, {"hit", Entry(second)}});

  std::set<AudioHandle> played;
  for (int play = 0; play < 30; ++play) {
    AudioController controller = theAudioManager.PlayEvent("effects", "hit");
    played.insert(controller.GetAudioHandle());
    // Stopping each sound keeps live players below the 32-player limit across all 30 plays.
    controller.Stop();
  }
  EXPECT_EQ(played, (std::set<AudioHandle>{first, second}));
}

// Master volumes clamp to [0, 1]. The source gain is the player's own volume times the effects
// master, so 0.5 × 0 = 0 and then 0.5 × 0.8 = 0.4, while GetVolume keeps reporting the player's
// own 0.5.
TEST_F(AudioManagerTest, MasterVolumesAreClampedAndAppliedToEveryPlayer)
{
  const AudioHandle tone = LoadTone("tone.wav");
  AudioController effect = theAudioManager.PlayAudioHandle(tone, true, false);
  effect.SetVolume(0.5f);

  theAudioManager.SetMusicVolume(1.5f);
  theAudioManager.SetEffectsVolume(-1.0f);
  EXPECT_EQ(theAudioManager.GetMusicVolume(), 1.0f);
  EXPECT_EQ(theAudioManager.GetEffectsVolume(), 0.0f);
  EXPECT_EQ(SourceGain(effect), 0.0f);

  theAudioManager.SetEffectsVolume(0.8f);
  EXPECT_FLOAT_EQ(SourceGain(effect), 0.4f);
  EXPECT_FLOAT_EQ(effect.GetVolume(), 0.5f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Usage counts decoded sample bytes, 1000 mono 16-bit frames = 2000 bytes, plus
// sizeof(AudioPlayer) for each live player. The jingle, loaded before the test, is not counted,
// since usage starts at 0.
TEST_F(AudioManagerTest, MemoryUsageCountsLoadedSoundsAndPlayersButNotTheJingle)
{
  EXPECT_EQ(theAudioManager.GetAudioMemoryUsage(), 0u);
  const AudioHandle tone = LoadTone("tone.wav", 1000);
  EXPECT_EQ(theAudioManager.GetAudioMemoryUsage(), 2000u);
  theAudioManager.PlayAudioHandle(tone, true, false);
  EXPECT_EQ(theAudioManager.GetAudioMemoryUsage(), 2000u + sizeof(mqImplementation::AudioPlayer));
}

// The tone is referenced twice by load and held by two tables and a live player. Closing must
// still log one warning per table left loaded, empty the cache, tables and players, and reset
// theJingleAudioHandle.
TEST_F(AudioManagerTest, ClosingWithTablesLoadedWarnsAndReleasesEverySound)
{
  const AudioHandle tone = LoadTone("tone.wav");
  AddTable("effects", {{"hit", Entry(tone)}, {"miss", Entry(LoadTone("other.wav"))}});
  AddTable("music", {{"theme", Entry(theAudioManager.LoadAudioData("tone.wav", false))}});
  theAudioManager.PlayEvent("music", "theme");

  Moonquill::Audio::StopAudioThread();

  const std::string log = LogText();
  EXPECT_NE(log.find("mqWarning: EventTable \"effects\" was not unloaded before shutdown.\n"), std::string::npos);
  EXPECT_NE(log.find("mqWarning: EventTable \"music\" was not unloaded before shutdown.\n"), std::string::npos);
  {
    std::lock_guard<std::mutex> lock(AudioMutex());
    EXPECT_TRUE(CurrentAudioManager()->cacheByHandle.empty());
    EXPECT_TRUE(CurrentAudioManager()->cacheByFileName.empty());
    EXPECT_TRUE(CurrentAudioManager()->eventTables.empty());
    EXPECT_TRUE(CurrentAudioManager()->players.empty());
  }
  EXPECT_EQ(theJingleAudioHandle, InvalidAudioHandle);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // A second open in the same run works and brings the jingle back.
  Moonquill::Audio::StartAudioThread();
  // The reopen loads the jingle again, and it can be played at once.
  EXPECT_NE(theJingleAudioHandle, InvalidAudioHandle);
  EXPECT_NE(theAudioManager.PlayAudioHandle(theJingleAudioHandle, false, false).GetChannel(), 0u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// With throw-on-error on, the report raises ErroredException from inside PlayAudioHandle. The
// try_lock afterwards shows AudioMutex was released during unwinding.
TEST_F(AudioManagerTest, ReportThatThrowsLeavesTheAudioLockFree)
{
  Moonquill::Core::Error::EnableThrowOnError();
  EXPECT_THROW(theAudioManager.PlayAudioHandle(InvalidAudioHandle, false, false),
      Moonquill::Core::Error::ErroredException);
  Moonquill::Core::Error::DisableThrowOnError();

  std::unique_lock<std::mutex> lock(AudioMutex(), std::try_to_lock);
  EXPECT_TRUE(lock.owns_lock());
}

// Constructing a second AudioManager is reported. Destroying it at the end of the block leaves the
// global manager working, so loading still yields handle 2 and the sound plays.
TEST_F(AudioManagerTest, SecondManagerObjectIsReportedAndLeavesTheFirstInCharge)
{
  {
    const Moonquill::Audio::AudioManager second;
    EXPECT_TRUE(mErrors.Contains("There are more than one AudioManager objects in existence."));
  }
  EXPECT_EQ(LoadTone("tone.wav"), 2u);
  EXPECT_NE(theAudioManager.PlayAudioHandle(2, false, false).GetChannel(), 0u);
}

// A 50 ms blip that does not loop. The audio thread removes its player on its own once playback
// ends; the controller then reports finished and a volume of 0, having no player behind it.
TEST_F(AudioManagerTest, FinishedSoundsAreDroppedByTheAudioThread)
{
  const AudioHandle blip = LoadTone("blip.wav", kRate / 20);
  const AudioController controller = theAudioManager.PlayAudioHandle(blip, false, false);
  EXPECT_FALSE(controller.IsFinished());
  EXPECT_TRUE(Eventually([] { return PlayerCount() == 0; }));
  EXPECT_TRUE(controller.IsFinished());
  EXPECT_EQ(controller.GetVolume(), 0.0f);
}

// Plays, fades, pauses and stops sounds from this thread while the audio
// thread updates them; run under the sanitizers this checks the locking.
TEST_F(AudioManagerTest, PlayingFromTheMainThreadWhileTheAudioThreadUpdates)
{
  // A 100 ms buffered blip and a one-third-second stereo stream (14700 frames).
  const AudioHandle blip = LoadTone("blip.wav", kRate / 10);
  ASSERT_TRUE(TestSupport::WriteOgg("music.ogg", 2, kRate, TestSupport::ToneSamples(kRate / 3, 2, kRate, 330, 0.4)));
  const AudioHandle music = theAudioManager.LoadAudioData("music.ogg", true);
  AudioEvent loop = Entry(music);
  loop.looping = true;
  loop.streaming = true;
  // Loop points in frames, 1000 to 9000, lie inside the 14700-frame stream.
  loop.startLoop = 1000;
  loop.endLoop = 9000;
  AddTable("effects", {{"blip", Entry(blip)}, {"loop", loop}});

  std::vector<AudioController> controllers;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  // Runs for 1.5 s, 7 ms per round. Every fifth round plays the streamed loop and the others the
  // blip, and each new sound fades to 0.2 over 300 ms. Every seventh round pauses and resumes
  // everything, every third stops the sound started two rounds earlier, and the effects volume
  // alternates each round.
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    controllers.push_back(theAudioManager.PlayEvent("effects", round % 5 == 0 ? "loop" : "blip"));
    AudioController& latest = controllers.back();
    latest.FadeVolume(0.2f, 300);
    if (round % 7 == 0) {
      theAudioManager.PauseAllAudio();
      theAudioManager.ResumeAllAudio();
    }
    // The size check keeps the index size() - 3 from underflowing in the first rounds.
    if (round % 3 == 0 && controllers.size() > 2) {
      controllers[controllers.size() - 3].Stop();
    }
    theAudioManager.SetEffectsVolume(round % 2 == 0 ? 0.9f : 0.6f);
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
  // Stopping every controller lets the audio thread drop every player, so the count can return to
  // 0.
  for (AudioController& controller : controllers) {
    controller.Stop();
  }
  EXPECT_TRUE(Eventually([] { return PlayerCount() == 0; }));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace

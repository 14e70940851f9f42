// The game's audio-event table and its sounds, loaded and played as the
// game does (on OpenAL Soft's null output): from a working folder whose
// data/ is the committed one.

#include "game_data_files.h"

#include "moonquill/audio/audio_manager.h"

#include "support/audio_device_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

namespace {

using Moonquill::Audio::AudioController;
using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::InvalidAudioHandle;
using Moonquill::Audio::theAudioManager;

class GameAudioTest : public TestSupport::AudioDeviceFixture
{
protected:
  void SetUp() override
  {
    AudioDeviceFixture::SetUp();
    std::filesystem::create_directory_symlink(GameDataFiles::RepositoryPath("data"), "data");
  }

  // Plays the event and stops it again; its controller's handle and pitch.
  static std::pair<AudioHandle, float> PlayOnce(const std::string& event)
  {
    AudioController controller = theAudioManager.PlayEvent("audio_events", event);
    const std::pair<AudioHandle, float> played = {controller.GetAudioHandle(), controller.GetPitch()};
    controller.Stop();
    Eventually([] { return PlayerCount() == 0; });
    return played;
  }
};

TEST_F(GameAudioTest, TableLoadsWithoutAReportAndEveryEventPlays)
{
  ASSERT_TRUE(theAudioManager.LoadEventTable("audio_events", "data/audio/audio_events.json"));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  EXPECT_EQ(LogText().find("mqDataWarning"), std::string::npos) << LogText();

  // Explosions pick either of their two files, at a pitch from the range.
  std::set<AudioHandle> explosions;
  for (int play = 0; play < 24; ++play) {
    const auto [handle, pitch] = PlayOnce("explosion");
    explosions.insert(handle);
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.15f);
  }
  EXPECT_EQ(explosions.size(), 2u);
  EXPECT_EQ(explosions.count(InvalidAudioHandle), 0u);

  // The engine loops past the end of its 2 s file; the missile (0.7 s) and
  // the explosion (at most 1.2 s, pitched down to 0.8) end.
  const AudioController engine = theAudioManager.PlayEvent("audio_events", "engine");
  const AudioController missile = theAudioManager.PlayEvent("audio_events", "missile");
  const AudioController explosion = theAudioManager.PlayEvent("audio_events", "explosion");
  for (const AudioController& controller : {engine, missile, explosion}) {
    EXPECT_NE(controller.GetAudioHandle(), InvalidAudioHandle);
    EXPECT_FALSE(controller.IsFinished());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2600));
  EXPECT_FALSE(engine.IsFinished());
  EXPECT_TRUE(missile.IsFinished());
  EXPECT_TRUE(explosion.IsFinished());
  theAudioManager.UnloadEventTable("audio_events");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Little-endian unsigned number of size bytes at offset.
std::uint32_t Number(const std::string& bytes, std::size_t offset, int size)
{
  std::uint32_t value = 0;
  for (int index = size - 1; index >= 0; --index) {
    value = (value << 8) | std::uint8_t(bytes[offset + index]);
  }
  return value;
}

TEST_F(GameAudioTest, SoundsAreMonoAt22050HzAndSmall)
{
  std::uintmax_t total = 0;
  for (const char* file : {"missile.wav", "explosion_1.wav", "explosion_2.wav"}) {
    const std::string bytes = TestSupport::ReadFile(std::string("data/audio/") + file);
    ASSERT_GE(bytes.size(), 44u) << file;
    EXPECT_EQ(Number(bytes, 22, 2), 1u) << file << ": channels";
    EXPECT_EQ(Number(bytes, 24, 4), 22050u) << file << ": rate";
    EXPECT_EQ(Number(bytes, 34, 2), 16u) << file << ": bits";
    total += bytes.size();
  }
  // The Vorbis identification header: channels, then the rate.
  const std::string engine = TestSupport::ReadFile("data/audio/engine.ogg");
  const std::size_t header = engine.find("\x01vorbis");
  ASSERT_NE(header, std::string::npos);
  EXPECT_EQ(Number(engine, header + 11, 1), 1u) << "engine: channels";
  EXPECT_EQ(Number(engine, header + 12, 4), 22050u) << "engine: rate";
  total += engine.size();
  EXPECT_LT(total, 200000u);
}

}  // namespace

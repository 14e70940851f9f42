// The play-sound behaviour on the real audio manager (OpenAL Soft's null
// output): it plays its event once, when it first runs or when the
// behaviour above it pops, and leaves the stack at once; an entity
// destroyed before then takes it away unplayed.

#include "game_kit/behaviors/basic_behaviors.h"
#include "game_kit/game_entity.h"

#include "support/audio_device_fixture.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

namespace {

using GameKit::Behaviors::DelayBehavior;
using GameKit::Behaviors::PlaySoundBehavior;
using GameKit::Game::Entity;
using Moonquill::Audio::theAudioManager;

constexpr std::uint32_t kRate = 44100;

class KitPlaySound : public TestSupport::AudioDeviceFixture
{
protected:
  void SetUp() override
  {
    AudioDeviceFixture::SetUp();
    // A looping tone, so its player stays for the whole test and counts.
    TestSupport::WriteFile("tone.wav",
        TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(kRate / 10, 1, kRate, 440, 0.5)));
    TestSupport::WriteFile("table.json",
        R"({"version": 2, "audio_events": [{"name": "horn", "source": "tone.wav", "looping": true}]})");
    ASSERT_TRUE(theAudioManager.LoadEventTable("effects", "table.json")) << mErrors.AllMessages();
  }

  void TearDown() override
  {
    theAudioManager.UnloadEventTable("effects");
    AudioDeviceFixture::TearDown();
  }

  Entity mEntity{"honking"};
};

TEST_F(KitPlaySound, PlaysOnceInItsFirstStepAndPops)
{
  mEntity.PushBehavior(new PlaySoundBehavior(mEntity, "effects", "horn"));
  EXPECT_EQ(PlayerCount(), 0u);
  mEntity.Simulate();
  EXPECT_EQ(mEntity.GetActiveBehavior(), nullptr);
  EXPECT_EQ(PlayerCount(), 1u);
  mEntity.Simulate();
  mEntity.Simulate();
  EXPECT_EQ(PlayerCount(), 1u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(KitPlaySound, PlaysInTheStepInWhichTheBehaviorAboveItPops)
{
  mEntity.PushBehavior(new PlaySoundBehavior(mEntity, "effects", "horn"));
  mEntity.PushBehavior(new DelayBehavior(mEntity, 20));
  mEntity.Simulate();
  EXPECT_EQ(PlayerCount(), 0u);
  mEntity.Simulate();
  EXPECT_EQ(mEntity.GetActiveBehavior(), nullptr);
  EXPECT_EQ(PlayerCount(), 1u);
  mEntity.Simulate();
  EXPECT_EQ(PlayerCount(), 1u);
}

TEST_F(KitPlaySound, EntityDestroyedWhileTheSoundWaitsPlaysNothing)
{
  {
    Entity doomed("doomed");
    doomed.PushBehavior(new PlaySoundBehavior(doomed, "effects", "horn"));
    doomed.PushBehavior(new DelayBehavior(doomed, 20));
    doomed.Simulate();
  }
  EXPECT_EQ(PlayerCount(), 0u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(KitPlaySound, UnknownEventIsReportedByTheAudioManagerAndStillPops)
{
  mEntity.PushBehavior(new PlaySoundBehavior(mEntity, "effects", "whistle"));
  mEntity.Simulate();
  EXPECT_EQ(mEntity.GetActiveBehavior(), nullptr);
  EXPECT_TRUE(mErrors.Contains("AudioEvent with name \"whistle\" does not exist in table.")) << mErrors.AllMessages();
  EXPECT_EQ(PlayerCount(), 0u);
}

}  // namespace

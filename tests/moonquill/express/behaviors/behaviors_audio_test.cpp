// The sound behaviour on the real audio manager (null output): when it
// plays within a behaviour script, and that a missing sound still lets the
// script go on.

#include "moonquill/express/behaviors/action_behaviors.h"
#include "moonquill/express/behaviors/delay_behaviors.h"
#include "moonquill/game/entity.h"

#include "support/audio_device_fixture.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Audio::theAudioManager;
using MoonquillExpress::Behaviors::DelayBehavior;
using MoonquillExpress::Behaviors::PlaySoundBehavior;

// The tests need an entity to hold the behaviour stack; Thing just gives it a name.
class Thing : public Moonquill::Game::Entity
{
public:
  Thing() : Entity("thing") {}
  ~Thing() override = default;
};

// Does nothing. It sits at the bottom of the stack, so comparing the active behaviour with it
// shows that everything above has popped.
class Idle : public Moonquill::Game::EntityBehaviorInterface
{
public:
  explicit Idle(Moonquill::Game::Entity& entity) : EntityBehaviorInterface(entity) {}
};

class PlaySoundSteps : public TestSupport::AudioDeviceFixture
{
protected:
  void SetUp() override
  {
    AudioDeviceFixture::SetUp();
    constexpr std::uint32_t kRate = 44100;
    // A generated wave file and an event table naming it "chime" under the table "effects". The
    // table must load or the test stops here.
    TestSupport::WriteFile("chime.wav",
                           TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(kRate, 1, kRate, 440, 0.5)));
    TestSupport::WriteFile("table.json", R"({"audio_events": [{"name": "chime", "source": "chime.wav"}]})");
    ASSERT_TRUE(theAudioManager.LoadEventTable("effects", "table.json")) << mErrors.AllMessages();
    mEntity.PushBehavior(new Idle(mEntity));
    mIdle = mEntity.GetActiveBehavior();
  }

  void TearDown() override
  {
    theAudioManager.UnloadEventTable("effects");
    AudioDeviceFixture::TearDown();
  }

  Thing mEntity;
  Moonquill::Game::EntityBehaviorInterface* mIdle = nullptr;
};

TEST_F(PlaySoundSteps, PlaysInTheStepTheBehaviourAboveItPops)
{
  // Behaviours form a stack: the delay pushed last runs first, so the sound plays only once the
  // delay has popped.
  mEntity.PushBehavior(new PlaySoundBehavior(mEntity, "effects", "chime"));
  mEntity.PushBehavior(new DelayBehavior(mEntity, 20));
  mEntity.Simulate();
  EXPECT_EQ(PlayerCount(), 0u);
  mEntity.Simulate();
  // The delay pops in the second step and the sound behaviour below it plays and pops in that same
  // step, leaving Idle active.
  EXPECT_EQ(PlayerCount(), 1u) << "the delay popped in this step";
  EXPECT_EQ(mEntity.GetActiveBehavior(), mIdle);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(PlaySoundSteps, AMissingTableOrEventIsReportedAndTheBehaviourStillPops)
{
  // The lower behaviour names a missing table and the upper one a missing event. One step reports
  // and pops the upper one, and the lower one acts as it resumes, so both errors appear in a
  // single Simulate and nothing plays.
  mEntity.PushBehavior(new PlaySoundBehavior(mEntity, "nowhere", "chime"));
  mEntity.PushBehavior(new PlaySoundBehavior(mEntity, "effects", "gong"));
  mEntity.Simulate();
  EXPECT_EQ(mEntity.GetActiveBehavior(), mIdle) << "the upper one popped and the lower one acted on resuming";
  EXPECT_TRUE(mErrors.Contains("mqExternalError: AudioEvent with name \"gong\" does not exist in table."));
  EXPECT_TRUE(mErrors.Contains("mqExternalError: No audio table with name \"nowhere\" exists, was it loaded or misspelled?"));
  EXPECT_EQ(PlayerCount(), 0u);
}

}  // namespace

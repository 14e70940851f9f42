// Controllers: the caller's name for one started sound, which finds its
// player under the audio lock and does nothing once the player is gone.

#include "moonquill/audio/audio_controller.h"
#include "moonquill/audio/audio_manager.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "support/audio_device_fixture.h"
#include "support/sound_files.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Moonquill::Audio::AudioController;
using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::theAudioManager;

// Sample rate for every tone in this file, so LoadTone(path, kRate) writes a one-second sound and
// LoadTone(path, kRate / 20) a 2205-frame, 50 ms one.
constexpr std::uint32_t kRate = 44100;

class AudioControllerTest : public TestSupport::AudioDeviceFixture
{
protected:
  // Writes a mono 16-bit 440 Hz tone of the given frame count at half amplitude to path, then
  // loads it through the global manager and returns its handle.
  AudioHandle LoadTone(const std::string& path, std::uint32_t frames)
  {
    TestSupport::WriteFile(path, TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(frames, 1, kRate, 440, 0.5)));
    return theAudioManager.LoadAudioData(path, false);
  }
};

TEST_F(AudioControllerTest, ControllerOfAHandleAlonePlaysItOnANewChannel)
{
  const AudioHandle tone = LoadTone("tone.wav", kRate);
  AudioController controller(tone);
  // A controller made from a handle alone has no player yet: it reads as channel 0 and finished,
  // with zero volume and pitch, until Play starts one.
  EXPECT_EQ(controller.GetChannel(), 0u);
  EXPECT_TRUE(controller.IsFinished());
  EXPECT_EQ(controller.GetVolume(), 0.0f);
  EXPECT_EQ(controller.GetPitch(), 0.0f);

  // The first Play starts a player on the first channel handed out in a fresh fixture, channel 1,
  // at full volume.
  controller.Play(false);
  EXPECT_EQ(controller.GetAudioHandle(), tone);
  EXPECT_EQ(controller.GetChannel(), 1u);
  EXPECT_FALSE(controller.IsFinished());
  EXPECT_EQ(controller.GetVolume(), 1.0f);

  // Playing again resumes the same player rather than starting another.
  controller.Pause();
  controller.Play(false);
  EXPECT_EQ(controller.GetChannel(), 1u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AudioControllerTest, PlayAfterStopStartsTheSoundAgainAtOnce)
{
  AudioController controller = theAudioManager.PlayAudioHandle(LoadTone("tone.wav", kRate), true, false);
  // Kept so the test can show that Play after Stop takes a new channel instead of reusing the
  // stopped one.
  const std::uint32_t stoppedChannel = controller.GetChannel();
  controller.Stop();
  EXPECT_TRUE(controller.IsFinished());

  // The stopped player may still wait for the audio thread's next pass.
  controller.Play(true);
  EXPECT_FALSE(controller.IsFinished());
  EXPECT_NE(controller.GetChannel(), stoppedChannel);
  EXPECT_EQ(controller.GetVolume(), 1.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AudioControllerTest, IsFinishedOnceTheAudioThreadDroppedThePlayer)
{
  // A 50 ms blip (2205 frames at 44100 Hz) runs out soon after it starts, so the audio thread
  // drops its player without any Stop call.
  const AudioController controller = theAudioManager.PlayAudioHandle(LoadTone("blip.wav", kRate / 20), false, false);
  EXPECT_FALSE(controller.IsFinished());
  // Eventually polls until no player is left; the controller then reads as finished with volume 0
  // because it finds no player.
  ASSERT_TRUE(Eventually([] { return PlayerCount() == 0; }));
  EXPECT_TRUE(controller.IsFinished());
  EXPECT_EQ(controller.GetVolume(), 0.0f);
}

TEST_F(AudioControllerTest, FadeTargetsAreClampedAndAOneSecondFadeTakesAboutOneSecond)
{
  using Clock = std::chrono::steady_clock;
  const AudioHandle tone = LoadTone("tone.wav", kRate);
  AudioController rising = theAudioManager.PlayAudioHandle(tone, true, false);
  AudioController falling = theAudioManager.PlayAudioHandle(tone, true, false);
  rising.SetVolume(0.5f);
  const Clock::time_point start = Clock::now();
  // Both targets lie outside the volume range: 1.5 must end at 1 and -0.5 at 0, from starting
  // volumes 0.5 and 1.
  rising.FadeVolume(1.5f, 1000);
  falling.FadeVolume(-0.5f, 1000);

  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const float midway = rising.GetVolume();
  // The midway check is skipped when the sleep overran by so much that the fade could already be
  // close to its end.
  if (Clock::now() - start < std::chrono::milliseconds(900)) {
    EXPECT_LT(midway, 1.0f);
  }
  // The fade ends about 1 s after it started, clamped to the volume range
  // (not after 100 updates of one 10 ms simulation step each, about 10 s).
  EXPECT_TRUE(Eventually([&] { return rising.GetVolume() == 1.0f && falling.GetVolume() == 0.0f; }));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AudioControllerTest, LoopPointsEndingBeforeTheyStartAreReported)
{
  AudioController controller = theAudioManager.PlayAudioHandle(LoadTone("tone.wav", kRate), true, false);
  // Equal start and end points are accepted, meaning the whole sound loops; an end of 100 before a
  // start of 500 is reported.
  controller.SetLoopPoints(100, 100);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  controller.SetLoopPoints(500, 100);
  EXPECT_TRUE(mErrors.Contains(
      "mqExternalError: endSample should be greater than startSample, or equal to loop entire audio."));
}

TEST_F(AudioControllerTest, ControllerWhoseChannelNowPlaysAnotherSoundFindsNoPlayer)
{
  const AudioHandle first = LoadTone("first.wav", kRate);
  const AudioHandle second = LoadTone("second.wav", kRate);
  AudioController stale = theAudioManager.PlayAudioHandle(first, true, false);
  stale.Stop();
  ASSERT_TRUE(Eventually([] { return PlayerCount() == 0; }));

  // The channel counter rolls over and hands the stale channel to a player
  // of another sound.
  {
    // The channel counter is manager state shared with the audio thread, so it is changed only
    // under the audio lock.
    std::lock_guard<std::mutex> lock(mqImplementation::AudioMutex());
    // Setting the counter one below the stale channel makes the next PlayAudioHandle hand out
    // exactly that channel number, as if the counter had rolled over.
    mqImplementation::CurrentAudioManager()->channelCounter = stale.GetChannel() - 1;
  }
  const AudioController other = theAudioManager.PlayAudioHandle(second, true, false);
  ASSERT_EQ(other.GetChannel(), stale.GetChannel());

  // The stale controller pairs its channel with the first sound's handle, so it matches no player:
  // it reads as finished, and its SetVolume and Stop leave the second sound's player playing at
  // full volume.
  EXPECT_TRUE(stale.IsFinished());
  stale.SetVolume(0.25f);
  stale.Stop();
  EXPECT_FALSE(other.IsFinished());
  EXPECT_EQ(other.GetVolume(), 1.0f);
}

}  // namespace

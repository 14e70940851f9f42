// What the device itself does: without a sound device the game still runs,
// silent, and through OpenAL Soft's wave-file output the rendered sound of a
// streamed loop can be checked. OpenAL Soft reads its driver settings once
// per process, so each test runs in a process of its own and sets them
// before the audio thread starts.

#include "moonquill/audio/audio_controller.h"
#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/log.h"
#include "support/fresh_process.h"
#include "support/recording_error_handler.h"
#include "support/sound_files.h"
#include "support/temporary_directory.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Moonquill::Audio::AudioController;
using Moonquill::Audio::AudioHandle;
using Moonquill::Audio::InvalidAudioHandle;
using Moonquill::Audio::theAudioManager;

constexpr std::uint32_t kRate = 44100;

class AudioOutputTest : public ::testing::Test
{
protected:
  // Points OpenAL Soft at a configuration written here.
  void Configure(const std::string& drivers, const std::string& configuration)
  {
    TestSupport::WriteFile("alsoft.conf", configuration);
    setenv("ALSOFT_CONF", (mDirectory.Path() + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
  }

  TestSupport::TemporaryDirectory mDirectory;
  TestSupport::RecordingErrorHandler mErrors;
};

// The left channel of the 16-bit stereo samples in a WAV file written by
// OpenAL Soft, from the first clearly audible sample on.
std::string LeftChannelFromFirstSound(const std::string& file)
{
  const std::size_t data = file.find("data");
  std::string left;
  bool sounding = false;
  for (std::size_t offset = data + 8; offset + 4 <= file.size(); offset += 4) {
    const auto low = static_cast<unsigned char>(file[offset]);
    const auto high = static_cast<unsigned char>(file[offset + 1]);
    sounding = sounding || std::abs(static_cast<std::int16_t>(low | (high << 8))) > 100;
    if (sounding) {
      left.append(file, offset, 2);
    }
  }
  return left;
}

TEST_F(AudioOutputTest, WithoutASoundDeviceTheGameRunsSilently)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  // The wave-file driver without a file to write cannot open a device.
  Configure("wave", "");
  Moonquill::Core::OpenLog("log.txt", false);
  TestSupport::WriteFile("blip.wav", TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(kRate / 10, 1, kRate, 440, 0.5)));

  Moonquill::Audio::StartAudioThread();
  const AudioHandle blip = theAudioManager.LoadAudioData("blip.wav", false);
  const AudioController controller = theAudioManager.PlayAudioHandle(blip, false, false);
  const bool jingleLoaded = Moonquill::Audio::theJingleAudioHandle != InvalidAudioHandle;
  bool finished = false;
  for (int wait = 0; wait < 100 && !finished; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finished = controller.IsFinished();
  }
  Moonquill::Audio::StopAudioThread();
  Moonquill::Core::CloseLog();

  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  EXPECT_NE(TestSupport::ReadFile("log.txt").find("mqWarning: AudioManager could not open the default audio device"),
      std::string::npos);
  EXPECT_TRUE(jingleLoaded);
  EXPECT_NE(blip, InvalidAudioHandle);
  // Time passes on the silent output as on a real device: the sound ends.
  EXPECT_TRUE(finished);
}

TEST_F(AudioOutputTest, StreamedLoopSoundsItsFirstSecondThenRepeatsItsSecond)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  Configure("wave", "[general]\nfrequency=44100\nchannels=stereo\nsample-type=int16\ndither=false\n[wave]\nfile=" +
      mDirectory.Path() + "/output.wav\n");
  // One second quiet, one second loud, one second silent.
  ASSERT_TRUE(TestSupport::WriteOgg("music.ogg", 1, kRate, TestSupport::SegmentedToneSamples({0.2, 0.6, 0.0}, 1, kRate)));

  Moonquill::Audio::StartAudioThread();
  const AudioHandle music = theAudioManager.LoadAudioData("music.ogg", true);
  AudioController controller = theAudioManager.PlayAudioHandle(music, true, true);
  controller.SetLoopPoints(kRate, 2 * kRate);
  std::this_thread::sleep_for(std::chrono::milliseconds(3800));
  const bool finished = controller.IsFinished();
  Moonquill::Audio::StopAudioThread();

  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  EXPECT_FALSE(finished);
  const std::string left = LeftChannelFromFirstSound(TestSupport::ReadFile("output.wav"));
  const std::size_t window = kRate / 10;
  ASSERT_GE(left.size() / 2, 35 * window);
  const double quiet = TestSupport::RootMeanSquare(left, 2 * window, window);
  ASSERT_GT(quiet, 0.01);
  // Windows clear of the segment edges: 0.2-0.8 s quiet, then 1.2 s to 3.4 s
  // three times as loud, and never the silence of the third second.
  for (std::size_t index = 2; index < 8; ++index) {
    EXPECT_NEAR(TestSupport::RootMeanSquare(left, index * window, window) / quiet, 1.0, 0.15) << index;
  }
  for (std::size_t index = 12; index < 34; ++index) {
    EXPECT_NEAR(TestSupport::RootMeanSquare(left, index * window, window) / quiet, 3.0, 0.3) << index;
  }
}

}  // namespace

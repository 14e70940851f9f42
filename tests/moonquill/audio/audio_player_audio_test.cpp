// Players: buffered and streamed playback on one OpenAL source, fades,
// pause and resume, stopping, and the stream reader's loop handling.

#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/audio_player.h"
#include "moonquill/audio/implementation/ogg_decoder.h"
#include "moonquill/audio/implementation/streaming_state.h"
#include "support/audio_device_fixture.h"
#include "support/sound_files.h"

#include <AL/al.h>

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using mqImplementation::AudioData;
using mqImplementation::AudioPlayer;
using mqImplementation::StreamingState;
using TestSupport::RootMeanSquare;

constexpr std::uint32_t kRate = 44100;
// Half a second of frames at kRate. It is also the StreamReader block size, so a full mono 16-bit
// block is kHalfSecond * 2 bytes.
constexpr std::uint32_t kHalfSecond = kRate / 2;

class AudioPlayerTest : public TestSupport::AudioDeviceFixture
{
protected:
  // A buffered (false) mono 16-bit 440 Hz tone of the given length, as a shared AudioData a player
  // can hold.
  std::shared_ptr<AudioData> LoadWave(const std::string& path, std::uint32_t frames)
  {
    TestSupport::WriteFile(path, TestSupport::PcmWave(1, kRate, 16, TestSupport::ToneSamples(frames, 1, kRate, 440, 0.5)));
    return std::make_shared<AudioData>(path, false);
  }

  // A one-second Ogg tone with the given channels and rate, opened for streaming (true).
  std::shared_ptr<AudioData> LoadStream(const std::string& path, std::uint16_t channels, std::uint32_t rate)
  {
    EXPECT_TRUE(TestSupport::WriteOgg(path, channels, rate, TestSupport::ToneSamples(rate, channels, rate, 440, 0.5)));
    return std::make_shared<AudioData>(path, true);
  }
};

// Reads a streamed sound block by block as a player would, and gives the
// level (RMS) of each half-second block.
class StreamReader
{
public:
  // Builds the StreamingState by hand, sized for 16-bit mono: kHalfSecond samples and kHalfSecond
  // * 2 bytes per buffer. The loop flag and points are kept and passed to every read.
  StreamReader(const AudioData& data, bool looping, std::uint32_t startLoop, std::uint32_t endLoop) :
    mData(data),
    mLooping(looping),
    mStartLoop(startLoop),
    mEndLoop(endLoop)
  {
    mState.decoder = mqImplementation::OggDecoder::OpenFile(data.GetFilePath());
    mState.samplesPerBuffer = kHalfSecond;
    mState.bytesPerBuffer = kHalfSecond * 2;
    mState.stagingBuffer.assign(mState.bytesPerBuffer, 0);
  }

  // The level of the next block and the bytes it held.
  std::pair<double, std::uint32_t> NextBlock()
  {
    // ReadStreamSamples decodes into the staging buffer, following the loop points when looping,
    // and returns the number of bytes it wrote; 0 means the stream has ended.
    const std::uint32_t bytes = mqImplementation::ReadStreamSamples(mState, mData, mState.stagingBuffer.data(),
        mState.samplesPerBuffer, mLooping, mStartLoop, mEndLoop, 5);
    const std::string samples(mState.stagingBuffer.begin(), mState.stagingBuffer.begin() + bytes);
    // Clears the buffer after copying, so each read starts from zeros as a fresh buffer would.
    std::fill(mState.stagingBuffer.begin(), mState.stagingBuffer.end(), 0);
    // RootMeanSquare takes an offset and a count in 16-bit samples, hence bytes / 2.
    return {RootMeanSquare(samples, 0, bytes / 2), bytes};
  }

private:
  // Held by reference: the AudioData must outlive the reader.
  const AudioData& mData;
  StreamingState mState;
  bool mLooping;
  std::uint32_t mStartLoop;
  std::uint32_t mEndLoop;
};

// A mono stream of three one-second segments: quiet, loud, silent.
std::shared_ptr<AudioData> LoadSegmentedStream(const std::string& path)
{
  EXPECT_TRUE(TestSupport::WriteOgg(path, 1, kRate, TestSupport::SegmentedToneSamples({0.2, 0.6, 0.0}, 1, kRate)));
  return std::make_shared<AudioData>(path, true);
}

// A 440 Hz sine at amplitude a has an RMS of a / sqrt(2).
constexpr double kQuiet = 0.2 / 1.41421356;
constexpr double kLoud = 0.6 / 1.41421356;
// Absolute tolerance on the measured RMS levels.
constexpr double kTolerance = 0.03;

// With loop points at 1 s and 2 s, the first two half-second blocks are quiet. From then on the
// loud second repeats, and every block stays full (kHalfSecond * 2 bytes).
TEST_F(AudioPlayerTest, StreamedLoopWithLoopPointsRepeatsTheSecondSecond)
{
  const auto data = LoadSegmentedStream("segments.ogg");
  ASSERT_TRUE(data->IsStreaming()) << mErrors.AllMessages();
  StreamReader reader(*data, true, kRate, 2 * kRate);

  const double expected[] = {kQuiet, kQuiet, kLoud, kLoud, kLoud, kLoud, kLoud, kLoud, kLoud, kLoud};
  for (std::size_t block = 0; block < std::size(expected); ++block) {
    SCOPED_TRACE(block);
    const auto [level, bytes] = reader.NextBlock();
    EXPECT_EQ(bytes, kHalfSecond * 2);
    EXPECT_NEAR(level, expected[block], kTolerance);
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Equal loop points (500, 500) loop the whole sound: two quiet blocks, two loud, two silent, then
// the quiet start again.
TEST_F(AudioPlayerTest, StreamedLoopWithEqualLoopPointsRepeatsTheWholeSound)
{
  const auto data = LoadSegmentedStream("segments.ogg");
  StreamReader reader(*data, true, 500, 500);

  const double expected[] = {kQuiet, kQuiet, kLoud, kLoud, 0.0, 0.0, kQuiet, kQuiet, kLoud};
  for (std::size_t block = 0; block < std::size(expected); ++block) {
    SCOPED_TRACE(block);
    EXPECT_NEAR(reader.NextBlock().first, expected[block], kTolerance);
  }
}

// Three seconds fill exactly six half-second blocks; every read after that returns 0 bytes.
TEST_F(AudioPlayerTest, StreamThatDoesNotLoopEndsWithEmptyReads)
{
  const auto data = LoadSegmentedStream("segments.ogg");
  StreamReader reader(*data, false, 0, 0);
  for (int block = 0; block < 6; ++block) {
    EXPECT_EQ(reader.NextBlock().second, kHalfSecond * 2);
  }
  EXPECT_EQ(reader.NextBlock().second, 0u);
  EXPECT_EQ(reader.NextBlock().second, 0u);
}

// 11025 frames is a quarter second, half of a buffer. Each read returns the sound once, 11025 × 2
// = 22050 bytes, and the loop restarts in the next buffer instead of filling the rest of this one.
TEST_F(AudioPlayerTest, LoopingStreamShorterThanABufferRestartsInTheNextBuffer)
{
  constexpr std::uint32_t kFrames = 11025;
  ASSERT_TRUE(TestSupport::WriteOgg("short.ogg", 1, kRate, TestSupport::ToneSamples(kFrames, 1, kRate, 440, 0.5)));
  const AudioData data(std::string("short.ogg"), true);
  StreamReader reader(data, true, 0, 0);

  EXPECT_EQ(reader.NextBlock().second, kFrames * 2);
  EXPECT_EQ(reader.NextBlock().second, kFrames * 2);
  EXPECT_EQ(reader.NextBlock().second, kFrames * 2);
}

// Loop points at 50 s and 60 s lie past the 3 s stream. Eight reads give the reader room to reach
// the end and report instead of searching for the loop start forever.
TEST_F(AudioPlayerTest, LoopStartBeyondTheEndIsReportedInsteadOfHanging)
{
  const auto data = LoadSegmentedStream("segments.ogg");
  StreamReader reader(*data, true, 50 * kRate, 60 * kRate);
  for (int block = 0; block < 8; ++block) {
    reader.NextBlock();
  }
  EXPECT_TRUE(mErrors.Contains("mqInternalError: Streaming Audio, perhaps buffer size is too large?"))
      << mErrors.AllMessages();
}

// Playing a stream adds sizeof(StreamingState) plus three times the half-second byte count: stereo
// at 44100 is 22050 frames × 4 bytes = 88200, and mono at 22050 is 11025 × 2 = 22050.
TEST_F(AudioPlayerTest, StreamingKeepsTwoHalfSecondBuffers)
{
  struct Case
  {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint32_t bytesPerBuffer;
  };
  for (const Case& format : {Case{2, 44100, 88200}, Case{1, 22050, 22050}}) {
    SCOPED_TRACE(format.rate);
    const auto data = LoadStream("stream.ogg", format.channels, format.rate);
    // An idle player reports only its own size.
    AudioPlayer player(1);
    const std::uint32_t idle = player.GetMemoryUsage();
    EXPECT_EQ(idle, sizeof(AudioPlayer));

    player.PlayAudio(data, true);
    EXPECT_EQ(player.GetMemoryUsage(), idle + sizeof(StreamingState) + 3 * format.bytesPerBuffer);
    std::filesystem::remove("stream.ogg");
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The fade is linear in the time since FadeVolume. After at least 250 ms of a 1 s fade from 1 to
// 0, the volume is at most 0.75 and at least 1 minus the elapsed seconds, and the source gain
// matches it.
TEST_F(AudioPlayerTest, FadeFollowsTheTimeSinceItStarted)
{
  using Clock = std::chrono::steady_clock;
  AudioPlayer player(1);
  player.PlayAudio(LoadWave("tone.wav", kRate), true);
  const Clock::time_point before = Clock::now();
  player.FadeVolume(0.0f, 1000);

  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  player.Update();
  // Measured after Update, so it bounds the time the fade had run when Update computed the volume.
  const double atMost = std::chrono::duration<double>(Clock::now() - before).count();
  // 250 ms or a little more of a 1 s fade from 1 to 0.
  EXPECT_LE(player.GetVolume(), 0.75f + 1e-4f);
  EXPECT_GE(player.GetVolume(), 1.0 - atMost - 1e-4);
  EXPECT_FLOAT_EQ(player.GetSourceVolume(), player.GetVolume());

  std::this_thread::sleep_until(before + std::chrono::milliseconds(1000));
  player.Update();
  EXPECT_EQ(player.GetVolume(), 0.0f);
  EXPECT_EQ(player.GetSourceVolume(), 0.0f);

  // A fade of no time starts nothing.
  player.FadeVolume(1.0f, 0);
  player.Update();
  EXPECT_EQ(player.GetVolume(), 0.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Pause freezes AL_SAMPLE_OFFSET. Play(false) continues from there rather than restarting, so the
// offset grows past the paused value. The 5 s sound cannot end within the 600 ms the test takes.
TEST_F(AudioPlayerTest, PauseHoldsThePlaybackPositionAndPlayResumesIt)
{
  AudioPlayer player(1);
  player.PlayAudio(LoadWave("long.wav", 5 * kRate), false);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  player.Pause();
  ALint paused = 0;
  alGetSourcei(player.GetSource(), AL_SAMPLE_OFFSET, &paused);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ALint stillPaused = 0;
  alGetSourcei(player.GetSource(), AL_SAMPLE_OFFSET, &stillPaused);
  EXPECT_GT(paused, 0);
  EXPECT_EQ(stillPaused, paused);
  EXPECT_FALSE(player.IsFinished());

  player.Play(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ALint resumed = 0;
  alGetSourcei(player.GetSource(), AL_SAMPLE_OFFSET, &resumed);
  EXPECT_GT(resumed, paused);
}

// A second Stop must be a no-op for both buffered and streamed players. Update returns true for a
// stopped player, and Play after Stop does not start it again.
TEST_F(AudioPlayerTest, StoppingTwiceIsHarmless)
{
  AudioPlayer buffered(1);
  buffered.PlayAudio(LoadWave("tone.wav", kRate), true);
  AudioPlayer streamed(2);
  streamed.PlayAudio(LoadStream("stream.ogg", 2, kRate), true);

  for (AudioPlayer* player : {&buffered, &streamed}) {
    player->Stop();
    EXPECT_TRUE(player->IsFinished());
    player->Stop();
    EXPECT_TRUE(player->IsFinished());
    EXPECT_TRUE(player->Update());
    player->Play(true);
    EXPECT_TRUE(player->IsFinished());
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// A 50 ms blip has played out after 300 ms. Update reports it finished, and memory usage falls
// back to the idle player size.
TEST_F(AudioPlayerTest, BufferedSoundThatPlayedOutFinishes)
{
  AudioPlayer player(1);
  player.PlayAudio(LoadWave("blip.wav", kRate / 20), false);
  EXPECT_FALSE(player.IsFinished());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(player.Update());
  EXPECT_EQ(player.GetMemoryUsage(), sizeof(AudioPlayer));
}

TEST_F(AudioPlayerTest, PlayerWarningsAreWholeLogLines)
{
  {
    AudioPlayer player(1);
    player.PlayAudio(LoadWave("tone.wav", kRate), true);
    // An OpenAL error left pending by someone else shows in the player's
    // own checks that read the error without reporting it.
    alSourcePlay(123456);
    player.IsFinished();
    alSourcePlay(123456);
  }
  // Each warning must be one whole log line ending in a newline. The second comes from the
  // player's teardown at the end of the block above.
  const std::string log = LogText();
  EXPECT_NE(log.find("mqInternalWarning: Could not get player information.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("mqInternalWarning: Failed to delete source/buffer IDs for audio player.\n"), std::string::npos)
      << log;
}

// Pitch 0 is accepted without a report; a volume above 1 and a negative pitch are reported as
// external errors.
TEST_F(AudioPlayerTest, VolumeOutOfRangeAndNegativePitchAreReported)
{
  AudioPlayer player(1);
  player.SetPitch(0.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  player.SetVolume(1.2f);
  EXPECT_TRUE(mErrors.Contains("mqExternalError: Expected volume to remain within range"));
  player.SetPitch(-1.0f);
  EXPECT_TRUE(mErrors.Contains("mqExternalError: Expected pitch to remain a positive value."));
}

}  // namespace

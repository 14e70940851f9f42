// Sound data: WAV and Ogg Vorbis files and images loaded into OpenAL
// buffers, and the reports for broken ones.

#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/openal_check.h"
#include "support/audio_device_fixture.h"
#include "support/ogg_pages.h"
#include "support/sound_files.h"

#include <AL/al.h>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using mqImplementation::AudioData;
using TestSupport::AudioDeviceFixture;
using TestSupport::FormatChunkBody;
using TestSupport::PcmWave;
using TestSupport::RiffWave;
using TestSupport::ToneSamples;
using TestSupport::WriteFile;

// What OpenAL itself says the buffer holds: an oracle independent of the
// loader's own fields.
struct BufferFacts
{
  // Every field starts at 0, so any value OpenAL does not fill in compares as 0 instead of holding
  // garbage.
  ALint size = 0;
  ALint frequency = 0;
  ALint channels = 0;
  ALint bits = 0;
};

// Asks OpenAL for the byte size, rate in Hz, channel count and bits per sample of the buffer,
// giving a check that does not rely on the loader's own getters.
BufferFacts QueryBuffer(ALuint buffer)
{
  BufferFacts facts;
  alGetBufferi(buffer, AL_SIZE, &facts.size);
  alGetBufferi(buffer, AL_FREQUENCY, &facts.frequency);
  alGetBufferi(buffer, AL_CHANNELS, &facts.channels);
  alGetBufferi(buffer, AL_BITS, &facts.bits);
  return facts;
}

using SoundDataTest = AudioDeviceFixture;

TEST_F(SoundDataTest, LoadsSixteenBitStereoAndEightBitMonoWaves)
{
  WriteFile("stereo.wav", PcmWave(2, 44100, 16, ToneSamples(1000, 2, 44100, 440.0, 0.5)));
  // 301 bytes of 0x80, the midpoint of unsigned 8-bit PCM; the odd size is fine because an 8-bit
  // mono frame is one byte.
  WriteFile("mono8.wav", PcmWave(1, 22050, 8, std::string(301, '\x80')));

  // 16-bit stereo takes 4 bytes per frame, so the 1000 frames above give 4000 bytes both in the
  // loader and in OpenAL's buffer.
  const AudioData stereo(std::string("stereo.wav"), false);
  ASSERT_TRUE(stereo.IsLoaded()) << mErrors.AllMessages();
  EXPECT_FALSE(stereo.IsStreaming());
  EXPECT_EQ(stereo.GetBytesPerSample(), 4);
  EXPECT_EQ(stereo.GetFormat(), AL_FORMAT_STEREO16);
  EXPECT_EQ(stereo.GetDataSize(), 4000u);
  const BufferFacts stereoFacts = QueryBuffer(stereo.GetBuffer());
  EXPECT_EQ(stereoFacts.size, 4000);
  EXPECT_EQ(stereoFacts.frequency, 44100);
  EXPECT_EQ(stereoFacts.channels, 2);
  EXPECT_EQ(stereoFacts.bits, 16);

  const AudioData mono(std::string("mono8.wav"), false);
  ASSERT_TRUE(mono.IsLoaded()) << mErrors.AllMessages();
  EXPECT_EQ(mono.GetBytesPerSample(), 1);
  EXPECT_EQ(mono.GetFormat(), AL_FORMAT_MONO8);
  const BufferFacts monoFacts = QueryBuffer(mono.GetBuffer());
  EXPECT_EQ(monoFacts.size, 301);
  EXPECT_EQ(monoFacts.frequency, 22050);
  EXPECT_EQ(monoFacts.channels, 1);
  EXPECT_EQ(monoFacts.bits, 8);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SoundDataTest, SkipsOtherChunksIncludingOddSizedOnesWithTheirPadByte)
{
  // An odd-sized "LIST" chunk (padded) between "fmt " and "data", and an
  // odd-sized unknown chunk before "fmt ".
  const std::string samples = ToneSamples(500, 1, 44100, 440.0, 0.5);
  // RIFF pads every odd-sized chunk with one byte, so the loader must skip that pad after the
  // 3-byte junk chunk and after the LIST chunk to land on the next chunk header.
  const std::string image = RiffWave({{"junk", "abc"}, {"fmt ", FormatChunkBody(1, 1, 44100, 16)},
      {"LIST", "INFOISFT\x05\0\0\0hello"}, {"data", samples}});
  WriteFile("chunks.wav", image);

  const AudioData fromFile(std::string("chunks.wav"), false);
  ASSERT_TRUE(fromFile.IsLoaded()) << mErrors.AllMessages();
  EXPECT_EQ(fromFile.GetDataSize(), samples.size());

  // The same image handed over as memory must parse the same way, and with no file behind it the
  // path stays empty.
  const AudioData fromMemory(image.data(), static_cast<std::uint32_t>(image.size()));
  ASSERT_TRUE(fromMemory.IsLoaded()) << mErrors.AllMessages();
  EXPECT_EQ(fromMemory.GetDataSize(), samples.size());
  EXPECT_TRUE(fromMemory.GetFilePath().empty());
}

TEST_F(SoundDataTest, AcceptsFormatChunksOfSixteenEighteenAndFortyBytes)
{
  struct Case
  {
    const char* name;
    std::string formatChunk;
    std::uint16_t channels;
  };
  // A plain 16-byte PCM body, the same body with a 2-byte zero-length extension making 18, and a
  // 40-byte extensible body; each must load without any report.
  const Case cases[] = {
      {"plain.wav", FormatChunkBody(1, 1, 22050, 16), 1},
      {"empty_extension.wav", FormatChunkBody(1, 1, 22050, 16) + std::string(2, '\0'), 1},
      {"extensible.wav", TestSupport::ExtensibleFormatChunkBody(2, 22050, 16, 1), 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string samples = ToneSamples(500, test.channels, 22050, 440.0, 0.5);
    WriteFile(test.name, RiffWave({{"fmt ", test.formatChunk}, {"data", samples}}));
    // A recording handler made per case, so messages from one case cannot satisfy or spoil the
    // checks of another.
    TestSupport::RecordingErrorHandler errors;

    const AudioData data(std::string(test.name), false);

    ASSERT_TRUE(data.IsLoaded()) << errors.AllMessages();
    EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
    const BufferFacts facts = QueryBuffer(data.GetBuffer());
    EXPECT_EQ(facts.size, static_cast<ALint>(samples.size()));
    EXPECT_EQ(facts.channels, test.channels);
    EXPECT_EQ(facts.frequency, 22050);
    EXPECT_EQ(facts.bits, 16);
  }
}

TEST_F(SoundDataTest, TellsWaveFromOggByContentNotByName)
{
  const std::string samples = ToneSamples(4410, 1, 44100, 440.0, 0.5);
  // Wave data under an .ogg name and Ogg data copied under a .wav name: each must be decoded by
  // what the file holds, not by its extension.
  WriteFile("music.ogg", PcmWave(1, 44100, 16, samples));
  ASSERT_TRUE(TestSupport::WriteOgg("encoded.ogg", 1, 44100, samples));
  std::filesystem::copy_file("encoded.ogg", "effect.wav");

  const AudioData waveNamedOgg(std::string("music.ogg"), false);
  ASSERT_TRUE(waveNamedOgg.IsLoaded()) << mErrors.AllMessages();
  // The decoded size equals the byte count of the source samples, 4410 frames of 16-bit mono.
  EXPECT_EQ(waveNamedOgg.GetDataSize(), samples.size());

  const AudioData oggNamedWave(std::string("effect.wav"), false);
  ASSERT_TRUE(oggNamedWave.IsLoaded()) << mErrors.AllMessages();
  EXPECT_EQ(oggNamedWave.GetChannels(), 1);
  EXPECT_EQ(oggNamedWave.GetDataSize(), samples.size());
}

TEST_F(SoundDataTest, BufferedStereoOggHoldsFourBytesPerFrame)
{
  constexpr std::uint32_t kFrames = 30000;
  ASSERT_TRUE(TestSupport::WriteOgg("stereo.ogg", 2, 44100, ToneSamples(kFrames, 2, 44100, 440.0, 0.5)));

  const AudioData data(std::string("stereo.ogg"), false);
  ASSERT_TRUE(data.IsLoaded()) << mErrors.AllMessages();
  EXPECT_EQ(data.GetChannels(), 2);
  EXPECT_EQ(data.GetSampleRate(), 44100u);
  EXPECT_EQ(data.GetFormat(), AL_FORMAT_STEREO16);
  // 30000 stereo frames at 2 bytes per sample decode to 4 * 30000 = 120000 bytes, in the loader's
  // size and in OpenAL's buffer alike.
  EXPECT_EQ(data.GetDataSize(), 4 * kFrames);
  EXPECT_EQ(QueryBuffer(data.GetBuffer()).size, static_cast<ALint>(4 * kFrames));
}

TEST_F(SoundDataTest, StreamedOggKeepsOnlyItsFormat)
{
  ASSERT_TRUE(TestSupport::WriteOgg("music.ogg", 2, 22050, ToneSamples(22050, 2, 22050, 440.0, 0.5)));

  // A streamed load keeps the format only: no OpenAL buffer (name 0) and no data size, while bits,
  // channels and rate are known for the stream to use later.
  const AudioData data(std::string("music.ogg"), true);
  ASSERT_TRUE(data.IsLoaded()) << mErrors.AllMessages();
  EXPECT_TRUE(data.IsStreaming());
  EXPECT_EQ(data.GetBuffer(), 0u);
  EXPECT_EQ(data.GetDataSize(), 0u);
  EXPECT_EQ(data.GetBitsPerSample(), 16);
  EXPECT_EQ(data.GetChannels(), 2);
  EXPECT_EQ(data.GetSampleRate(), 22050u);
}

struct MalformedSound
{
  const char* name;
  std::string content;
  const char* problem;
};

// Builds a valid mono wave with 8 sample bytes, then overwrites the data chunk's 32-bit size field
// so the header claims more data than the file holds.
std::string WaveWithDataSize(std::uint32_t claimedSize)
{
  std::string image = PcmWave(1, 44100, 16, std::string(8, '\0'));
  // The "data" size field sits right before the last 8 bytes.
  const std::size_t field = image.size() - 8 - 4;
  for (int index = 0; index < 4; ++index) {
    // Writes the size least significant byte first, as RIFF requires: byte index carries bits
    // 8*index to 8*index+7 of claimedSize.
    image[field + index] = static_cast<char>((claimedSize >> (8 * index)) & 0xff);
  }
  return image;
}

// Each case pairs file contents with a phrase the first report must contain; both the file test
// and the memory test read this list.
std::vector<MalformedSound> MalformedSounds()
{
  // A valid fmt body (format tag 1, mono, 44100 Hz, 16 bits), which the cases below break one
  // field at a time.
  const std::string format = FormatChunkBody(1, 1, 44100, 16);
  // The fmt body of format_chunk_beyond_end starts after the 12-byte RIFF header and its own
  // 8-byte chunk header, at offset 20, so cutting at 30 bytes leaves 10 of its claimed 16. 16-bit
  // frames are 2 bytes mono and 4 stereo, so 3 and 6 sample bytes do not divide evenly. 384001 Hz
  // is one above 384 kHz, and the extensible tag 0xFFFE in an 18-byte chunk is reported as tag
  // 65534.
  return {
      {"empty", "", "is not a supported WAV file"},
      {"garbage", "this is not a sound file at all", "is not a supported WAV file"},
      {"truncated_riff_header", std::string("RIFF\x10\0\0\0WA", 10), "is not a supported WAV file"},
      {"no_format_chunk", RiffWave({{"data", "abcd"}}), "Was unable to find 'fmt ' chunk"},
      {"short_format_chunk", RiffWave({{"fmt ", format.substr(0, 10)}, {"data", "ab"}}), "claims 10 bytes"},
      {"format_chunk_beyond_end", RiffWave({{"fmt ", format}}).substr(0, 30), "claims 16 bytes"},
      {"huge_chunk_before_format", RiffWave({}) + std::string("LIST\xf0\xff\xff\xff", 8),
          "Was unable to find 'fmt ' chunk"},
      {"no_data_chunk", RiffWave({{"fmt ", format}}), "Was unable to find data chunk"},
      {"data_beyond_end", WaveWithDataSize(0x7ffffff0), "is truncated"},
      {"zero_channels", RiffWave({{"fmt ", FormatChunkBody(1, 0, 44100, 16)}, {"data", "ab"}}),
          "is not a mono or stereo WAV file"},
      {"six_channels", RiffWave({{"fmt ", FormatChunkBody(1, 6, 44100, 16)}, {"data", "ab"}}),
          "is not a mono or stereo WAV file"},
      {"zero_hertz", RiffWave({{"fmt ", FormatChunkBody(1, 1, 0, 16)}, {"data", "ab"}}), "sample rate of 0 Hz"},
      {"twenty_four_bits", RiffWave({{"fmt ", FormatChunkBody(1, 1, 44100, 24)}, {"data", "abc"}}),
          "is not a 8bit or 16bit WAV file"},
      {"odd_byte_count_for_16_bits", PcmWave(1, 44100, 16, "abc"), "not a whole number of 2-byte frames"},
      {"odd_byte_count_for_16_bit_stereo", PcmWave(2, 44100, 16, "abcdef"), "not a whole number of 4-byte frames"},
      {"float_samples", RiffWave({{"fmt ", FormatChunkBody(3, 1, 44100, 32)}, {"data", "abcd"}}), "is not PCM"},
      {"twenty_byte_format_chunk", RiffWave({{"fmt ", format + std::string(4, '\0')}, {"data", "ab"}}),
          "claims 20 bytes; expected \"fmt \" sub-chunk size to be 16, 18 or 40 bytes"},
      {"extensible_float", RiffWave({{"fmt ", TestSupport::ExtensibleFormatChunkBody(1, 44100, 16, 3)},
          {"data", "ab"}}), "is not PCM (extensible format of sub-format 3)"},
      {"extensible_tag_in_eighteen_bytes", RiffWave({{"fmt ", FormatChunkBody(0xFFFE, 1, 44100, 16) +
          std::string(2, '\0')}, {"data", "ab"}}), "is not PCM (format tag 65534)"},
      {"above_384_kHz", PcmWave(1, 384001, 16, "ab"), "has a sample rate of 384001 Hz"},
      {"sample_rate_0x7FFFFFFF", PcmWave(1, 0x7FFFFFFF, 16, "ab"), "has a sample rate of 2147483647 Hz"},
      {"truncated_ogg", "OggS\0\x02" + std::string(40, '\x01'), "is not an Ogg Vorbis file that can be decoded"},
  };
}

TEST_F(SoundDataTest, ReportsMalformedFilesNamingTheFile)
{
  for (const MalformedSound& sound : MalformedSounds()) {
    SCOPED_TRACE(sound.name);
    // Every case gets a .wav name, including the Ogg one, since the loader goes by content.
    const std::string path = std::string(sound.name) + ".wav";
    WriteFile(path, sound.content);
    TestSupport::RecordingErrorHandler errors;

    const AudioData data(std::string(path), false);

    EXPECT_FALSE(data.IsLoaded());
    EXPECT_EQ(data.GetBuffer(), 0u);
    // The first report is the one the game shows: it names the file and
    // the fault.
    ASSERT_FALSE(errors.Messages().empty());
    const std::string first = errors.Messages().front();
    // The first message alone must hold both the fault and the quoted path; the generic message
    // checked next names the path again but not the fault.
    EXPECT_NE(first.find(sound.problem), std::string::npos) << errors.AllMessages();
    EXPECT_NE(first.find("\"" + path + "\""), std::string::npos) << errors.AllMessages();
    EXPECT_TRUE(errors.Contains("Was unable to initialize audio data for file, \"" + path + "\""))
        << errors.AllMessages();
  }
}

TEST_F(SoundDataTest, RefusesOggStreamsOutsideTheSupportedFormatsBufferedOrStreamed)
{
  // Three channels are neither mono nor stereo; the second file is a valid mono stream until its
  // sample rate is patched below.
  ASSERT_TRUE(TestSupport::WriteOgg("surround.ogg", 3, 22050, ToneSamples(2205, 3, 22050, 440.0, 0.5)));
  ASSERT_TRUE(TestSupport::WriteOgg("fast.ogg", 1, 22050, ToneSamples(2205, 1, 22050, 440.0, 0.5)));
  // The identification header, alone on the first page, holds the sample
  // rate 12 bytes into its packet.
  std::string fast = TestSupport::ReadFile("fast.ogg");
  // Writes 0x7FFFFFFF into the sample-rate field, so the rate check is reached with a stream that
  // otherwise opens.
  TestSupport::PatchOggPage(fast, TestSupport::OggPages(fast).front(), 12, 0x7FFFFFFF);
  WriteFile("fast.ogg", fast);

  const std::pair<const char*, const char*> cases[] = {
      {"surround.ogg", "is not a mono or stereo OGG file"}, {"fast.ogg", "has a sample rate of 2147483647 Hz"}};
  for (const auto& [path, problem] : cases) {
    for (const bool streaming : {false, true}) {
      SCOPED_TRACE(std::string(path) + (streaming ? " streamed" : " buffered"));
      TestSupport::RecordingErrorHandler errors;

      const AudioData data(std::string(path), streaming);

      EXPECT_FALSE(data.IsLoaded());
      // A refused stream must not stay marked as streaming, whichever mode was asked for.
      EXPECT_FALSE(data.IsStreaming());
      ASSERT_FALSE(errors.Messages().empty());
      EXPECT_NE(errors.Messages().front().find(problem), std::string::npos) << errors.AllMessages();
      EXPECT_NE(errors.Messages().front().find(std::string("\"") + path + "\""), std::string::npos)
          << errors.AllMessages();
    }
  }
}

TEST_F(SoundDataTest, ReportsMalformedImagesInMemory)
{
  for (const MalformedSound& sound : MalformedSounds()) {
    // The empty image is left out here because the null, zero-size call below covers that case
    // with its own two messages.
    if (sound.content.empty()) {
      continue;
    }
    SCOPED_TRACE(sound.name);
    TestSupport::RecordingErrorHandler errors;
    const AudioData data(sound.content.data(), static_cast<std::uint32_t>(sound.content.size()));
    EXPECT_FALSE(data.IsLoaded());
    EXPECT_TRUE(errors.Contains(sound.problem)) << errors.AllMessages();
  }

  // A null pointer with size 0 fails and is reported twice, once for the missing memory and once
  // for the size.
  const AudioData nothing(nullptr, 0);
  EXPECT_FALSE(nothing.IsLoaded());
  EXPECT_TRUE(mErrors.Contains("Invalid file data, expected valid memory buffer containing file."));
  EXPECT_TRUE(mErrors.Contains("Invalid file size, 0 bytes."));
}

// The report says why; a relative path that names no file was looked for
// in the working folder, which it names.
TEST_F(SoundDataTest, ReportsPathsThatAreNoReadableFileWithTheReason)
{
  std::filesystem::create_directory("folder.wav");
  // The report for a relative path that names no file quotes the working folder, so the expected
  // text is built from the current path.
  const std::string folder = std::filesystem::current_path().string();
  const std::pair<const char*, std::string> cases[] = {
      {"missing.wav", "No such file or directory; looked for in the working folder \"" + folder + "\""},
      {"folder.wav", "it is a directory"}};
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    TestSupport::RecordingErrorHandler errors;
    const AudioData data(std::string(path), false);
    EXPECT_FALSE(data.IsLoaded());
    EXPECT_TRUE(errors.Contains(std::string("Failed to load audio file, \"") + path + "\": " + reason + "."))
        << errors.AllMessages();
  }
}

TEST_F(SoundDataTest, StreamingSomethingOtherThanOggIsReported)
{
  WriteFile("effect.wav", PcmWave(1, 44100, 16, ToneSamples(100, 1, 44100, 440.0, 0.5)));
  std::filesystem::create_directory("folder.ogg");
  // A wave file, a missing path and a folder, each asked for as a stream; every report must say
  // why it is not streamable Ogg and quote the path.
  const std::pair<const char*, const char*> cases[] = {{"effect.wav", "it holds no Vorbis data"},
      {"missing.ogg", "No such file or directory; looked for in the working folder"},
      {"folder.ogg", "it is a directory"}};
  for (const auto& [path, fault] : cases) {
    SCOPED_TRACE(path);
    TestSupport::RecordingErrorHandler errors;
    const AudioData data(std::string(path), true);
    EXPECT_FALSE(data.IsLoaded());
    EXPECT_FALSE(data.IsStreaming());
    // Alongside the specific first message, every case also gets the general question whether the
    // file is Ogg.
    EXPECT_TRUE(errors.Contains(std::string("is the file ogg format \"") + path + "\"")) << errors.AllMessages();
    // The first report says what is wrong, not only that the load failed.
    ASSERT_FALSE(errors.Messages().empty());
    EXPECT_NE(errors.Messages().front().find(fault), std::string::npos) << errors.AllMessages();
    EXPECT_NE(errors.Messages().front().find(std::string("\"") + path + "\""), std::string::npos);
  }
}

TEST_F(SoundDataTest, FailedOpenALCallIsReportedWithTheErrorName)
{
  // A source name never generated by this test, so alSourcePlay leaves AL_INVALID_NAME pending.
  const ALuint noSource = 123456;
  alSourcePlay(noSource);
  // The check returns false while an OpenAL error is pending and reports the error by name
  // together with the calling file.
  EXPECT_FALSE(mq_check_openal());
  EXPECT_TRUE(mErrors.Contains("ERROR: AL_INVALID_NAME from:    File: ")) << mErrors.AllMessages();
  // A code that is none of OpenAL's error names maps to the fallback text.
  EXPECT_EQ(mqImplementation::OpenALErrorString(0x1234), "UNKNOWN_OPENAL_ERROR");
}

}  // namespace

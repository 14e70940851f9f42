// Sound files from memory, mutated: each of a few thousand images made from
// our own fixtures with a fixed seed is either refused with a report that
// names the file and the fault first, or decodes to a sound whose facts
// hold; never a crash, a hang, a leak or more memory held than a bound. Most
// Ogg mutants get their page checksums mended, so that the changes reach
// the Vorbis headers and packets instead of being dropped as damaged pages.

#include "moonquill/audio/implementation/decoded_sound.h"
#include "moonquill/core/error.h"
#include "support/allocation_meter.h"
#include "support/ogg_pages.h"
#include "support/sound_files.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <numeric>
#include <random>

namespace {

using Moonquill::Core::Error::ErroredException;
using mqImplementation::DecodedSound;
using TestSupport::OggPage;

constexpr const char* kImageName = "fuzzed.sound";
constexpr std::uint32_t kSeed = 0x5eed2024;
constexpr int kWaveMutantsPerFixture = 1000;
constexpr int kOggMutantsPerFixture = 2000;
// The most one image may hold at once while it decodes. The fixtures decode
// to kilobytes, but a mutated codebook may make the decoder expand up to
// 2^24 values of 4 bytes, within a file of a few kilobytes; the decoder this
// one replaced took gigabytes for single mutants of such files.
constexpr std::uint64_t kPeakBytesBound = 128u << 20;
// What a whole run may leave held (the error path keeps the last report's
// source file name): far below one lost decoder per refused image.
constexpr std::int64_t kHeldBytesBound = 64 << 10;

std::vector<std::string> WaveFixtures()
{
  using namespace TestSupport;
  const std::string mono = ToneSamples(300, 1, 8000, 440.0, 0.5);
  return {
      PcmWave(1, 8000, 16, mono),
      RiffWave({{"fmt ", FormatChunkBody(1, 2, 11025, 8)}, {"LIST", std::string("INFOISFT\x05\0\0\0hello", 17)},
          {"data", std::string(600, '\x80')}}),
      RiffWave({{"fmt ", FormatChunkBody(1, 1, 8000, 16) + std::string(2, '\0')}, {"data", mono}}),
      RiffWave({{"fmt ", ExtensibleFormatChunkBody(2, 22050, 16, 1)},
          {"data", ToneSamples(200, 2, 22050, 440.0, 0.5)}}),
  };
}

// Encoded by oggenc in a folder of their own.
std::vector<std::string> OggFixtures()
{
  const TestSupport::TemporaryDirectory folder;
  const bool encoded =
      TestSupport::WriteOgg("mono.ogg", 1, 8000, TestSupport::SegmentedToneSamples({0.5, 0.0}, 1, 8000)) &&
      TestSupport::WriteOgg("stereo.ogg", 2, 22050, TestSupport::ToneSamples(11025, 2, 22050, 330.0, 0.4));
  EXPECT_TRUE(encoded) << "oggenc (vorbis-tools) is needed to make the Ogg fixtures";
  return {TestSupport::ReadFile("mono.ogg"), TestSupport::ReadFile("stereo.ogg")};
}

// Changes an image in one to four places: bits, bytes and words set to
// values that headers get wrong, cuts, repeated and missing stretches.
class Mutator
{
public:
  explicit Mutator(std::uint32_t seed) :
    mRandom(seed)
  {
  }

  // Changes original from byte first on; an Ogg image mostly gets its page
  // checksums mended afterwards.
  std::string Mutate(const std::string& original, std::size_t first, bool ogg)
  {
    std::string image = original;
    const std::size_t changes = 1 + Below(4);
    for (std::size_t change = 0; change < changes && first < image.size(); ++change) {
      MutateOnce(image, first);
    }
    if (ogg && Below(4) != 0) {
      TestSupport::UpdateOggChecksums(image);
    }
    return image;
  }

private:
  std::size_t Below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(mRandom); }

  void MutateOnce(std::string& image, std::size_t first)
  {
    static const unsigned char kBytes[] = {0x00, 0x01, 0x7f, 0x80, 0xff};
    static const std::uint32_t kWords[] = {0, 1, 0xffff, 0x40000000, 0x7fffffff, 0x80000000, 0xffffffff};
    const std::size_t at = first + Below(image.size() - first);
    switch (Below(10)) {
      case 0:
      case 1:
      case 2:
        image[at] = static_cast<char>(image[at] ^ (1 << Below(8)));
        break;
      case 3:
      case 4:
        image[at] = static_cast<char>(kBytes[Below(std::size(kBytes))]);
        break;
      case 5:
      case 6: {
        const std::uint32_t word = kWords[Below(std::size(kWords))];
        for (std::size_t index = 0; index < 4 && at + index < image.size(); ++index) {
          image[at + index] = static_cast<char>((word >> (8 * index)) & 0xff);
        }
        break;
      }
      case 7:
        image.resize(at);
        break;
      case 8:
        image.insert(at, image.substr(Below(image.size()), Below(64)));
        break;
      default:
        image.erase(at, Below(64));
        break;
    }
  }

  std::mt19937 mRandom;
};

// Counts the reports of one decode and keeps the first.
class ReportRecorder : public Moonquill::Core::Error::ErrorHandlerInterface
{
public:
  ReportRecorder() { Moonquill::Core::Error::AddErrorHandler(this); }
  ~ReportRecorder() override { Moonquill::Core::Error::RemoveErrorHandler(this); }

  void OnErrorFired(const std::string& message) override
  {
    if (count++ == 0) {
      first = message;
    }
  }

  void Clear()
  {
    count = 0;
    first.clear();
  }

  int count = 0;
  std::string first;
};

// Where the samples' sum goes, so that reading them cannot be left out.
volatile unsigned sSampleSum = 0;

// What is wrong with a decoded sound; "" when its facts hold. Reads every
// sample byte, so that one pointing outside the image shows.
std::string FaultOfDecodedSound(const DecodedSound& sound)
{
  const bool formatHolds = (sound.channels == 1 || sound.channels == 2) &&
      (sound.bitsPerSample == 8 || sound.bitsPerSample == 16) && sound.sampleRate >= 1 && sound.sampleRate <= 384000;
  if (!formatHolds) {
    return "a loaded sound has " + std::to_string(sound.channels) + " channels of " +
        std::to_string(sound.bitsPerSample) + " bits at " + std::to_string(sound.sampleRate) + " Hz";
  }
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(sound.channels * sound.bitsPerSample / 8);
  if (sound.dataSize % frameBytes != 0 || (sound.dataSize != 0 && sound.samples == nullptr)) {
    return "a loaded sound has " + std::to_string(sound.dataSize) + " bytes of samples";
  }
  sSampleSum = std::accumulate(sound.samples, sound.samples + sound.dataSize, 0u);
  return "";
}

// What is wrong with decoding image; "" when it went right. Every second
// image decodes in throw-on-error mode, where the first report ends the
// decode by an exception.
std::string FaultOfDecoding(const std::string& image, bool throwing, ReportRecorder& reports,
    std::uint64_t* peakBytes)
{
  reports.Clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  const TestSupport::AllocationMeter meter;
  std::string fault;
  bool loaded = false;
  if (throwing) {
    Moonquill::Core::Error::EnableThrowOnError();
    try {
      const DecodedSound sound = mqImplementation::DecodeSoundImage(kImageName, bytes, image.size());
      loaded = sound.loaded;
      fault = loaded ? FaultOfDecodedSound(sound) : "refused without a report";
    }
    catch (const ErroredException& exception) {
      reports.OnErrorFired(exception.what());
    }
    Moonquill::Core::Error::DisableThrowOnError();
  }
  else {
    const DecodedSound sound = mqImplementation::DecodeSoundImage(kImageName, bytes, image.size());
    loaded = sound.loaded;
    fault = loaded ? FaultOfDecodedSound(sound) : "";
  }
  *peakBytes = meter.PeakBytes();
  if (!fault.empty()) {
    return fault;
  }
  if (loaded && reports.count != 0) {
    return "loaded after the report \"" + reports.first + "\"";
  }
  if (!loaded && reports.first.find(std::string("\"") + kImageName + "\"") == std::string::npos) {
    return "refused, but the first report does not name the file: \"" + reports.first + "\"";
  }
  if (*peakBytes > kPeakBytesBound) {
    return "held " + std::to_string(*peakBytes) + " bytes at once";
  }
  return "";
}

// Where the audio packets of an Ogg fixture start: after the pages of its
// three headers, which oggenc puts on the first two (or three) pages.
std::size_t AudioOffset(const std::string& ogg)
{
  const std::vector<OggPage> pages = TestSupport::OggPages(ogg);
  for (const OggPage& page : pages) {
    // The first audio page has a granule position other than 0.
    bool granuleSet = false;
    for (std::size_t index = 6; index < 14; ++index) {
      granuleSet = granuleSet || ogg[page.offset + index] != 0;
    }
    if (granuleSet) {
      return page.offset;
    }
  }
  return 0;
}

struct FuzzSummary
{
  int loaded = 0;
  int refused = 0;
  std::uint64_t largestPeak = 0;
};

// Decodes mutantsPerFixture mutants of each fixture; stops at the first
// fault, naming the mutant so that it can be made again from the seed.
FuzzSummary FuzzImages(const std::vector<std::string>& fixtures, int mutantsPerFixture, bool ogg)
{
  Mutator mutator(kSeed);
  ReportRecorder reports;
  FuzzSummary summary;
  const TestSupport::AllocationMeter run;
  for (std::size_t fixture = 0; fixture < fixtures.size(); ++fixture) {
    const std::size_t audioOffset = ogg ? AudioOffset(fixtures[fixture]) : 0;
    for (int mutant = 0; mutant < mutantsPerFixture; ++mutant) {
      // Every second Ogg mutant keeps its headers and changes only the
      // audio packets after them.
      const std::size_t first = mutant % 4 >= 2 ? audioOffset : 0;
      const std::string image = mutator.Mutate(fixtures[fixture], first, ogg);
      std::uint64_t peakBytes = 0;
      const std::string fault = FaultOfDecoding(image, mutant % 2 == 1, reports, &peakBytes);
      if (!fault.empty()) {
        ADD_FAILURE() << "mutant " << mutant << " of fixture " << fixture << ": " << fault;
        return summary;
      }
      (reports.count == 0 ? summary.loaded : summary.refused) += 1;
      summary.largestPeak = std::max(summary.largestPeak, peakBytes);
    }
  }
  EXPECT_LE(run.HeldBytes(), kHeldBytesBound);
  return summary;
}

// Fuzzes the fixtures and says how it went; both outcomes must occur, or
// the mutations missed what they are for.
void ExpectBothOutcomes(const char* kind, const std::vector<std::string>& fixtures, int mutantsPerFixture, bool ogg)
{
  const FuzzSummary summary = FuzzImages(fixtures, mutantsPerFixture, ogg);
  EXPECT_GT(summary.loaded, 0);
  EXPECT_GT(summary.refused, 0);
  std::cout << kind << " mutants: " << summary.loaded << " loaded, " << summary.refused << " refused, at most "
            << summary.largestPeak << " bytes held at once\n";
}

TEST(SoundFileFuzzTest, MutatedWaveImagesAreRefusedWithTheirFileNamedOrLoadSound)
{
  ExpectBothOutcomes("WAV", WaveFixtures(), kWaveMutantsPerFixture, false);
}

TEST(SoundFileFuzzTest, MutatedOggImagesAreRefusedWithTheirFileNamedOrLoadSound)
{
  ExpectBothOutcomes("Ogg", OggFixtures(), kOggMutantsPerFixture, true);
}

// Headers that made the decoder this one replaced crash, allocate a
// gigabyte, or size a stream's buffer at gigabytes.
struct HostileHeader
{
  const char* name;
  std::string image;
  const char* problem;
};

std::vector<HostileHeader> HostileHeaders()
{
  const std::string ogg = OggFixtures().front();
  const std::vector<OggPage> pages = TestSupport::OggPages(ogg);
  EXPECT_GE(pages.size(), 2u);
  if (pages.size() < 2) {
    return {};
  }
  // The identification header fills the first page: the sample rate follows
  // the packet type, "vorbis", the version and the channel count. The
  // comment header opens the second: the vendor string's length and text,
  // the comment count, then each comment's length and text.
  const OggPage& identification = pages[0];
  const OggPage& comments = pages[1];
  const std::size_t vendorLength = TestSupport::ReadOggPageUint32(ogg, comments, 7);
  const std::size_t commentCount = 11 + vendorLength;
  const std::size_t firstCommentLength = commentCount + 4;
  const auto patched = [&ogg](const OggPage& page, std::size_t offset, std::uint32_t value) {
    std::string image = ogg;
    TestSupport::PatchOggPage(image, page, offset, value);
    return image;
  };
  const char* brokenHeader = "is not an Ogg Vorbis file that can be decoded: a Vorbis header is broken";
  return {
      {"vendor_length_minus_one", patched(comments, 7, 0xffffffffu), brokenHeader},
      {"comment_count_minus_one", patched(comments, commentCount, 0xffffffffu), brokenHeader},
      {"comment_length_minus_one", patched(comments, firstCommentLength, 0xffffffffu), brokenHeader},
      {"vendor_length_one_gigabyte", patched(comments, 7, 0x40000000u), brokenHeader},
      {"comment_length_one_gigabyte", patched(comments, firstCommentLength, 0x40000000u), brokenHeader},
      {"ogg_sample_rate_0x7FFFFFFF", patched(identification, 12, 0x7fffffffu), "sample rate of 2147483647 Hz"},
      {"wave_sample_rate_0x7FFFFFFF", TestSupport::PcmWave(1, 0x7fffffffu, 16, std::string(64, '\0')),
          "sample rate of 2147483647 Hz"},
  };
}

TEST(SoundFileFuzzTest, HostileHeadersAreRefusedNamingTheFileWithinTheBound)
{
  for (const HostileHeader& header : HostileHeaders()) {
    SCOPED_TRACE(header.name);
    ReportRecorder reports;
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.image.data());
    const TestSupport::AllocationMeter meter;
    const bool loaded = mqImplementation::DecodeSoundImage(kImageName, bytes, header.image.size()).loaded;
    EXPECT_FALSE(loaded);
    EXPECT_LE(meter.PeakBytes(), kPeakBytesBound);
    EXPECT_NE(reports.first.find(std::string("\"") + kImageName + "\""), std::string::npos) << reports.first;
    EXPECT_NE(reports.first.find(header.problem), std::string::npos) << reports.first;
  }
}

}  // namespace

// Encoded images from memory, mutated from valid files of every format the
// decoder reads: each input is decoded or refused with one report, never a
// crash, a hang, a leak (the sanitizer build checks at exit) or an
// allocation beyond what an image of the largest allowed side needs.

#include "moonquill/graphics/implementation/gif_file_writer.h"
#include "moonquill/graphics/implementation/image_decoder.h"

#include "../test_images.h"
#include "image_samples.h"
#include "support/allocation_meter.h"
#include "support/mutation_fuzzer.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mqImplementation::DecodedImage;

constexpr int kLargestSide = 128;

// 64 bytes for each pixel of the largest image allowed: the decoder's
// largest working buffers (16-bit samples while inflating, JPEG coefficient
// planes of a padded frame) stay well below that.
constexpr std::size_t kAllocationBound = 64u * kLargestSide * kLargestSide;

// A two-frame animation from the framework's own GIF writer.
std::string WrittenGif()
{
  mqImplementation::GifFileWriter writer;
  EXPECT_TRUE(mqImplementation::OpenGifFile(writer, "written.gif", 13, 9, 5, 8, false));
  std::vector<std::uint8_t> frame(13 * 9 * 4);
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < frame.size(); ++i) {
      frame[i] = static_cast<std::uint8_t>(i * (7 + round * 5));
    }
    EXPECT_TRUE(mqImplementation::AppendGifFrame(writer, frame.data(), 13, 9, 5, 4 + round * 4, false));
  }
  EXPECT_TRUE(mqImplementation::CloseGifFile(writer));
  return TestSupport::ReadFile("written.gif");
}

std::vector<ImageSamples::Sample> Seeds()
{
  std::vector<ImageSamples::Sample> seeds = ImageSamples::PillowSamples();
  seeds.push_back({"block.jpg", ImageSamples::TinyJpeg().Bytes(), true, true});
  seeds.push_back({"restarted.jpg", ImageSamples::RestartedJpeg().Bytes(), true, true});
  seeds.push_back({"stored.png", TestImages::Png(3, 2, std::vector<TestSupport::Rgba>(6, {200, 100, 50, 128})),
                   false, true});
  seeds.push_back({"written.gif", WrittenGif(), false, true});
  seeds.push_back({"white.hdr", ImageSamples::Hdr(9, 3), false, true});
  seeds.push_back({"commented.pgm", std::string("P5\n# a comment\n3 2\n255\n\x01\x02\x03\x04\x05\x06", 29), true,
                   true});
  return seeds;
}

TEST(ImageDecoderFuzz, MutatedImagesAreDecodedOrRefusedWithinBounds)
{
  TestSupport::TemporaryDirectory folder;
  const std::vector<ImageSamples::Sample> seeds = Seeds();
  TestSupport::RecordingErrorHandler reports;
  TestSupport::ByteMutator mutator(0x1A6E);
  TestSupport::AllocationMeter allocations;
  std::vector<int> decodedCount(seeds.size());
  const int inputCount = TestSupport::FuzzInputCount(2000, 12000);
  for (int index = 0; index < inputCount; ++index) {
    const ImageSamples::Sample& seed = seeds[static_cast<std::size_t>(index) % seeds.size()];
    const std::string input = mutator.Mutate(seed.bytes);
    reports.Clear();
    allocations.TakeLargestRequest();
    DecodedImage image;
    const bool decoded = mqImplementation::DecodeImageInMemory(input.data(), input.size(), kLargestSide, image);
    const std::size_t largestAllocation = allocations.TakeLargestRequest();
    if (largestAllocation > kAllocationBound) {
      ADD_FAILURE() << seed.name << ", input " << index << ": allocated " << largestAllocation << " bytes at once";
    }
    if (!decoded) {
      EXPECT_EQ(reports.Messages().size(), 1u) << seed.name << ", input " << index;
      EXPECT_TRUE(image.pixels.empty());
      continue;
    }
    ++decodedCount[static_cast<std::size_t>(index) % seeds.size()];
    EXPECT_TRUE(reports.Messages().empty()) << seed.name << ", input " << index;
    EXPECT_TRUE(image.width > 0 && image.width <= kLargestSide && image.height > 0 && image.height <= kLargestSide);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4);
  }
  // Edits that keep a file decodable take every format through the
  // decoder's pixel paths, not only through its refusals.
  for (std::size_t index = 0; index < seeds.size(); ++index) {
    EXPECT_GT(decodedCount[index], 0) << seeds[index].name;
  }
}

}  // namespace

// The image decoder's road from encoded bytes to pixels: files of every
// format and variant it reads come out as the picture they hold, and files
// whose structure the stb decoder would mishandle (reading or writing out of
// bounds, decoding from memory it never filled, looping for ever) are
// refused before it sees them, with the texture report and the reason in
// the log.

#include "moonquill/graphics/implementation/image_decoder.h"

#include "../test_images.h"
#include "image_samples.h"
#include "moonquill/core/log.h"
#include "support/allocation_meter.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ImageSamples::TinyJpeg;
using mqImplementation::DecodedImage;
using mqImplementation::DecodeImageInMemory;
using TestSupport::ReadFile;

// Every decode here passes this as the largest side, so the BMP heights of 2000 and -2000 below
// exceed it and their report names 1024.
constexpr int kLargestSide = 1024;

// The log is opened in SetUp and closed in TearDown, so each test reads only what its own decodes
// logged.
class ImageDecoderTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  // SaveLog comes before the read, so the text returned holds what the test has logged up to this
  // call.
  static std::string LogText()
  {
    Moonquill::Core::SaveLog();
    return ReadFile("log.txt");
  }

  // Members are built before SetUp runs and destroyed after TearDown, so the log is closed before
  // the folder that holds it goes away.
  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mReports;
};

// Gives false when the decoder refuses the bytes; the fixture's handler then holds the report and
// the log holds the reason.
bool Decode(const std::string& bytes, DecodedImage& image)
{
  return DecodeImageInMemory(bytes.data(), bytes.size(), kLargestSide, image);
}

// The largest difference of any channel from the picture the sample holds.
int LargestDifference(const ImageSamples::Sample& sample, const DecodedImage& image)
{
  // Alpha counts as 255 minus its value, so any translucency is an error: an alpha of 250 adds a
  // difference of 5. Grey samples compare all three channels with the one grey value.
  int largest = 0;
  for (int y = 0; y < ImageSamples::kHeight; ++y) {
    for (int x = 0; x < ImageSamples::kWidth; ++x) {
      const std::uint8_t grey = ImageSamples::GreyAt(x, y);
      const std::array<std::uint8_t, 3> expected =
          sample.grey ? std::array<std::uint8_t, 3>{grey, grey, grey} : ImageSamples::ColourAt(x, y);
      // Pixels are row-major RGBA: (x 3, y 2) starts at byte (2 * kWidth + 3) * 4. The caller
      // asserts the image's width and height first, so this stays inside the buffer.
      const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * ImageSamples::kWidth + x) * 4];
      for (int channel = 0; channel < 3; ++channel) {
        largest = std::max(largest, std::abs(pixel[channel] - expected[channel]));
      }
      largest = std::max(largest, 255 - pixel[3]);
    }
  }
  return largest;
}

TEST_F(ImageDecoderTest, FilesOfEveryKindDecodeToThePictureTheyHold)
{
  for (const ImageSamples::Sample& sample : ImageSamples::PillowSamples()) {
    SCOPED_TRACE(sample.name);
    DecodedImage image;
    ASSERT_TRUE(Decode(sample.bytes, image)) << LogText();
    ASSERT_EQ(image.width, ImageSamples::kWidth);
    ASSERT_EQ(image.height, ImageSamples::kHeight);
    // Lossless formats must match exactly; lossy ones may be off by up to 16 in any channel.
    EXPECT_LE(LargestDifference(sample, image), sample.lossless ? 0 : 16);
  }

  // An empty first image data chunk is valid; the decoder copies nothing
  // from it.
  std::string emptyFirstChunk = TestImages::Png(2, 1, {{200, 100, 50, 255}, {0, 0, 255, 255}});
  // Offset 33 is the 8-byte PNG signature plus the 25-byte IHDR chunk, so the empty IDAT lands
  // before the chunk that holds the pixels.
  emptyFirstChunk.insert(33, TestImages::Chunk("IDAT", ""));
  DecodedImage pair;
  ASSERT_TRUE(Decode(emptyFirstChunk, pair)) << LogText();
  EXPECT_EQ(pair.pixels, (std::vector<std::uint8_t>{200, 100, 50, 255, 0, 0, 255, 255}));

  DecodedImage white;
  ASSERT_TRUE(Decode(ImageSamples::Hdr(8, 2), white)) << LogText();
  EXPECT_EQ(white.pixels, std::vector<std::uint8_t>(8 * 2 * 4, 255));

  // One grey block, and two with a restart marker between them.
  for (const TinyJpeg& jpeg : {TinyJpeg(), ImageSamples::RestartedJpeg()}) {
    DecodedImage blocks;
    ASSERT_TRUE(Decode(jpeg.Bytes(), blocks)) << LogText();
    ASSERT_EQ(blocks.height, 8);
    // Only the height is fixed here; the pixel count is checked against whatever width came out.
    ASSERT_EQ(blocks.pixels.size(), blocks.width * 8u * 4);
    for (std::size_t i = 0; i < blocks.pixels.size(); i += 4) {
      ASSERT_EQ(std::vector<std::uint8_t>(blocks.pixels.begin() + i, blocks.pixels.begin() + i + 4),
                (std::vector<std::uint8_t>{128, 128, 128, 255}))
          << "pixel " << i / 4;
    }
  }
  EXPECT_TRUE(mReports.Messages().empty()) << mReports.AllMessages();
}

// Rows stored bottom up (a positive height) or top down (a negative one)
// come out top row first; the size check takes a negative height as that
// many rows, before anything is decoded.
TEST_F(ImageDecoderTest, BmpRowsComeOutTopFirstAndTheirCountIsCheckedEitherWay)
{
  // BMP pixels here are four bytes in blue, green, red order, so these bytes come out as opaque
  // red and opaque blue.
  const std::string red("\x00\x00\xFF\x00", 4);
  const std::string blue("\xFF\x00\x00\x00", 4);
  const std::vector<std::uint8_t> redThenBlue = {255, 0, 0, 255, 0, 0, 255, 255};
  DecodedImage image;
  ASSERT_TRUE(Decode(ImageSamples::Bmp(1, -2, red + blue), image));
  EXPECT_EQ(image.pixels, redThenBlue);
  // With a positive height the first stored row is the bottom one, so blue then red still decodes
  // as red on top.
  ASSERT_TRUE(Decode(ImageSamples::Bmp(1, 2, blue + red), image));
  EXPECT_EQ(image.pixels, redThenBlue);
  EXPECT_TRUE(mReports.Messages().empty());

  // Both signs give the same report of 1 x 2000, so a negative height is checked as its row count.
  for (const std::int32_t height : {-2000, 2000}) {
    SCOPED_TRACE(height);
    mReports.Clear();
    EXPECT_FALSE(Decode(ImageSamples::Bmp(1, height, red + blue), image));
    EXPECT_EQ(mReports.Messages().size(), 1u);
    EXPECT_TRUE(mReports.Contains("is 1 x 2000 pixels, larger than this context's largest texture side of 1024"))
        << mReports.AllMessages();
  }
}

// logged is a piece of the log line that must follow the decoder's refusal prefix; it is found as
// a substring, so it may stop early.
struct MalformedCase
{
  const char* name;
  std::string bytes;
  const char* logged;
};

std::string JpegWithTables(const std::string& tables)
{
  TinyJpeg jpeg;
  jpeg.tables = tables;
  return jpeg.Bytes();
}

std::string JpegWithScanTables(std::uint8_t scanTables)
{
  TinyJpeg jpeg;
  jpeg.scanTables = scanTables;
  return jpeg.Bytes();
}

std::vector<MalformedCase> MalformedCases()
{
  const TinyJpeg valid;
  // 45 codes of 15 bits and 255 of 16: a complete code, but 300 of them.
  const std::string tooManyCodes =
      valid.tables + ImageSamples::HuffmanTable(0x01, std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                                0, 0, 45, 255},
                                                std::string(300, '\x01'));
  // Replaces the frame segment with one whose single component names quantisation table 1, which
  // the expected log line says no earlier segment defines.
  TinyJpeg undefinedQuantisation;
  undefinedQuantisation.frame =
      ImageSamples::JpegSegment(0xC0, std::string("\x08\x00\x08\x00\x08\x01\x01\x11\x01", 9));
  std::string hugeChunk = TestImages::Png(2, 2, std::vector<TestSupport::Rgba>(4, {1, 2, 3, 255}));
  // 0x7FFFFFF0 is the 2147483632 bytes in the expected message, far beyond the file's size.
  hugeChunk.replace(33, 4, std::string("\x7F\xFF\xFF\xF0", 4));  // the length of the IDAT chunk
  const std::string hdr = ImageSamples::Hdr(8, 2);
  return {
      {"16-bit PGM", std::string("P5\n1 1\n65535\n\xFF\xFF", 15),
       "PNM samples are 16-bit (largest value 65535); only 8-bit samples are read"},
      {"PGM short of pixel data", std::string("P5\n4 4\n255\n\x01\x02\x03", 14),
       "PNM pixel data holds 3 bytes where 4 x 4 pixels need 16"},
      {"PPM width beyond any int", std::string("P6\n99999999999 1\n255\n\x01\x02\x03", 24),
       "PNM header holds a number above 65535"},
      {"JPEG Huffman table of 300 codes", JpegWithTables(tooManyCodes),
       "JPEG Huffman table DC 1 at byte 128 declares 300 codes; a table holds at most 256"},
      {"JPEG Huffman table with fewer symbols than codes",
       JpegWithTables(ImageSamples::HuffmanTable(0x00, {2}, std::string(1, '\0'))),
       "JPEG Huffman table DC 0 at byte 84 lists more symbols than its segment holds"},
      {"JPEG scan with a DC table never defined", JpegWithScanTables(0x10),
       "JPEG scan at byte 128 uses Huffman table DC 1, which no segment before it defines"},
      {"JPEG scan with an AC table never defined", JpegWithScanTables(0x03),
       "JPEG scan at byte 128 uses Huffman table AC 3, which no segment before it defines"},
      {"JPEG scan with a quantisation table never defined", undefinedQuantisation.Bytes(),
       "JPEG scan at byte 128 uses quantisation table 1, which no segment before it defines"},
      {"PNG chunk longer than the data", hugeChunk,
       "PNG chunk 'IDAT' at byte 33 claims 2147483632 bytes; only"},
      {"BMP of the most negative height", ImageSamples::Bmp(1, INT32_MIN, std::string(4, '\0')),
       "BMP height -2147483648 is beyond 65535 rows"},
      {"HDR cut short in its last scanline", hdr.substr(0, hdr.size() - 3), "HDR scanline 1 ends before its 8 pixels"},
  };
}

TEST_F(ImageDecoderTest, RefusesWhatTheDecoderWouldMishandleAndLogsWhy)
{
  TestSupport::AllocationMeter allocations;
  for (const MalformedCase& test : MalformedCases()) {
    SCOPED_TRACE(test.name);
    mReports.Clear();
    allocations.TakeLargestRequest();
    DecodedImage image;
    EXPECT_FALSE(Decode(test.bytes, image));
    // A refusal must come before any buffer sized from the file's claims; the 2147483632-byte IDAT
    // would break this 1 MiB bound otherwise.
    EXPECT_LE(allocations.TakeLargestRequest(), 1u << 20) << "the decoder allocated for data the file does not hold";
    EXPECT_TRUE(image.pixels.empty());
    // Exactly one report per refusal, naming the input by its byte count rather than by a file
    // name.
    EXPECT_EQ(mReports.Messages(),
              std::vector<std::string>{"mqExternalError: Texture \"image data of " + std::to_string(test.bytes.size()) +
                                       " bytes in memory\" could not be loaded from file data provided, corrupt?"});
    // The reason goes to the log, not the report, after a prefix holding the same byte count.
    EXPECT_NE(LogText().find(std::string("mqDataError: Image decoder refuses image data of ") +
                             std::to_string(test.bytes.size()) + " bytes in memory: " + test.logged),
              std::string::npos)
        << LogText();
  }
}

}  // namespace

// The GIF encoder, checked against independent decoders (giflib's tools,
// ImageMagick, Pillow), against the framework's own image loader (stricter
// about the code stream than any of them) and, where decoders hide the
// details, against the file's own blocks and code stream.
//
// [SECTION] Test images
// [SECTION] Encoding and decoding
// [SECTION] Pixels as the decoders see them
// [SECTION] Tables, blocks and codes
// [SECTION] Odd sizes and depths at random
// [SECTION] Errors

#include "moonquill/graphics/implementation/gif_file_writer.h"

#include "gif_decoders.h"
#include "gif_file_reader.h"
#include "support/allocation_meter.h"
#include "support/mutation_fuzzer.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

using mqImplementation::AppendGifFrame;
using mqImplementation::CloseGifFile;
using mqImplementation::GifFileWriter;
using mqImplementation::OpenGifFile;
using TestSupport::ReadFile;
using TestSupport::TemporaryDirectory;
using GifTest::DecodedAnimation;
using GifTest::DecodeWithGiflib;
using GifTest::DecodeWithImageMagick;
using GifTest::DecodeWithOwnLoader;
using GifTest::DecodeWithPillow;
using GifTest::RunDecoder;

using Image = std::vector<std::uint8_t>;  // RGBA, rows top to bottom

// [SECTION] Test images

struct Rgb
{
  std::uint8_t r, g, b;
};

void SetPixel(Image& image, std::uint32_t width, std::uint32_t x, std::uint32_t y, Rgb color)
{
  std::uint8_t* pixel = &image[(static_cast<std::size_t>(y) * width + x) * 4];
  pixel[0] = color.r;
  pixel[1] = color.g;
  pixel[2] = color.b;
  pixel[3] = 255;
}

Image FilledImage(std::uint32_t width, std::uint32_t height, Rgb color)
{
  Image image(static_cast<std::size_t>(width) * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      SetPixel(image, width, x, y, color);
    }
  }
  return image;
}

// Thousands of colours, none of them black (black is also the colour of
// table entries that no pixel reaches).
Image GradientImage(std::uint32_t width, std::uint32_t height)
{
  Image image(static_cast<std::size_t>(width) * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      SetPixel(image, width, x, y,
               {static_cast<std::uint8_t>(8 + x * 240 / width), static_cast<std::uint8_t>(16 + y * 200 / height),
                static_cast<std::uint8_t>(200 - x * 100 / width)});
    }
  }
  return image;
}

Image NoiseImage(std::uint32_t width, std::uint32_t height, unsigned seed)
{
  std::mt19937 generator(seed);
  Image image(static_cast<std::size_t>(width) * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      SetPixel(image, width, x, y,
               {static_cast<std::uint8_t>(generator()), static_cast<std::uint8_t>(generator()),
                static_cast<std::uint8_t>(generator())});
    }
  }
  return image;
}

Image WithRectangle(Image image, std::uint32_t width, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                    std::uint32_t bottom, Rgb color)
{
  for (std::uint32_t y = top; y < bottom; ++y) {
    for (std::uint32_t x = left; x < right; ++x) {
      SetPixel(image, width, x, y, color);
    }
  }
  return image;
}

// [SECTION] Encoding and decoding

struct EncodedAnimation
{
  std::string bytes;
  // What the encoder meant each frame to look like: the table colour of
  // every written pixel and the earlier colour of every transparent one.
  std::vector<Image> intended;
};

// Every decoded frame shows, at every pixel, the colour the encoder meant.
void ExpectFramesAsIntended(const DecodedAnimation& decoded, const std::vector<Image>& intended)
{
  ASSERT_EQ(decoded.frames.size(), intended.size()) << decoded.decoder;
  for (std::size_t f = 0; f < intended.size(); ++f) {
    const std::size_t pixelCount = intended[f].size() / 4;
    ASSERT_EQ(decoded.frames[f].size(), pixelCount * decoded.channels) << decoded.decoder;
    std::size_t wrongPixels = 0;
    for (std::size_t i = 0; i < pixelCount; ++i) {
      const auto* output = reinterpret_cast<const std::uint8_t*>(&decoded.frames[f][i * decoded.channels]);
      wrongPixels += !std::equal(output, output + 3, &intended[f][i * 4]);
    }
    EXPECT_EQ(wrongPixels, 0u) << decoded.decoder << ", frame " << f;
  }
}

// Writes the frames and reads the file back through the framework's own
// loader, which refuses a code stream that the independent decoders forgive.
EncodedAnimation Encode(const char* fileName, std::uint32_t width, std::uint32_t height,
                        const std::vector<Image>& frames, std::uint32_t delay = 6, bool dither = false,
                        std::int32_t bitDepth = 8)
{
  EncodedAnimation result;
  GifFileWriter writer;
  EXPECT_TRUE(OpenGifFile(writer, fileName, width, height, delay, bitDepth, dither));
  for (const Image& frame : frames) {
    EXPECT_TRUE(AppendGifFrame(writer, frame.data(), width, height, delay, bitDepth, dither));
    result.intended.push_back(writer.previousFrame);
  }
  EXPECT_TRUE(CloseGifFile(writer));
  result.bytes = ReadFile(fileName);
  ExpectFramesAsIntended(DecodeWithOwnLoader(fileName, static_cast<std::size_t>(width) * height), result.intended);
  return result;
}

bool TableHolds(const std::vector<std::uint8_t>& table, const std::uint8_t* pixel)
{
  for (std::size_t entry = 1; entry * 3 + 2 < table.size(); ++entry) {
    if (table[entry * 3] == pixel[0] && table[entry * 3 + 1] == pixel[1] && table[entry * 3 + 2] == pixel[2]) {
      return true;
    }
  }
  return false;
}

// Every decoded pixel must be what the encoder intended, fully opaque, and
// exactly the given pixel wherever the frame's table holds its colour or the
// pixel did not change; with few colours, that is every pixel.
void ExpectDecodedAsGiven(const DecodedAnimation& decoded, const std::vector<Image>& given,
                          const EncodedAnimation& encoded, const GifTest::GifFileRecord& record, bool fewColors)
{
  ASSERT_EQ(decoded.frames.size(), given.size()) << decoded.decoder;
  for (std::size_t f = 0; f < given.size(); ++f) {
    std::size_t wrongPixels = 0;
    std::size_t approximatePixels = 0;
    std::string firstWrong;
    const std::size_t pixelCount = given[f].size() / 4;
    for (std::size_t i = 0; i < pixelCount; ++i) {
      const std::uint8_t* input = &given[f][i * 4];
      const std::uint8_t* intended = &encoded.intended[f][i * 4];
      const auto* output = reinterpret_cast<const std::uint8_t*>(&decoded.frames[f][i * decoded.channels]);
      const bool unchanged = f > 0 && std::equal(input, input + 3, &encoded.intended[f - 1][i * 4]);
      const bool held = unchanged || TableHolds(record.frames[f].colorTable, input);
      approximatePixels += !held;
      const std::uint8_t* expected = held ? input : intended;
      const bool opaque = decoded.channels == 3 || output[3] == 255;
      if (!std::equal(expected, expected + 3, output) || !opaque) {
        if (wrongPixels++ == 0) {
          std::ostringstream text;
          text << "pixel " << i << ": expected " << int(expected[0]) << "," << int(expected[1]) << ","
               << int(expected[2]) << " got " << int(output[0]) << "," << int(output[1]) << "," << int(output[2])
               << (opaque ? "" : " (not opaque)");
          firstWrong = text.str();
        }
      }
    }
    EXPECT_EQ(wrongPixels, 0u) << decoded.decoder << ", frame " << f << ", first " << firstWrong;
    if (fewColors) {
      EXPECT_EQ(approximatePixels, 0u) << "frame " << f << " has colours that its table lacks";
    }
  }
}

// [SECTION] Pixels as the decoders see them

struct AnimationCase
{
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  std::function<std::vector<Image>()> frames;
  bool dither;
  bool fewColors;  // every colour fits the table, so every pixel is exact
};

const std::vector<AnimationCase>& AnimationCases()
{
  static const std::vector<AnimationCase> cases = {
      {"gradient", 200, 100, [] { return std::vector<Image>{GradientImage(200, 100)}; }, false, false},
      {"repeated frame", 120, 80,
       [] { return std::vector<Image>{GradientImage(120, 80), GradientImage(120, 80)}; }, false, false},
      {"partial change", 120, 80,
       [] {
         const Image base = GradientImage(120, 80);
         return std::vector<Image>{base, WithRectangle(base, 120, 10, 20, 50, 45, {250, 40, 40}),
                                   WithRectangle(base, 120, 30, 25, 70, 50, {40, 40, 250})};
       },
       false, false},
      {"partial change of few colours", 120, 80,
       [] {
         const Image base = WithRectangle(FilledImage(120, 80, {90, 90, 200}), 120, 0, 40, 120, 80, {20, 140, 20});
         return std::vector<Image>{base, WithRectangle(base, 120, 10, 20, 50, 45, {250, 40, 40}),
                                   WithRectangle(base, 120, 30, 25, 70, 50, {40, 40, 250}), base};
       },
       false, true},
      {"noise", 160, 120, [] { return std::vector<Image>{NoiseImage(160, 120, 1), NoiseImage(160, 120, 2)}; },
       false, false},
      {"single colour", 50, 40, [] { return std::vector<Image>{FilledImage(50, 40, {30, 160, 90})}; }, false, true},
      {"single colour then another", 50, 40,
       [] { return std::vector<Image>{FilledImage(50, 40, {30, 160, 90}), FilledImage(50, 40, {200, 10, 60})}; },
       false, true},
      {"dithered gradient", 120, 80,
       [] { return std::vector<Image>{GradientImage(120, 80), NoiseImage(120, 80, 3)}; }, true, false},
  };
  return cases;
}

TEST(GifFileWriter, IndependentDecodersReadTheFramesAsGiven)
{
  for (const AnimationCase& animation : AnimationCases()) {
    SCOPED_TRACE(animation.name);
    TemporaryDirectory directory;
    const std::vector<Image> frames = animation.frames();
    const EncodedAnimation encoded =
        Encode("animation.gif", animation.width, animation.height, frames, 6, animation.dither);
    const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
    ASSERT_EQ(record.frames.size(), frames.size());
    EXPECT_TRUE(record.endsWithTrailer);

    const std::size_t pixelCount = static_cast<std::size_t>(animation.width) * animation.height;
    const bool fewColors = animation.fewColors;
    ExpectDecodedAsGiven(DecodeWithImageMagick("animation.gif", pixelCount), frames, encoded, record, fewColors);
    ExpectDecodedAsGiven(DecodeWithPillow("animation.gif", pixelCount), frames, encoded, record, fewColors);
    ExpectDecodedAsGiven(DecodeWithOwnLoader("animation.gif", pixelCount), frames, encoded, record, fewColors);
    if (frames.size() == 1) {
      ExpectDecodedAsGiven(DecodeWithGiflib("animation.gif", pixelCount), frames, encoded, record, fewColors);
    }

    const std::string listing = RunDecoder("giftext animation.gif > listing.txt", "listing.txt");
    std::size_t images = 0;
    for (std::size_t at = listing.find("Image #"); at != std::string::npos; at = listing.find("Image #", at + 1)) {
      ++images;
    }
    EXPECT_EQ(images, frames.size()) << listing;
  }
}

TEST(GifFileWriter, FirstFrameHasNoTransparentPixels)
{
  TemporaryDirectory directory;
  // Black is also the transparent entry's colour: it must still get an index
  // of its own in the first frame.
  const Image frame = WithRectangle(GradientImage(64, 48), 64, 0, 0, 20, 10, {0, 0, 0});
  const EncodedAnimation encoded = Encode("first.gif", 64, 48, {frame});
  for (std::size_t i = 0; i < frame.size() / 4; ++i) {
    ASSERT_NE(encoded.intended[0][i * 4 + 3], 0) << "pixel " << i << " of the first frame is transparent";
  }
  const DecodedAnimation decoded = DecodeWithPillow("first.gif", frame.size() / 4);
  ASSERT_EQ(decoded.frames.size(), 1u);
  for (std::size_t i = 0; i < frame.size() / 4; ++i) {
    ASSERT_EQ(static_cast<std::uint8_t>(decoded.frames[0][i * 4 + 3]), 255) << "pixel " << i;
  }
}

// [SECTION] Tables, blocks and codes

TEST(GifFileWriter, RepeatedFrameIsAllTransparentWithAnEmptyTable)
{
  TemporaryDirectory directory;
  // Few colours, so the first frame is written exactly and the second
  // matches it at every pixel.
  const Image frame = WithRectangle(FilledImage(40, 30, {30, 160, 90}), 40, 5, 5, 20, 12, {240, 200, 10});
  const EncodedAnimation encoded = Encode("repeat.gif", 40, 30, {frame, frame});
  for (std::size_t i = 0; i < frame.size() / 4; ++i) {
    ASSERT_EQ(encoded.intended[1][i * 4 + 3], 0) << "pixel " << i;
  }
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
  ASSERT_EQ(record.frames.size(), 2u);
  EXPECT_EQ(record.frames[1].colorTable, std::vector<std::uint8_t>(256 * 3, 0));
}

TEST(GifFileWriter, SingleColourFillsEveryTableEntry)
{
  TemporaryDirectory directory;
  const EncodedAnimation encoded = Encode("flat.gif", 16, 16, {FilledImage(16, 16, {30, 160, 90})});
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
  ASSERT_EQ(record.frames.size(), 1u);
  const std::vector<std::uint8_t>& table = record.frames[0].colorTable;
  ASSERT_EQ(table.size(), 256u * 3);
  EXPECT_EQ(std::vector<std::uint8_t>(table.begin(), table.begin() + 3), std::vector<std::uint8_t>(3, 0));
  for (std::size_t entry = 1; entry < 256; ++entry) {
    EXPECT_EQ(std::vector<std::uint8_t>(table.begin() + entry * 3, table.begin() + entry * 3 + 3),
              (std::vector<std::uint8_t>{30, 160, 90}))
        << "entry " << entry;
  }
}

// A one-pixel frame reaches a single table entry: all others are zero, so
// the bytes never depend on leftover memory.
TEST(GifFileWriter, WritesAOnePixelFileByteForByte)
{
  TemporaryDirectory directory;
  const EncodedAnimation encoded = Encode("pixel.gif", 1, 1, {FilledImage(1, 1, {200, 100, 50})}, 0);

  std::string expected = std::string("GIF89a") + std::string("\x01\x00\x01\x00\xF0\x00\x00", 7) +
                         std::string(6, '\0');
  expected += std::string("\x21\xF9\x04\x05\x00\x00\x00\x00", 8);
  expected += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x87", 10);
  expected += std::string(255 * 3, '\0') + "\xC8\x64\x32";
  // Codes of 9 bits: clear 256, index 255, clear 256, end 257.
  expected += std::string("\x08\x05\x00\xFF\x01\x0C\x08\x00\x3B", 9);
  EXPECT_EQ(encoded.bytes, expected);
}

TEST(GifFileWriter, LoopingBlockOnlyWithADelay)
{
  const std::string loopBlock("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00", 19);
  const std::size_t afterGlobalTable = 6 + 7 + 6;
  for (std::uint32_t delay : {0u, 6u, 7u}) {
    SCOPED_TRACE(delay);
    TemporaryDirectory directory;
    const EncodedAnimation encoded = Encode("loop.gif", 8, 8, {GradientImage(8, 8)}, delay);
    EXPECT_EQ(encoded.bytes.compare(afterGlobalTable, loopBlock.size(), loopBlock) == 0, delay != 0);
    const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
    EXPECT_EQ(record.hasLoopBlock, delay != 0);
    ASSERT_EQ(record.frames.size(), 1u);
    EXPECT_EQ(record.frames[0].delay, delay);
  }
}

TEST(GifFileWriter, FramesKeepTheirOwnDelays)
{
  TemporaryDirectory directory;
  const std::uint32_t delays[] = {7, 7, 6, 70000};
  GifFileWriter writer;
  ASSERT_TRUE(OpenGifFile(writer, "delays.gif", 8, 8, 6, 8, false));
  for (std::uint32_t delay : delays) {
    ASSERT_TRUE(AppendGifFrame(writer, NoiseImage(8, 8, delay).data(), 8, 8, delay, 8, false));
  }
  ASSERT_TRUE(CloseGifFile(writer));
  EXPECT_EQ(DecodeWithOwnLoader("delays.gif", 8 * 8).frames.size(), 4u);
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(ReadFile("delays.gif"));
  ASSERT_EQ(record.frames.size(), 4u);
  EXPECT_EQ(record.frames[0].delay, 7);
  EXPECT_EQ(record.frames[1].delay, 7);
  EXPECT_EQ(record.frames[2].delay, 6);
  EXPECT_EQ(record.frames[3].delay, 65535) << "a delay beyond 16 bits must saturate, not wrap";
}

TEST(GifFileWriter, FullSubBlocksOfTwoHundredFiftyFiveBytes)
{
  TemporaryDirectory directory;
  const EncodedAnimation encoded = Encode("blocks.gif", 160, 120, {NoiseImage(160, 120, 4)});
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
  ASSERT_EQ(record.frames.size(), 1u);
  const std::vector<std::size_t>& lengths = record.frames[0].subBlockLengths;
  ASSERT_GT(lengths.size(), 2u);
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
    ASSERT_EQ(lengths[i], 255u) << "sub-block " << i;
  }
  EXPECT_GE(lengths.back(), 1u);
  EXPECT_LE(lengths.back(), 255u);
}

TEST(GifFileWriter, ClearCodeFollowsCode4095AndCodingRestarts)
{
  TemporaryDirectory directory;
  const EncodedAnimation encoded = Encode("codes.gif", 160, 120, {NoiseImage(160, 120, 5)});
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
  ASSERT_EQ(record.frames.size(), 1u);
  ASSERT_EQ(record.frames[0].minimumCodeSize, 8);
  const std::vector<GifTest::GifCode> codes = GifTest::ReadLzwCodes(record.frames[0]);
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes.front().code, 256u);
  EXPECT_EQ(codes.back().code, 257u);
  EXPECT_EQ(codes.back().width, 9u) << "the end code follows a clear code";
  EXPECT_EQ(codes[codes.size() - 2].code, 256u);

  // Between clears, each code adds one string from 258 on; a full table
  // (code 4095, the 3,838th string) is followed at once by a 12-bit clear.
  std::size_t fullTables = 0;
  std::size_t sinceClear = 0;
  for (std::size_t i = 1; i + 2 < codes.size(); ++i) {
    if (codes[i].code != 256) {
      ++sinceClear;
      continue;
    }
    EXPECT_EQ(sinceClear, 3838u) << "clear code at position " << i;
    EXPECT_EQ(codes[i].width, 12u);
    EXPECT_EQ(codes[i + 1].width, 9u);
    ++fullTables;
    sinceClear = 0;
  }
  EXPECT_GE(fullTables, 2u) << "the noise should fill the table more than once";
}

// The codes of the LZW rules, from a plain table of every string by its
// prefix code and last index: what the encoder's faster table must give.
std::vector<std::uint32_t> LzwCodesOf(const Image& mapped, std::int32_t bitDepth)
{
  const std::uint32_t clearCode = 1u << bitDepth;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> strings;
  std::uint32_t lastCode = clearCode + 1;
  std::vector<std::uint32_t> codes = {clearCode};
  std::uint32_t current = mapped[3];
  for (std::size_t i = 1; i < mapped.size() / 4; ++i) {
    const std::uint32_t value = mapped[i * 4 + 3];
    const auto found = strings.find({current, value});
    if (found != strings.end()) {
      current = found->second;
      continue;
    }
    codes.push_back(current);
    strings[{current, value}] = ++lastCode;
    if (lastCode == 4095) {
      codes.push_back(clearCode);
      strings.clear();
      lastCode = clearCode + 1;
    }
    current = value;
  }
  codes.insert(codes.end(), {current, clearCode, clearCode + 1});
  return codes;
}

// Runs of one index (unchanged pixels, flat areas), repeated patterns and
// noise that fills the table: every frame's codes are those of the rules.
TEST(GifFileWriter, CodesFollowTheStringTable)
{
  TemporaryDirectory directory;
  Image stripes = GradientImage(96, 64);
  for (std::uint32_t x = 0; x < 96; x += 3) {
    stripes = WithRectangle(stripes, 96, x, 0, x + 1, 64, {200, 40, static_cast<std::uint8_t>(x)});
  }
  const Image noise = NoiseImage(96, 64, 8);
  const Image flat = FilledImage(96, 64, {30, 160, 90});
  const Image patched = WithRectangle(stripes, 96, 20, 10, 70, 40, {10, 10, 250});
  const EncodedAnimation encoded = Encode("strings.gif", 96, 64, {flat, flat, stripes, patched, noise});
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
  ASSERT_EQ(record.frames.size(), encoded.intended.size());
  for (std::size_t frame = 0; frame < record.frames.size(); ++frame) {
    SCOPED_TRACE(frame);
    std::vector<std::uint32_t> codes;
    for (const GifTest::GifCode& code : GifTest::ReadLzwCodes(record.frames[frame])) {
      codes.push_back(code.code);
    }
    EXPECT_EQ(codes, LzwCodesOf(encoded.intended[frame], 8));
  }
}

// A row of 2^depth - 1 colours, all different, takes one code per pixel, and
// reading the last of them fills the decoder's table up to 2^(depth + 1)
// strings: it reads the closing clear code one bit wider than the codes
// before it, and the end code after the clear at the initial width.
TEST(GifFileWriter, ClosingCodesHaveTheWidthsTheDecoderReadsThemAt)
{
  TemporaryDirectory directory;
  for (std::int32_t depth = 2; depth <= 8; ++depth) {
    SCOPED_TRACE(depth);
    const std::uint32_t width = (1u << depth) - 1;
    Image row(width * 4);
    for (std::uint32_t x = 0; x < width; ++x) {
      SetPixel(row, width, x, 0, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x), 90});
    }
    const EncodedAnimation encoded = Encode("row.gif", width, 1, {row}, 0, false, depth);
    for (std::uint32_t x = 0; x < width; ++x) {
      ASSERT_TRUE(std::equal(&row[x * 4], &row[x * 4 + 3], &encoded.intended[0][x * 4])) << "pixel " << x;
    }
    const GifTest::GifFileRecord record = GifTest::ParseGifFile(encoded.bytes);
    ASSERT_EQ(record.frames.size(), 1u);
    const std::vector<GifTest::GifCode> codes = GifTest::ReadLzwCodes(record.frames[0]);
    const std::uint32_t clearCode = 1u << depth;
    ASSERT_EQ(codes.size(), width + 3u);
    EXPECT_EQ(codes[codes.size() - 2].code, clearCode);
    EXPECT_EQ(codes[codes.size() - 2].width, static_cast<std::uint32_t>(depth) + 2);
    EXPECT_EQ(codes.back().code, clearCode + 1);
    EXPECT_EQ(codes.back().width, static_cast<std::uint32_t>(depth) + 1);
  }
}

TEST(GifFileWriter, SameFramesGiveSameBytes)
{
  const std::vector<Image> frames = {GradientImage(90, 60),
                                     WithRectangle(GradientImage(90, 60), 90, 5, 5, 9, 8, {10, 200, 30})};
  TemporaryDirectory directory;
  // The second file's tables are built in memory the first one dirtied.
  const EncodedAnimation first = Encode("first.gif", 90, 60, frames);
  const EncodedAnimation second = Encode("second.gif", 90, 60, frames);
  EXPECT_EQ(first.bytes, second.bytes);
}

// [SECTION] Odd sizes and depths at random

// A random frame after the previous one: noise, a few colours, the previous
// frame again, or the previous frame with a rectangle changed.
Image RandomFrame(TestSupport::ByteMutator& random, std::uint32_t width, std::uint32_t height, const Image* previous)
{
  Image image(static_cast<std::size_t>(width) * height * 4);
  const std::uint32_t kind = random.Below(previous != nullptr ? 4 : 2);
  if (kind >= 2) {
    image = *previous;
  }
  std::vector<Rgb> colors(1 + random.Below(kind == 1 ? 6 : 256));
  for (Rgb& color : colors) {
    color = {static_cast<std::uint8_t>(random.Below(256)), static_cast<std::uint8_t>(random.Below(256)),
             static_cast<std::uint8_t>(random.Below(256))};
  }
  const std::uint32_t left = kind == 3 ? random.Below(width) : 0;
  const std::uint32_t top = kind == 3 ? random.Below(height) : 0;
  const std::uint32_t right = kind == 3 ? left + 1 + random.Below(width - left) : width;
  const std::uint32_t bottom = kind == 3 ? top + 1 + random.Below(height - top) : height;
  for (std::uint32_t y = top; kind != 2 && y < bottom; ++y) {
    for (std::uint32_t x = left; x < right; ++x) {
      SetPixel(image, width, x, y, colors[random.Below(static_cast<std::uint32_t>(colors.size()))]);
    }
  }
  return image;
}

std::uint32_t RandomSide(TestSupport::ByteMutator& random)
{
  const std::uint32_t kind = random.Below(4);
  return kind == 0 ? 1 : kind == 1 ? 1 + 2 * random.Below(50) : 1 + random.Below(64);
}

// Sides of 1 and odd widths, every bit depth, dithered or not, one to three
// frames of random content: each file decodes, frame for frame, to the
// colours the encoder meant, through the framework's own loader and through
// an independent decoder, and no frame allocates more than its pixels need.
TEST(GifFileWriter, RandomFramesOfOddSizesAndEveryDepthDecodeAsIntended)
{
  TemporaryDirectory directory;
  TestSupport::ByteMutator random(0x61F);
  TestSupport::AllocationMeter allocations;
  const int fileCount = TestSupport::FuzzInputCount(40, 280);
  std::vector<GifTest::GifFileToDecode> files;
  std::vector<std::vector<Image>> intended;
  for (int index = 0; index < fileCount; ++index) {
    const std::uint32_t width = RandomSide(random);
    const std::uint32_t height = RandomSide(random);
    const std::int32_t depth = 2 + index % 7;
    const bool dither = random.Below(3) == 0;
    const std::string file = "random_" + std::to_string(index) + ".gif";
    SCOPED_TRACE(file + ": " + std::to_string(width) + " x " + std::to_string(height) + ", depth " +
                 std::to_string(depth) + (dither ? ", dithered" : ""));

    GifFileWriter writer;
    ASSERT_TRUE(OpenGifFile(writer, file.c_str(), width, height, 5, depth, dither));
    std::vector<Image> frames;
    intended.emplace_back();
    const std::uint32_t frameCount = 1 + random.Below(3);
    for (std::uint32_t f = 0; f < frameCount; ++f) {
      frames.push_back(RandomFrame(random, width, height, frames.empty() ? nullptr : &frames.back()));
      allocations.TakeLargestRequest();
      ASSERT_TRUE(AppendGifFrame(writer, frames.back().data(), width, height, 5, depth, dither));
      const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
      EXPECT_LE(allocations.TakeLargestRequest(), pixelCount * 32 + 65536);
      intended.back().push_back(writer.previousFrame);
    }
    ASSERT_TRUE(CloseGifFile(writer));
    ExpectFramesAsIntended(DecodeWithOwnLoader(file.c_str(), static_cast<std::size_t>(width) * height),
                           intended.back());
    files.push_back({file, static_cast<std::size_t>(width) * height});
  }

  const std::vector<DecodedAnimation> decoded = GifTest::DecodeAllWithPillow(files);
  ASSERT_EQ(decoded.size(), files.size());
  for (std::size_t index = 0; index < files.size(); ++index) {
    SCOPED_TRACE(files[index].file);
    ExpectFramesAsIntended(decoded[index], intended[index]);
  }
}

// [SECTION] Errors

class GifFileWriterErrors : public ::testing::Test
{
protected:
  std::vector<std::string> Reports() const { return mReports.Messages(); }

  TemporaryDirectory mDirectory;
  TestSupport::RecordingErrorHandler mReports;
};

TEST_F(GifFileWriterErrors, RefusesSizesAGifCannotHold)
{
  const std::uint32_t sizes[][2] = {{0, 10}, {10, 0}, {65536, 1}, {1, 70000}};
  for (const auto& size : sizes) {
    GifFileWriter writer;
    EXPECT_FALSE(OpenGifFile(writer, "wrong.gif", size[0], size[1], 6, 8, false));
    EXPECT_EQ(writer.file, nullptr);
    EXPECT_TRUE(ReadFile("wrong.gif").empty());
  }
  ASSERT_EQ(Reports().size(), 4u);
  EXPECT_NE(Reports()[0].find("wrong.gif"), std::string::npos) << Reports()[0];
}

TEST_F(GifFileWriterErrors, FileThatCannotBeCreatedLeavesWriterClosed)
{
  GifFileWriter writer;
  EXPECT_FALSE(OpenGifFile(writer, "missing_folder/capture.gif", 8, 8, 6, 8, false));
  EXPECT_EQ(writer.file, nullptr);
  const Image frame = GradientImage(8, 8);
  EXPECT_FALSE(AppendGifFrame(writer, frame.data(), 8, 8, 6, 8, false));
  EXPECT_FALSE(CloseGifFile(writer));
}

TEST_F(GifFileWriterErrors, RefusesFramesThatDoNotFitTheFile)
{
  GifFileWriter writer;
  ASSERT_TRUE(OpenGifFile(writer, "fit.gif", 8, 8, 6, 8, false));
  const Image small = GradientImage(4, 4);
  const Image good = GradientImage(8, 8);
  EXPECT_FALSE(AppendGifFrame(writer, small.data(), 4, 4, 6, 8, false));
  EXPECT_FALSE(AppendGifFrame(writer, good.data(), 8, 8, 6, 1, false));
  EXPECT_FALSE(AppendGifFrame(writer, good.data(), 8, 8, 6, 9, false));
  EXPECT_TRUE(AppendGifFrame(writer, good.data(), 8, 8, 6, 8, false));
  EXPECT_TRUE(CloseGifFile(writer));

  ASSERT_EQ(Reports().size(), 3u);
  for (const std::string& report : Reports()) {
    EXPECT_NE(report.find("fit.gif"), std::string::npos) << report;
  }
  EXPECT_EQ(DecodeWithOwnLoader("fit.gif", 8 * 8).frames.size(), 1u);
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(ReadFile("fit.gif"));
  EXPECT_EQ(record.frames.size(), 1u);
  EXPECT_TRUE(record.endsWithTrailer);
}

TEST_F(GifFileWriterErrors, FailedWritesAreNotReportedAsSuccess)
{
  if (access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full here";
  }
  GifFileWriter writer;
  ASSERT_TRUE(OpenGifFile(writer, "/dev/full", 64, 64, 6, 8, false));
  // Enough frames to overflow the stream's buffer, so a write fails before
  // the close.
  bool appended = true;
  for (unsigned frame = 0; frame < 4 && appended; ++frame) {
    appended = AppendGifFrame(writer, NoiseImage(64, 64, frame).data(), 64, 64, 6, 8, false);
  }
  EXPECT_FALSE(appended);
  EXPECT_FALSE(CloseGifFile(writer));
  EXPECT_EQ(writer.file, nullptr);
}

}  // namespace

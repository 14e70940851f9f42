#ifndef TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_DECODERS_H
#define TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_DECODERS_H

// Independent GIF decoders run as programs: ImageMagick, Pillow and giflib's
// converter. Each writes its output into the working folder, so callers run
// inside a TestSupport::TemporaryDirectory.

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace GifTest {

using TestSupport::ReadFile;

// Runs a decoder and returns what it wrote to outputFile; the test fails
// when the decoder fails.
inline std::string RunDecoder(const std::string& command, const std::string& outputFile)
{
  const int status = std::system((command + " 2>decoder_errors.txt").c_str());
  EXPECT_EQ(status, 0) << command << ": " << ReadFile("decoder_errors.txt");
  return ReadFile(outputFile);
}

struct DecodedAnimation
{
  std::string decoder;
  std::vector<std::string> frames;  // packed pixels, `channels` bytes each
  int channels;
};

inline std::vector<std::string> SplitFrames(const std::string& bytes, std::size_t frameSize)
{
  std::vector<std::string> frames;
  for (std::size_t offset = 0; frameSize > 0 && offset + frameSize <= bytes.size(); offset += frameSize) {
    frames.push_back(bytes.substr(offset, frameSize));
  }
  EXPECT_EQ(bytes.size() % frameSize, 0u) << "decoded size is not a whole number of frames";
  return frames;
}

inline DecodedAnimation DecodeWithImageMagick(const char* file, std::size_t pixelCount)
{
  const std::string bytes =
      RunDecoder(std::string("/usr/bin/convert ") + file + " -coalesce rgb:magick.rgb", "magick.rgb");
  return {"ImageMagick", SplitFrames(bytes, pixelCount * 3), 3};
}

inline DecodedAnimation DecodeWithPillow(const char* file, std::size_t pixelCount)
{
  const std::string script =
      "import sys\n"
      "from PIL import Image, ImageSequence\n"
      "with open(sys.argv[2], 'wb') as out:\n"
      "    for frame in ImageSequence.Iterator(Image.open(sys.argv[1])):\n"
      "        out.write(frame.convert('RGBA').tobytes())\n";
  TestSupport::WriteFile("decode.py", script);
  const std::string bytes = RunDecoder(std::string("/usr/bin/python3 decode.py ") + file + " pillow.rgba",
                                       "pillow.rgba");
  return {"Pillow", SplitFrames(bytes, pixelCount * 4), 4};
}

// giflib's converter draws every image onto one screen with the last image's
// colour table, so it is meaningful for single-frame files only.
inline DecodedAnimation DecodeWithGiflib(const char* file, std::size_t pixelCount)
{
  const std::string bytes = RunDecoder(std::string("gif2rgb -1 -o giflib.rgb ") + file, "giflib.rgb");
  return {"giflib", SplitFrames(bytes, pixelCount * 3), 3};
}

}  // namespace GifTest

#endif

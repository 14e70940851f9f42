#ifndef TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_DECODERS_H
#define TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_DECODERS_H

// Independent GIF decoders run as programs: ImageMagick, Pillow and giflib's
// converter. Each writes its output into the working folder, so callers run
// inside a TestSupport::TemporaryDirectory. And the framework's own image
// loader, which is stricter than any of them about the code stream.

#include "moonquill/graphics/implementation/image_decoder.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace GifTest {

using TestSupport::ReadFile;

// Runs a decoder; the test fails when the decoder fails.
inline void RunDecoder(const std::string& command)
{
  const int status = std::system((command + " 2>decoder_errors.txt").c_str());
  EXPECT_EQ(status, 0) << command << ": " << ReadFile("decoder_errors.txt");
}

// Runs a decoder and returns what it wrote to outputFile.
inline std::string RunDecoder(const std::string& command, const std::string& outputFile)
{
  RunDecoder(command);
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

struct GifFileToDecode
{
  std::string file;
  std::size_t pixelCount;
};

// One Pillow process for all the files, since starting it takes longer than
// decoding a small file.
inline std::vector<DecodedAnimation> DecodeAllWithPillow(const std::vector<GifFileToDecode>& files)
{
  const std::string script =
      "import sys\n"
      "from PIL import Image, ImageSequence\n"
      "for name in sys.argv[1:]:\n"
      "    with open(name + '.pillow.rgba', 'wb') as out:\n"
      "        for frame in ImageSequence.Iterator(Image.open(name)):\n"
      "            out.write(frame.convert('RGBA').tobytes())\n";
  TestSupport::WriteFile("decode.py", script);
  std::string command = "/usr/bin/python3 decode.py";
  for (const GifFileToDecode& entry : files) {
    command += " " + entry.file;
  }
  RunDecoder(command);
  std::vector<DecodedAnimation> decoded;
  for (const GifFileToDecode& entry : files) {
    decoded.push_back({"Pillow", SplitFrames(ReadFile(entry.file + ".pillow.rgba"), entry.pixelCount * 4), 4});
  }
  return decoded;
}

inline DecodedAnimation DecodeWithPillow(const char* file, std::size_t pixelCount)
{
  return DecodeAllWithPillow({{file, pixelCount}}).front();
}

// giflib's converter draws every image onto one screen with the last image's
// colour table, so it is meaningful for single-frame files only.
inline DecodedAnimation DecodeWithGiflib(const char* file, std::size_t pixelCount)
{
  const std::string bytes = RunDecoder(std::string("gif2rgb -1 -o giflib.rgb ") + file, "giflib.rgb");
  return {"giflib", SplitFrames(bytes, pixelCount * 3), 3};
}

// The framework's image loader reads the first frame; the animation reader
// of the same decoder reads every frame. Both are compared, and given as
// red, green and blue after a check that every pixel is opaque.
inline DecodedAnimation DecodeWithOwnLoader(const char* file, std::size_t pixelCount)
{
  DecodedAnimation decoded{"own loader", {}, 3};
  mqImplementation::DecodedImage firstFrame;
  if (!mqImplementation::DecodeImageFile(file, 65535, firstFrame)) {
    ADD_FAILURE() << "the framework's image loader refuses " << file;
    return decoded;
  }
  const std::string bytes = ReadFile(file);
  int* delays = nullptr;
  int width = 0;
  int height = 0;
  int frameCount = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_gif_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                &delays, &width, &height, &frameCount, &channels, 4),
      &stbi_image_free);
  stbi_image_free(delays);
  if (pixels == nullptr || static_cast<std::size_t>(width) * height != pixelCount) {
    ADD_FAILURE() << "the animation reader refuses " << file << ": " << stbi_failure_reason();
    return decoded;
  }
  const std::size_t frameSize = pixelCount * 4;
  const std::uint8_t* animation = pixels.get();
  EXPECT_TRUE(std::equal(firstFrame.pixels.begin(), firstFrame.pixels.end(), animation)) << file;
  for (int frame = 0; frame < frameCount; ++frame) {
    std::string rgb;
    std::size_t notOpaque = 0;
    for (std::size_t i = 0; i < pixelCount; ++i) {
      const std::uint8_t* pixel = animation + frame * frameSize + i * 4;
      notOpaque += pixel[3] != 255;
      rgb.append(reinterpret_cast<const char*>(pixel), 3);
    }
    EXPECT_EQ(notOpaque, 0u) << file << ", frame " << frame;
    decoded.frames.push_back(rgb);
  }
  return decoded;
}

}  // namespace GifTest

#endif

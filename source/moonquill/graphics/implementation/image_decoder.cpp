#include "moonquill/graphics/implementation/image_decoder.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/implementation/image_file_check.h"

#include <stb_image.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

using mqImplementation::DecodedImage;

constexpr int kLargestSide = 65535;

struct StbImageFree
{
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbImageFree>;

// The reports of one kind of source: a file names itself, data in memory
// has no name.
struct DecodeMessages
{
  std::string source;  // for the log line with the reason
  std::string notDecoded;
  std::string badWidth;
  std::string badHeight;
};

void Report(const std::string& message)
{
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "%s", message.c_str());
}

// Logs why source gave no image, then makes the report.
bool Refuse(const DecodeMessages& messages, const char* prefix, const std::string& reason)
{
  Moonquill::Core::Log("%s%s: %s\n", prefix, messages.source.c_str(), reason.c_str());
  Report(messages.notDecoded);
  return false;
}

bool RefuseWithDecoderReason(const DecodeMessages& messages)
{
  const char* reason = stbi_failure_reason();
  return Refuse(messages, "mqExternalError: Image decoder on ", reason != nullptr ? reason : "no reason given");
}

// Checks what the decoder gave and takes its pixels over into image,
// premultiplied; reports and gives false when there is no usable image.
bool Adopt(const StbPixels& pixels, int width, int height, const DecodeMessages& messages, DecodedImage& image)
{
  if (pixels == nullptr) {
    return RefuseWithDecoderReason(messages);
  }
  if (width <= 0 || width > kLargestSide) {
    Report(messages.badWidth);
    return false;
  }
  if (height <= 0 || height > kLargestSide) {
    Report(messages.badHeight);
    return false;
  }
  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  image.pixels.assign(pixels.get(), pixels.get() + pixelCount * 4);
  image.width = static_cast<Moonquill::Graphics::PixelSpace>(width);
  image.height = static_cast<Moonquill::Graphics::PixelSpace>(height);
  mqImplementation::PremultiplyAlpha(image.pixels.data(), pixelCount);
  return true;
}

// The size query tells the height of a BMP stored top down as a negative
// number; the image has as many rows.
int RowCount(int height)
{
  return height == INT_MIN ? INT_MAX : std::abs(height);
}

// The one road from encoded bytes to pixels. The decoder sees only bytes
// that passed the structural check, and decodes only an image whose size it
// could tell beforehand and that fits the largest texture side, so a few
// header bytes never make it allocate for pixels that cannot be shown.
bool Decode(const stbi_uc* data, int size, int largestSide, const std::string& name, const DecodeMessages& messages,
            DecodedImage& image)
{
  const std::string fault = mqImplementation::FindImageFileFault(data, static_cast<std::size_t>(size));
  if (!fault.empty()) {
    return Refuse(messages, "mqDataError: Image decoder refuses ", fault);
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0) {
    return RefuseWithDecoderReason(messages);
  }
  if (!mqImplementation::FitsLargestSide(name, width, RowCount(height), largestSide)) {
    return false;
  }
  const StbPixels pixels(stbi_load_from_memory(data, size, &width, &height, &channels, 4));
  return Adopt(pixels, width, height, messages, image);
}

}  // namespace

namespace mqImplementation {

bool DecodeImageFile(const std::string& filename, int largestSide, DecodedImage& image)
{
  image = DecodedImage();
  const std::string quoted = "\"" + filename + "\"";
  const DecodeMessages messages{
      quoted,
      "mqExternalError: Texture " + quoted + " could not be loaded from file.",
      "mqError: Expected imageWidth of texture " + quoted +
          " to be in range: (0 < imageWidth <= 65536), in-precise cast to PixelSpace.",
      "mqError: Expected imageHeight of texture " + quoted +
          " to be in range: (0 < imageHeight <= 65536), in-precise cast to PixelSpace."};
  std::string content;
  std::string failure;
  if (ReadRegularFile(filename, &content, &failure) != FileReadResult::kRead) {
    return Refuse(messages, "mqExternalError: Could not read image ", failure);
  }
  if (content.size() > static_cast<std::size_t>(INT_MAX)) {
    return Refuse(messages, "mqExternalError: Image decoder refuses ", "the file is larger than 2 GiB");
  }
  return Decode(reinterpret_cast<const stbi_uc*>(content.data()), static_cast<int>(content.size()), largestSide,
                filename, messages, image);
}

bool DecodeImageInMemory(const void* fileDataInMemory, const std::size_t& fileSizeInBytes, int largestSide,
                         DecodedImage& image)
{
  image = DecodedImage();
  if (fileDataInMemory == nullptr) {
    Report("mqExternalError: The fileDataInMemory parameter is expected to be a valid pointer.");
    return false;
  }
  if (fileSizeInBytes > static_cast<std::size_t>(INT_MAX)) {
    Report("mqError: TextureData fileSizeInBytes too large for following cast into int, corrupt size?");
    return false;
  }
  const std::string source = "image data of " + std::to_string(fileSizeInBytes) + " bytes in memory";
  const DecodeMessages messages{
      source,
      "mqExternalError: Texture \"" + source + "\" could not be loaded from file data provided, corrupt?",
      "mqError: Expected imageWidth to be in range: (0 < imageWidth <= 65536), in-precise cast to PixelSpace.",
      "mqError: Expected imageHeight to be in range: (0 < imageHeight <= 65536), in-precise cast to PixelSpace."};
  return Decode(static_cast<const stbi_uc*>(fileDataInMemory), static_cast<int>(fileSizeInBytes), largestSide, source,
                messages, image);
}

bool FitsLargestSide(const std::string& name, int width, int height, int largestSide)
{
  if (width <= largestSide && height <= largestSide) {
    return true;
  }
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
      "mqExternalError: Texture \"%s\" is %d x %d pixels, larger than this context's largest texture side of %d.",
      name.c_str(), width, height, largestSide);
  return false;
}

void PremultiplyAlpha(std::uint8_t* rgbaPixels, std::size_t pixelCount)
{
  for (std::size_t index = 0; index < pixelCount; ++index) {
    std::uint8_t* pixel = rgbaPixels + index * 4;
    const float alpha = static_cast<float>(pixel[3]) / 255.0f;
    for (int channel = 0; channel < 3; ++channel) {
      pixel[channel] = static_cast<std::uint8_t>(static_cast<float>(pixel[channel]) * alpha);
    }
  }
}

}  // namespace mqImplementation

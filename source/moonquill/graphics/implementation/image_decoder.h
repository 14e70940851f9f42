#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_IMAGE_DECODER_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_IMAGE_DECODER_H

// Image files and encoded images in memory (PNG and the other formats of
// the stb image loader) decoded into the texture manager's pixel format:
// RGBA bytes, first row first, colour premultiplied by alpha.

#include "moonquill/graphics/pixel_space.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mqImplementation {

struct DecodedImage
{
  std::vector<std::uint8_t> pixels;  // width x height x 4 bytes
  Moonquill::Graphics::PixelSpace width = 0;
  Moonquill::Graphics::PixelSpace height = 0;
};

// Decodes the file at filename into image. A file that is missing, not an
// image or broken is reported by name (the reason goes to the log) and
// gives false with image left empty. So is a file whose structure the
// decoder would mishandle (see FindImageFileFault), before the decoder sees
// it, and an image with a side above largestSide, before anything is
// allocated for its pixels.
bool DecodeImageFile(const std::string& filename, int largestSide, DecodedImage& image);

// Decodes an encoded image held in memory; failures as above.
bool DecodeImageInMemory(const void* fileDataInMemory, const std::size_t& fileSizeInBytes, int largestSide,
                         DecodedImage& image);

// True when neither side of a width x height texture named name is above
// largestSide; reports otherwise.
bool FitsLargestSide(const std::string& name, int width, int height, int largestSide);

// Each pixel's red, green and blue become byte x (alpha / 255), truncated;
// alpha stays.
void PremultiplyAlpha(std::uint8_t* rgbaPixels, std::size_t pixelCount);

}  // namespace mqImplementation

#endif

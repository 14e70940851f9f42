// The one translation unit that compiles stb's PNG writer.

#include "datagen/png_file.h"

#include "datagen/output_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace Datagen {

namespace {

// stb passes the encoded file in consecutive chunks; context is the std::string handed to
// stbi_write_png_to_func.
void AppendBytes(void* context, void* data, int size)
{
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

std::string EncodePng(const Image& image)
{
  std::string bytes;
  // Four components and a stride of width * 4 match Image's packed RGBA rows; a result of 0 means
  // encoding failed.
  if (0 == stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, 4, image.rgba.data(),
                                  image.width * 4)) {
    throw DatagenError("could not encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                       " PNG image");
  }
  return bytes;
}

}  // namespace Datagen

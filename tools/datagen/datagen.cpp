// Writes the data the project makes itself. Deterministic: running it again
// rewrites the same bytes.
// Usage: datagen <repository root>

#include "default_logo.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen <repository root>\n");
    return 2;
  }
  const std::string root = argv[1];

  const std::string logoPath = root + "/assets/default_logo.png";
  const std::vector<unsigned char> logo = Datagen::DrawDefaultLogo();
  if (0 == stbi_write_png(logoPath.c_str(), 256, 256, 4, logo.data(), 256 * 4)) {
    std::fprintf(stderr, "datagen: could not write %s\n", logoPath.c_str());
    return 1;
  }
  std::printf("datagen: wrote %s\n", logoPath.c_str());
  return 0;
}

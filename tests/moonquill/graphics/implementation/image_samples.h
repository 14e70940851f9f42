#ifndef TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_IMAGE_SAMPLES_H
#define TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_IMAGE_SAMPLES_H

// Image files for the decoder's tests: one small picture saved by Pillow in
// every format and variant the decoder reads (baseline and progressive
// JPEG, paletted and 16-bit PNG, BMP, TGA with and without run lengths,
// PNM, GIF), a BMP of any claimed size, an HDR file, and a JPEG of one grey
// block built segment by segment, so a test can break exactly one part of
// it.

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ImageSamples {

constexpr int kWidth = 13;
constexpr int kHeight = 9;

// The picture: smooth, so that lossy formats stay near it.
inline std::array<std::uint8_t, 3> ColourAt(int x, int y)
{
  return {static_cast<std::uint8_t>(20 + 15 * x), static_cast<std::uint8_t>(30 + 20 * y),
          static_cast<std::uint8_t>(100 + 5 * x + 5 * y)};
}

inline std::uint8_t GreyAt(int x, int y)
{
  return static_cast<std::uint8_t>(10 + 12 * x + 8 * y);
}

struct Sample
{
  std::string name;
  std::string bytes;
  bool grey;
  bool lossless;
};

// Saves every sample into the working folder with Pillow and reads them.
inline std::vector<Sample> PillowSamples()
{
  const std::vector<Sample> list = {
      {"baseline.jpg", "", false, false},      {"full_chroma.jpg", "", false, false},
      {"progressive.jpg", "", false, false},   {"grey.jpg", "", true, false},
      {"grey_progressive.jpg", "", true, false}, {"rgb.png", "", false, true},
      {"rgba.png", "", false, true},           {"palette.png", "", false, true},
      {"grey16.png", "", true, true},          {"rgb.bmp", "", false, true},
      {"palette.bmp", "", false, true},        {"rgb.tga", "", false, true},
      {"run_lengths.tga", "", false, true},    {"grey.tga", "", true, true},
      {"rgb.ppm", "", false, true},            {"grey.pgm", "", true, true},
      {"palette.gif", "", false, true},
  };
  const std::string script =
      "from PIL import Image\n"
      "w, h = 13, 9\n"
      "rgb = Image.new('RGB', (w, h))\n"
      "grey = Image.new('L', (w, h))\n"
      "for y in range(h):\n"
      "    for x in range(w):\n"
      "        rgb.putpixel((x, y), (20 + 15 * x, 30 + 20 * y, 100 + 5 * x + 5 * y))\n"
      "        grey.putpixel((x, y), 10 + 12 * x + 8 * y)\n"
      "palette = rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT)\n"
      "rgb.save('baseline.jpg', quality=95)\n"
      "rgb.save('full_chroma.jpg', quality=95, subsampling=0)\n"
      "rgb.save('progressive.jpg', quality=95, progressive=True)\n"
      "grey.save('grey.jpg', quality=95)\n"
      "grey.save('grey_progressive.jpg', quality=95, progressive=True)\n"
      "rgb.save('rgb.png')\n"
      "rgb.convert('RGBA').save('rgba.png')\n"
      "palette.save('palette.png')\n"
      "grey.convert('I').point(lambda v: v * 257).save('grey16.png')\n"
      "rgb.save('rgb.bmp')\n"
      "palette.save('palette.bmp')\n"
      "rgb.save('rgb.tga')\n"
      "rgb.save('run_lengths.tga', compression='tga_rle')\n"
      "grey.save('grey.tga')\n"
      "rgb.save('rgb.ppm')\n"
      "grey.save('grey.pgm')\n"
      "palette.save('palette.gif')\n";
  TestSupport::WriteFile("samples.py", script);
  const int status = std::system("/usr/bin/python3 samples.py 2>samples_errors.txt");
  EXPECT_EQ(status, 0) << TestSupport::ReadFile("samples_errors.txt");
  std::vector<Sample> samples = list;
  for (Sample& sample : samples) {
    sample.bytes = TestSupport::ReadFile(sample.name);
    EXPECT_FALSE(sample.bytes.empty()) << sample.name;
  }
  return samples;
}

inline std::string BigEndian16(std::size_t value)
{
  return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

inline std::string Little32(std::uint32_t value)
{
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
          static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

// A 24-bit BMP claiming width x height pixels, followed by rows (blue, green,
// red per pixel, each row padded to four bytes). A negative height stores
// the rows top down.
inline std::string Bmp(std::int32_t width, std::int32_t height, const std::string& rows)
{
  std::string header = "BM" + Little32(static_cast<std::uint32_t>(54 + rows.size())) + Little32(0) + Little32(54);
  header += Little32(40) + Little32(static_cast<std::uint32_t>(width)) + Little32(static_cast<std::uint32_t>(height));
  header += std::string("\x01\x00\x18\x00", 4) + Little32(0) + Little32(static_cast<std::uint32_t>(rows.size()));
  header += Little32(2835) + Little32(2835) + Little32(0) + Little32(0);
  return header + rows;
}

// A white HDR file of width (8 to 127) x height pixels: run-length
// scanlines whose four channels are one run each, of colour 128 and
// exponent 129 (1.0).
inline std::string Hdr(int width, int height)
{
  std::string file = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
                     std::to_string(width) + "\n";
  for (int row = 0; row < height; ++row) {
    file += std::string("\x02\x02", 2) + BigEndian16(static_cast<std::size_t>(width));
    for (const char value : {'\x80', '\x80', '\x80', '\x81'}) {
      file += std::string(1, static_cast<char>(128 + width)) + value;
    }
  }
  return file;
}

// A marker and its segment: the length counts itself.
inline std::string JpegSegment(std::uint8_t marker, const std::string& payload)
{
  return std::string("\xFF", 1) + static_cast<char>(marker) + BigEndian16(payload.size() + 2) + payload;
}

// A Huffman table segment: class (0 DC, 1 AC) and number in classAndNumber,
// the count of codes of each length 1 to 16, then the symbols.
inline std::string HuffmanTable(std::uint8_t classAndNumber, const std::vector<std::uint8_t>& counts,
                                const std::string& symbols)
{
  std::string payload(1, static_cast<char>(classAndNumber));
  for (std::size_t length = 0; length < 16; ++length) {
    payload += static_cast<char>(length < counts.size() ? counts[length] : 0);
  }
  return JpegSegment(0xC4, payload + symbols);
}

// A baseline JPEG of one 8 x 8 block of grey 128: every coefficient 0, coded
// with one-code tables (a DC difference of 0, then the end of the block).
struct TinyJpeg
{
  std::string quantisation = JpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
  std::string frame = JpegSegment(0xC0, std::string("\x08\x00\x08\x00\x08\x01\x01\x11\x00", 9));
  std::string tables = HuffmanTable(0x00, {1}, std::string(1, '\0')) + HuffmanTable(0x10, {1}, std::string(1, '\0'));
  std::uint8_t scanTables = 0x00;  // DC table in the high half, AC table in the low half
  std::string codedData = "\x3F";      // two zero bits per block, padded with ones

  std::string Bytes() const
  {
    const std::string scan = JpegSegment(0xDA, std::string("\x01\x01", 2) + static_cast<char>(scanTables) +
                                                   std::string("\x00\x3F\x00", 3));
    return std::string("\xFF\xD8", 2) + quantisation + frame + tables + scan + codedData +
           std::string("\xFF\xD9", 2);
  }
};

// Two such blocks side by side, with a restart marker between them.
inline TinyJpeg RestartedJpeg()
{
  TinyJpeg jpeg;
  jpeg.frame = JpegSegment(0xC0, std::string("\x08\x00\x08\x00\x10\x01\x01\x11\x00", 9));
  jpeg.tables += JpegSegment(0xDD, std::string("\x00\x01", 2));
  jpeg.codedData = std::string("\x3F\xFF\xD0\x3F", 4);
  return jpeg;
}

}  // namespace ImageSamples

#endif

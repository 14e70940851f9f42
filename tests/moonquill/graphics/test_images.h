#ifndef TESTS_MOONQUILL_GRAPHICS_TEST_IMAGES_H
#define TESTS_MOONQUILL_GRAPHICS_TEST_IMAGES_H

// Image files written by the tests themselves: a small PNG encoder (8-bit
// RGBA, rows unfiltered, deflate's stored blocks) written from the format's
// description, independent of the decoder under test, and hand-made broken
// files.

#include "support/gl_context_fixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace TestImages {

using TestSupport::Rgba;

inline void AppendBigEndian(std::string& out, std::uint32_t value)
{
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

inline std::uint32_t Crc32(const std::string& bytes)
{
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
  }
  return crc ^ 0xFFFFFFFF;
}

inline std::string Chunk(const std::string& type, const std::string& data)
{
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type + data;
  AppendBigEndian(chunk, Crc32(type + data));
  return chunk;
}

// A zlib stream of stored (uncompressed) blocks.
inline std::string StoredZlib(const std::string& raw)
{
  std::string out("\x78\x01", 2);
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out += raw.substr(offset, length);
    offset += length;
  } while (offset < raw.size());
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : raw) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  AppendBigEndian(out, (b << 16) | a);
  return out;
}

// A PNG whose header claims width x height and whose pixel data holds the
// given rows (each row: filter byte 0, then RGBA bytes).
inline std::string PngWithRows(std::uint32_t width, std::uint32_t height, const std::string& rows)
{
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", StoredZlib(rows)) +
         Chunk("IEND", "");
}

// A PNG of width x height pixels, rows first to last.
inline std::string Png(int width, int height, const std::vector<Rgba>& pixels)
{
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back('\0');
    for (int x = 0; x < width; ++x) {
      const Rgba& pixel = pixels[static_cast<std::size_t>(y * width + x)];
      rows.append(reinterpret_cast<const char*>(pixel.data()), 4);
    }
  }
  return PngWithRows(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rows);
}

}  // namespace TestImages

#endif

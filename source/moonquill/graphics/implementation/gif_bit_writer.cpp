#include "moonquill/graphics/implementation/gif_bit_writer.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFullChunkLength = 255;

}  // namespace

namespace mqImplementation {

void PutCode(GifBitWriter& writer, std::FILE* file, std::uint32_t code, std::uint32_t length)
{
  // Whole runs of bits that fit the current byte go in at once; the bytes and
  // sub-blocks come out as if they were put one bit at a time.
  while (length > 0) {
    const std::uint32_t taken = std::min<std::uint32_t>(length, 8u - writer.bitIndex);
    const std::uint32_t bits = code & ((1u << taken) - 1u);
    writer.currentByte = static_cast<std::uint8_t>(writer.currentByte | (bits << writer.bitIndex));
    writer.bitIndex = static_cast<std::uint8_t>(writer.bitIndex + taken);
    code >>= taken;
    length -= taken;
    if (writer.bitIndex == 8) {
      writer.chunk[writer.chunkLength++] = writer.currentByte;
      writer.currentByte = 0;
      writer.bitIndex = 0;
      if (writer.chunkLength == kFullChunkLength) {
        FlushChunk(writer, file);
      }
    }
  }
}

void FlushChunk(GifBitWriter& writer, std::FILE* file)
{
  std::fputc(static_cast<int>(writer.chunkLength), file);
  std::fwrite(writer.chunk, 1, writer.chunkLength, file);
  writer.bitIndex = 0;
  writer.currentByte = 0;
  writer.chunkLength = 0;
}

}  // namespace mqImplementation

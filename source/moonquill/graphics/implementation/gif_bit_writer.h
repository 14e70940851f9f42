#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_BIT_WRITER_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_BIT_WRITER_H

// Packs variable-length LZW codes least significant bit first into GIF data
// sub-blocks: a length byte (1 to 255) and that many bytes.

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace mqImplementation {

struct GifBitWriter
{
  std::uint32_t pending = 0;      // bits not yet in a whole byte, first in the lowest bit
  std::uint32_t pendingBits = 0;  // 0 to 7 between codes
  std::uint32_t chunkLength = 0;  // 0 to 254 between codes
  std::uint8_t chunk[256] = {};
};

// Writes the bytes gathered so far as one sub-block (even an empty one) and
// starts afresh. Bits of an unfinished byte are dropped: pad first.
void FlushChunk(GifBitWriter& writer, std::FILE* file);

// Writes a full sub-block and keeps the byte gathered past it.
void FlushFullChunk(GifBitWriter& writer, std::FILE* file);

// Appends the low length bits (at most 16) of code. A sub-block is written
// to file as soon as it holds 255 bytes.
//
// A noisy frame puts a code for nearly every pixel, so this runs without a
// loop: the two bytes that may be completed are stored either way, and only
// the count of bytes moves by as many as were completed. chunk has a byte
// spare behind the 255 of a sub-block for the second one.
inline void PutCode(GifBitWriter& writer, std::FILE* file, std::uint32_t code, std::uint32_t length)
{
  writer.pending |= (code & ((1u << length) - 1u)) << writer.pendingBits;
  writer.pendingBits += length;
  const auto bytes = static_cast<std::uint16_t>(writer.pending);
  std::memcpy(writer.chunk + writer.chunkLength, &bytes, 2);
  const std::uint32_t completed = writer.pendingBits / 8;
  writer.chunkLength += completed;
  writer.pending >>= 8 * completed;
  writer.pendingBits -= 8 * completed;
  if (writer.chunkLength >= 255) {
    FlushFullChunk(writer, file);
  }
}

}  // namespace mqImplementation

#endif

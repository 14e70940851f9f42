#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_BIT_WRITER_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_BIT_WRITER_H

// Packs variable-length LZW codes least significant bit first into GIF data
// sub-blocks: a length byte (1 to 255) and that many bytes.

#include <cstdint>
#include <cstdio>

namespace mqImplementation {

struct GifBitWriter
{
  std::uint8_t bitIndex = 0;  // next free bit of currentByte, 0 to 7
  std::uint8_t currentByte = 0;
  std::uint32_t chunkLength = 0;
  std::uint8_t chunk[256] = {};
};

// Appends the low length bits of code. A sub-block is written
// to file as soon as it holds 255 bytes.
void PutCode(GifBitWriter& writer, std::FILE* file, std::uint32_t code, std::uint32_t length);

// Writes the bytes gathered so far as one sub-block (even an empty one) and
// starts afresh. Bits of an unfinished byte are dropped: pad first.
void FlushChunk(GifBitWriter& writer, std::FILE* file);

}  // namespace mqImplementation

#endif

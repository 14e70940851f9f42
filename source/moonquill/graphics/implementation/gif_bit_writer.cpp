/*
 * Writes the bit writer's gathered bytes out as GIF data sub-blocks, each a length byte followed
 * by that many bytes.
 */
#include "moonquill/graphics/implementation/gif_bit_writer.h"

namespace {

constexpr std::uint32_t kFullChunkLength = 255;

}  // namespace

namespace mqImplementation {

void FlushChunk(GifBitWriter& writer, std::FILE* file)
{
  std::fputc(static_cast<int>(writer.chunkLength), file);
  std::fwrite(writer.chunk, 1, writer.chunkLength, file);
  writer.pending = 0;
  writer.pendingBits = 0;
  writer.chunkLength = 0;
}

void FlushFullChunk(GifBitWriter& writer, std::FILE* file)
{
  std::fputc(static_cast<int>(kFullChunkLength), file);
  std::fwrite(writer.chunk, 1, kFullChunkLength, file);
  // PutCode may have completed a 256th byte; it moves to the front, so chunkLength 256 becomes 1
  // (255 becomes 0).
  writer.chunk[0] = writer.chunk[kFullChunkLength];
  writer.chunkLength -= kFullChunkLength;
}

}  // namespace mqImplementation

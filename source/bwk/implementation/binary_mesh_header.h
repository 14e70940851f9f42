#ifndef BWK_IMPLEMENTATION_BINARY_MESH_HEADER_H
#define BWK_IMPLEMENTATION_BINARY_MESH_HEADER_H

// The 28 bytes at the start of a binary mesh file ("MSHB"), little-endian,
// followed by the indices and then the vertices as they lie in memory. The
// padding and reserved bytes are written as zero, so that one mesh always
// gives the same file.

#include <cstddef>
#include <cstdint>

namespace bwkImplementation {

struct BinaryMeshHeader
{
  static constexpr std::uint8_t kVersion = 1;
  static constexpr std::uint32_t kIndexSize = 4;
  static constexpr std::uint32_t kVertexSize = 36;

  // All zero, as a header that no file filled in.
  BinaryMeshHeader();

  // Magic "MSHB", version 1, index size 4, vertex size 36, the counts given;
  // flags and the rest zero.
  BinaryMeshHeader(std::uint32_t indexCount, std::uint32_t vertexCount);

  // Starts with "MSHB".
  bool HasMagic() const;

  // Index and vertex sizes equal the engine's, so the arrays can be read
  // straight into memory.
  bool HasEngineSizes() const;

  // The magic, the engine's sizes and version 1.
  bool IsValid() const;

  // Every byte is a field of its own, so the initialisers leave no byte
  // of the header unset.
  char mMagic[4] = {};
  std::uint8_t mVersion = 0;
  std::uint8_t mPadding[3] = {};
  std::uint32_t mIndexCount = 0;  // 3 per triangle
  std::uint32_t mIndexSize = 0;
  std::uint32_t mVertexCount = 0;
  std::uint32_t mVertexSize = 0;
  std::uint8_t mFlags = 0;  // MeshFlags of the mesh written
  std::uint8_t mReserved = 0;
  std::uint8_t mTrailingPadding[2] = {};
};

static_assert(sizeof(BinaryMeshHeader) == 28, "the binary mesh header is 28 bytes");
static_assert(offsetof(BinaryMeshHeader, mIndexCount) == 8 && offsetof(BinaryMeshHeader, mVertexSize) == 20 &&
                  offsetof(BinaryMeshHeader, mFlags) == 24,
              "binary mesh header fields at their file offsets");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary mesh files are little-endian, as memory must be");

}  // namespace bwkImplementation

#endif

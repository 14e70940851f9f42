/*
 * Builds, and checks the identifying fields of, the fixed header of a binary mesh file. The header
 * holds the magic, version and element sizes that the reader compares against the engine's.
 */
#include "bwk/implementation/binary_mesh_header.h"

#include <cstring>

namespace bwkImplementation {

namespace {

// Four characters with no terminating zero; they are compared byte for byte.
constexpr char kBinaryMagic[4] = {'M', 'S', 'H', 'B'};

}  // namespace

// The member initialisers leave every field zero.
BinaryMeshHeader::BinaryMeshHeader() = default;

// Flags, padding and reserved bytes keep their zero defaults.
BinaryMeshHeader::BinaryMeshHeader(std::uint32_t indexCount, std::uint32_t vertexCount)
{
  std::memcpy(mMagic, kBinaryMagic, sizeof(mMagic));
  mVersion = kVersion;
  mIndexCount = indexCount;
  mIndexSize = kIndexSize;
  mVertexCount = vertexCount;
  mVertexSize = kVertexSize;
}

bool BinaryMeshHeader::HasMagic() const
{
  return std::memcmp(mMagic, kBinaryMagic, sizeof(mMagic)) == 0;
}

bool BinaryMeshHeader::HasEngineSizes() const
{
  return mIndexSize == kIndexSize && mVertexSize == kVertexSize;
}

bool BinaryMeshHeader::IsValid() const
{
  // The counts are not checked here.
  return HasMagic() && HasEngineSizes() && mVersion == kVersion;
}

}  // namespace bwkImplementation

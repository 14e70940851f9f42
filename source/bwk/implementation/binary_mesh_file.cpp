// The binary mesh form: reading with every check before the mesh changes,
// and writing (the engine's one mesh writer, which the data generator uses
// without a GL context).

#include "bwk/implementation/binary_mesh_file.h"

#include "bwk/implementation/binary_mesh_header.h"
#include "bwk/implementation/mesh_data_check.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"

#include <fstream>
#include <istream>
#include <limits>
#include <ostream>

namespace bwkImplementation {

namespace {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;

static_assert(BinaryMeshHeader::kVertexSize == sizeof(MeshVertex) &&
                  BinaryMeshHeader::kIndexSize == sizeof(VertexIndex),
              "binary mesh arrays are read straight into memory");

// The bytes from input's position to its end; false when the stream cannot
// tell (it must be able to seek).
bool RemainingBytes(std::istream& input, std::uint64_t* remaining)
{
  const std::streampos here = input.tellg();
  input.seekg(0, std::ios::end);
  const std::streampos end = input.tellg();
  input.seekg(here);
  if (here == std::streampos(-1) || end == std::streampos(-1) || !input) {
    return false;
  }
  *remaining = std::uint64_t(end - here);
  return true;
}

// Fills the array with the next bytes of input; false when fewer arrive
// (the file shrank since its size was taken).
template<typename Value>
bool ReadArray(std::istream& input, std::vector<Value>& values)
{
  const std::streamsize bytes = std::streamsize(values.size() * sizeof(Value));
  input.read(reinterpret_cast<char*>(values.data()), bytes);
  return input.gcount() == bytes;
}

// Why the header cannot stand for a mesh in the bytes that follow it.
std::string FindHeaderFault(const BinaryMeshHeader& header, std::uint64_t following)
{
  if (!header.HasMagic()) {
    return "it does not start with \"MSHB\"";
  }
  if (header.mVersion != BinaryMeshHeader::kVersion) {
    return "version " + std::to_string(header.mVersion) + ", expected 1";
  }
  if (header.mIndexCount % 3 != 0) {
    return "index count " + std::to_string(header.mIndexCount) + " is not a multiple of 3";
  }
  const std::uint64_t announced = std::uint64_t(header.mIndexCount) * sizeof(VertexIndex) +
                                  std::uint64_t(header.mVertexCount) * sizeof(MeshVertex);
  if (announced > following) {
    return "the header announces " + std::to_string(header.mIndexCount) + " indices and " +
           std::to_string(header.mVertexCount) + " vertices (" + std::to_string(announced) +
           " bytes), but only " + std::to_string(following) + " bytes follow it";
  }
  return std::string();
}

// Reports the fault when there is one; true when there is none.
bool Passes(const std::string& source, const std::string& fault)
{
  if (!fault.empty()) {
    ReportMeshFileFault(source, fault);
  }
  return fault.empty();
}

std::string StreamName(const MeshImplementation& mesh, const char* kind)
{
  return mesh.mName.empty() ? std::string(kind) : mesh.mName;
}

// Writes the mesh to output, which target names in reports.
bool WriteBinaryMesh(const MeshImplementation& mesh, std::ostream& output, const std::string& target)
{
  BinaryMeshHeader header(std::uint32_t(mesh.mIndices.size()), std::uint32_t(mesh.mVertices.size()));
  header.mFlags = mesh.mFlags;
  output.write(reinterpret_cast<const char*>(&header), sizeof(header));
  output.write(reinterpret_cast<const char*>(mesh.mIndices.data()),
               std::streamsize(mesh.mIndices.size() * sizeof(VertexIndex)));
  output.write(reinterpret_cast<const char*>(mesh.mVertices.data()),
               std::streamsize(mesh.mVertices.size() * sizeof(MeshVertex)));
  output.flush();
  mq_error_if(!output, "bwkError: Could not write the binary mesh to \"%s\".", target.c_str());
  return bool(output);
}

// What the binary form cannot hold is reported before anything is written.
bool CanBeWritten(const MeshImplementation& mesh, const std::string& target)
{
  const bool oneSectionAtMost = mesh.mSections.size() <= 1;
  mq_error_if(!oneSectionAtMost, "Multi-section meshes are not supported in bmsh format at this time.");
  constexpr std::size_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
  const bool countsFit = mesh.mIndices.size() <= kLargestCount && mesh.mVertices.size() <= kLargestCount;
  mq_error_if(!countsFit, "bwkError: A mesh of %zu indices and %zu vertices is too large for \"%s\".",
              mesh.mIndices.size(), mesh.mVertices.size(), target.c_str());
  return oneSectionAtMost && countsFit;
}

}  // namespace

bool ReadBinaryMesh(std::istream& input, const std::string& source, MeshImplementation& mesh)
{
  BinaryMeshHeader header;
  input.read(reinterpret_cast<char*>(&header), sizeof(header));
  if (input.gcount() != std::streamsize(sizeof(header))) {
    ReportMeshFileFault(source, "the header ends after " + std::to_string(input.gcount()) + " of " +
                                    std::to_string(sizeof(header)) + " bytes");
    return false;
  }
  if (header.HasMagic() && !header.HasEngineSizes()) {
    Moonquill::Core::Error::TriggerError(
        __FILE__, __LINE__,
        "bwkDataError: Size mismatch loading processed mesh. Mesh file \"%s\": index size %u and vertex size %u, "
        "expected 4 and 36.",
        source.c_str(), header.mIndexSize, header.mVertexSize);
    return false;
  }
  std::uint64_t following = 0;
  if (!RemainingBytes(input, &following)) {
    ReportMeshFileFault(source, "its size cannot be told");
    return false;
  }
  if (!Passes(source, FindHeaderFault(header, following))) {
    return false;
  }

  std::vector<VertexIndex> indices(header.mIndexCount);
  std::vector<MeshVertex> vertices(header.mVertexCount);
  if (!ReadArray(input, indices) || !ReadArray(input, vertices)) {
    ReportMeshFileFault(source, "it ended while it was read");
    return false;
  }
  if (!Passes(source, FindIndexFault(indices, vertices.size())) || !Passes(source, FindNonFiniteFault(vertices))) {
    return false;
  }
  mesh.mFlags = header.mFlags;
  // The sections a mesh had would reach into the vertices it had.
  mesh.mSections.clear();
  mesh.mIndices = std::move(indices);
  mesh.mVertices = std::move(vertices);
  mesh.UploadMesh();
  return true;
}

bool MeshImplementation::LoadBinaryMesh(const std::string& filepath)
{
  // Refused quietly like a missing file: a folder, a device or a pipe (on
  // which opening would wait for a writer).
  if (!mqImplementation::IsReadableRegularFile(filepath)) {
    return false;
  }
  std::ifstream input(filepath, std::ios::binary);
  return input.is_open() && ReadBinaryMesh(input, filepath, *this);
}

bool MeshImplementation::LoadBinaryMesh(std::istream& input)
{
  return ReadBinaryMesh(input, StreamName(*this, "an input stream"), *this);
}

bool MeshImplementation::SaveBinaryMesh(const std::string& filepath) const
{
  if (!CanBeWritten(*this, filepath)) {
    return false;
  }
  std::ofstream output(filepath, std::ios::binary | std::ios::trunc);
  mq_error_if(!output.is_open(), "bwkError: Could not open \"%s\" to write a binary mesh.", filepath.c_str());
  return output.is_open() && WriteBinaryMesh(*this, output, filepath);
}

bool MeshImplementation::SaveBinaryMesh(std::ostream& output) const
{
  const std::string target = StreamName(*this, "an output stream");
  return CanBeWritten(*this, target) && WriteBinaryMesh(*this, output, target);
}

}  // namespace bwkImplementation

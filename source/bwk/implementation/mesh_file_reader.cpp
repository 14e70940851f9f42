#include "bwk/implementation/mesh_file_reader.h"

#include "bwk/implementation/binary_mesh_file.h"
#include "bwk/implementation/mesh_creation.h"
#include "bwk/implementation/mesh_data_check.h"
#include "bwk/implementation/text_mesh_parser.h"

#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace bwkImplementation {

namespace {

constexpr std::size_t kMagicSize = 4;

// The whole file up to its first zero byte: the text the tokens are read
// from.
std::string ReadText(std::ifstream& file)
{
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0);
  std::string text(std::size_t(std::max<std::streamoff>(size, 0)), '\0');
  file.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(file.gcount()));
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) {
    text.resize(zero);
  }
  return text;
}

MeshImplementation* ReadBinaryMeshFile(std::ifstream& file, const std::string& filepath)
{
  std::unique_ptr<MeshImplementation> mesh(CreateMesh());
  return ReadBinaryMesh(file, filepath, *mesh) ? mesh.release() : nullptr;
}

MeshImplementation* ReadTextMeshFile(std::ifstream& file, const std::string& filepath, TextMeshLayout layout)
{
  const std::string text = ReadText(file);
  TextMeshContent content;
  std::string fault;
  if (!ParseTextMesh(text.data(), text.data() + text.size(), layout, &content, &fault)) {
    ReportMeshFileFault(filepath, fault);
    return nullptr;
  }
  MeshImplementation* mesh = CreateMeshFromData(std::move(content.mVertices), std::move(content.mIndices),
                                                content.mFlags);
  if (mesh != nullptr) {
    mesh->mSections = std::move(content.mSections);
  }
  return mesh;
}

}  // namespace

MeshImplementation* CreateMeshFromFile(const std::string& filepath)
{
  // Refused before opening: a folder cannot be read, and opening a pipe
  // would wait for a writer.
  if (!mqImplementation::IsReadableRegularFile(filepath)) {
    return nullptr;
  }
  std::ifstream file(filepath, std::ios::binary);
  if (!file.is_open()) {
    return nullptr;
  }
  char magic[kMagicSize] = {};
  file.read(magic, kMagicSize);
  const std::size_t magicBytes = std::size_t(file.gcount());
  file.clear();

  file.seekg(0);

  if (magicBytes >= 3 && std::memcmp(magic, "MSH", 3) == 0) {
    const bool binary = magicBytes == kMagicSize && magic[3] == 'B';
    Moonquill::Core::Log("FileType: %s\n", binary ? "MSHB (Binary)" : "MSH (Readable)");
    return binary ? ReadBinaryMeshFile(file, filepath) : ReadTextMeshFile(file, filepath, TextMeshLayout::WithMagic);
  }
  if (filepath.find(".msh") == std::string::npos) {
    return nullptr;
  }
  return ReadTextMeshFile(file, filepath, TextMeshLayout::Older);
}

}  // namespace bwkImplementation

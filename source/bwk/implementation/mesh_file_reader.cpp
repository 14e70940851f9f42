/*
 * Opens a mesh file, tells its kind from the first bytes and hands it to the binary reader or the
 * text parser. Text content is built into a mesh through CreateMeshFromData, which uploads it, and
 * its sections are attached afterwards. The stream is rewound after the magic is peeked, so each
 * reader sees the file from byte 0. The text path reads the whole file into a string before
 * parsing.
 */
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

// The whole file up to its first zero byte after the first skipped bytes
// (the magic, whose fourth byte may be any but "B", a zero too): the text
// the tokens are read from.
std::string ReadText(std::ifstream& file, std::size_t skipped)
{
  // The size comes from seeking to the end. The string is then cut to what was actually read, and
  // a failed tellg of -1 is clamped to an empty string.
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0);
  std::string text(std::size_t(std::max<std::streamoff>(size, 0)), '\0');
  file.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(file.gcount()));
  // The search starts past the magic, so a zero as its fourth byte does not cut the text to
  // nothing.
  const std::size_t zero = text.find('\0', skipped);
  if (zero != std::string::npos) {
    text.resize(zero);
  }
  return text;
}

MeshImplementation* ReadBinaryMeshFile(std::ifstream& file, const std::string& filepath)
{
  std::unique_ptr<MeshImplementation> mesh(CreateMesh());
  // The unique_ptr deletes the mesh when reading fails; on success ownership passes to the caller.
  return ReadBinaryMesh(file, filepath, *mesh) ? mesh.release() : nullptr;
}

MeshImplementation* ReadTextMeshFile(std::ifstream& file, const std::string& filepath, TextMeshLayout layout)
{
  const std::string text = ReadText(file, layout == TextMeshLayout::WithMagic ? kMagicSize : 0);
  TextMeshContent content;
  std::string fault;
  if (!ParseTextMesh(text.data(), text.data() + text.size(), layout, &content, &fault)) {
    ReportMeshFileFault(filepath, fault);
    return nullptr;
  }
  // The parsed arrays are moved rather than copied. A null result means CreateMeshFromData already
  // reported its own check.
  MeshImplementation* mesh = CreateMeshFromData(std::move(content.mVertices), std::move(content.mIndices),
                                                content.mFlags);
  if (mesh != nullptr) {
    // Once any sections exist, Render draws through them instead of the index buffer.
    mesh->mSections = std::move(content.mSections);
  }
  return mesh;
}

}  // namespace

MeshImplementation* CreateMeshFromFile(const std::string& filepath, std::string* whyNone)
{
  // When the caller gives no whyNone, it points at a local, so the code below can always write
  // through it.
  std::string unasked;
  if (whyNone == nullptr) {
    whyNone = &unasked;
  }
  // Refused before opening: a folder cannot be read, and opening a pipe
  // would wait for a writer.
  if (!mqImplementation::IsReadableRegularFile(filepath, whyNone)) {
    return nullptr;
  }
  std::ifstream file(filepath, std::ios::binary);
  if (!file.is_open()) {
    *whyNone = "it cannot be opened";
    return nullptr;
  }
  char magic[kMagicSize] = {};
  file.read(magic, kMagicSize);
  const std::size_t magicBytes = std::size_t(file.gcount());
  // A file shorter than four bytes sets the end and fail flags on read, and the seek and later
  // reads would fail while they stay set.
  file.clear();

  file.seekg(0);

  if (magicBytes >= 3 && std::memcmp(magic, "MSH", 3) == 0) {
    // For example, "MSHB" is binary, while "MSH1" or a three-byte file holding "MSH" is text with
    // magic.
    const bool binary = magicBytes == kMagicSize && magic[3] == 'B';
    Moonquill::Core::Log("FileType: %s\n", binary ? "MSHB (Binary)" : "MSH (Readable)");
    return binary ? ReadBinaryMeshFile(file, filepath) : ReadTextMeshFile(file, filepath, TextMeshLayout::WithMagic);
  }
  // The path is searched for ".msh" anywhere, so "a.msh.bak" passes too.
  if (filepath.find(".msh") == std::string::npos) {
    *whyNone = "it does not start with \"MSH\" and its name does not contain \".msh\"";
    return nullptr;
  }
  // Only an empty file is refused here; one to three bytes without the magic still go to the older
  // parser.
  if (magicBytes == 0) {
    ReportMeshFileFault(filepath, "the file is empty");
    return nullptr;
  }
  return ReadTextMeshFile(file, filepath, TextMeshLayout::Older);
}

}  // namespace bwkImplementation

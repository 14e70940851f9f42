#include "bwk/shader_source.h"

#include "moonquill/core/error.h"

#include <algorithm>
#include <fstream>

namespace {

// One report a file is enough to point at the bad character; a comment in
// another script would otherwise give one report a byte.
void ReportFirstUnsafeByte(const std::string& source, const std::string& filepath)
{
  const auto unsafe = std::find_if(source.begin(), source.end(),
                                   [](char character) { return static_cast<unsigned char>(character) > 127; });
  mq_error_if(unsafe != source.end(),
              "Error: What follows is an unsafe casting! Shader file \"%s\" holds the byte 0x%02X at offset %zu; "
              "shader sources are ASCII.",
              filepath.c_str(), static_cast<unsigned>(static_cast<unsigned char>(*unsafe)),
              static_cast<std::size_t>(unsafe - source.begin()));
}

}  // namespace

namespace Brasswick {

std::string LoadShaderSource(const std::string& filepath)
{
  std::ifstream file(filepath);
  if (!file) {
    return std::string();
  }
  // Chunks through the stream, which turns a failed read (a folder, say)
  // into its error state; the text ends where reading stopped.
  std::string source;
  char chunk[4096];
  while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0) {
    source.append(chunk, static_cast<std::size_t>(file.gcount()));
  }
  ReportFirstUnsafeByte(source, filepath);
  return source;
}

}  // namespace Brasswick

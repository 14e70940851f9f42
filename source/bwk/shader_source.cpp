#include "bwk/shader_source.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"

#include <algorithm>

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

std::string LoadShaderSource(const std::string& filepath, std::string* failure)
{
  std::string unasked;
  if (failure == nullptr) {
    failure = &unasked;
  }
  std::string source;
  if (mqImplementation::ReadRegularFile(filepath, &source, failure) != mqImplementation::FileReadResult::kRead) {
    return std::string();
  }
  if (source.empty()) {
    *failure = "the file is empty";
  }
  ReportFirstUnsafeByte(source, filepath);
  return source;
}

}  // namespace Brasswick

#ifndef BWK_SHADER_SOURCE_H
#define BWK_SHADER_SOURCE_H

// Reading the text of a GLSL source file for the shader manager.

#include <string>

namespace Brasswick {

// The whole text of a shader file; "" when it cannot be read or is empty,
// and then failure (when given) says why ("it is a directory", "the file is
// empty", the system's reason with the working folder for a relative path
// that names no file). The file is read to its end, so one that grows
// meanwhile (saved while the reload poll reads it) is read as far as it
// goes. A byte above 127 is reported once a file, with the file and its
// offset: sources are ASCII.
std::string LoadShaderSource(const std::string& filepath, std::string* failure = nullptr);

}  // namespace Brasswick

#endif

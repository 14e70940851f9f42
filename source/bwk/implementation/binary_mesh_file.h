#ifndef BWK_IMPLEMENTATION_BINARY_MESH_FILE_H
#define BWK_IMPLEMENTATION_BINARY_MESH_FILE_H

// Reading a binary mesh ("MSHB") from an open stream, for the file reader
// and LoadBinaryMesh. The header, the counts against the bytes that follow,
// every index and every number are checked before the mesh changes.

#include "bwk/implementation/mesh_implementation.h"

#include <iosfwd>
#include <string>

namespace bwkImplementation {

// Reads the header and arrays from input's position, replaces the mesh's
// vertices, indices and flags, drops its sections (the form has none) and
// uploads it. A bad file is reported as a
// data error naming source and gives false with the mesh unchanged.
bool ReadBinaryMesh(std::istream& input, const std::string& source, MeshImplementation& mesh);

}  // namespace bwkImplementation

#endif

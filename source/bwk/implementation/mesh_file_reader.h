#ifndef BWK_IMPLEMENTATION_MESH_FILE_READER_H
#define BWK_IMPLEMENTATION_MESH_FILE_READER_H

// The one reader of mesh files. It tells the kinds apart by the first four
// bytes, not by the name: "MSHB" is binary; "MSH" and any other byte is
// text with a version, optional sections and colours; anything else is the
// older text layout, accepted only when the path contains ".msh".

#include "bwk/implementation/mesh_implementation.h"

#include <string>

namespace bwkImplementation {

// A new uploaded mesh (the caller owns it), or null. A file that cannot be
// opened as a regular file (missing, a folder, a pipe), or has no magic and
// a path without ".msh", gives null without a report, and whyNone (when
// given) says why, for the caller's report; a bad file (an empty one too)
// is reported as "bwkDataError:" with the path and what is wrong, and gives
// null. Logs "FileType: ..." for files with magic.
MeshImplementation* CreateMeshFromFile(const std::string& filepath, std::string* whyNone = nullptr);

}  // namespace bwkImplementation

#endif

#ifndef BWK_IMPLEMENTATION_MESH_DATA_CHECK_H
#define BWK_IMPLEMENTATION_MESH_DATA_CHECK_H

// The checks every mesh passes before it is built or drawn, whether it comes
// from a caller's arrays or from a file: each names the first fault it finds
// in words that fit into a report, or gives "" when there is none. Files
// report theirs in one form.

#include "bwk/mesh_vertex.h"

#include <string>
#include <vector>

namespace bwkImplementation {

// An index that is not below vertexCount would make drawing (and flat
// normals) read outside the vertices.
std::string FindIndexFault(const std::vector<Brasswick::VertexIndex>& indices, std::size_t vertexCount);

// A position, normal or texture coordinate that is infinite or not a number.
std::string FindNonFiniteFault(const std::vector<Brasswick::MeshVertex>& vertices);

// Reports a bad mesh file as a data error naming the file and the fault.
void ReportMeshFileFault(const std::string& filepath, const std::string& fault);

}  // namespace bwkImplementation

#endif

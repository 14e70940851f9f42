/*
 * Holds the checks on mesh data and the one report for bad mesh files. Each check walks its vector
 * and returns the first fault as a sentence, or an empty string when there is none. Callers give
 * such a sentence, with the file path, to ReportMeshFileFault.
 */
#include "bwk/implementation/mesh_data_check.h"

#include "moonquill/core/error.h"

#include <algorithm>
#include <cmath>

namespace bwkImplementation {

// The maximum is found first, so data without a fault costs one pass. For example, indices {0, 1,
// 5} with 4 vertices give largest 5, and the search then names index 2 as 5.
std::string FindIndexFault(const std::vector<Brasswick::VertexIndex>& indices, std::size_t vertexCount)
{
  // The largest index alone decides; the position of the culprit is only
  // looked for once there is one.
  Brasswick::VertexIndex largest = 0;
  for (const Brasswick::VertexIndex index : indices) {
    largest = std::max(largest, index);
  }
  // The empty test matters when vertexCount is 0. Largest stays 0, which is not below 0, and
  // without the test the search would find nothing and dereference end.
  if (indices.empty() || largest < vertexCount) {
    return std::string();
  }
  const auto culprit = std::find_if(indices.begin(), indices.end(),
                                    [vertexCount](Brasswick::VertexIndex index) { return index >= vertexCount; });
  return "index " + std::to_string(culprit - indices.begin()) + " is " + std::to_string(*culprit) +
         ", not below the vertex count " + std::to_string(vertexCount);
}

std::string FindNonFiniteFault(const std::vector<Brasswick::MeshVertex>& vertices)
{
  for (std::size_t index = 0; index < vertices.size(); ++index) {
    const Brasswick::MeshVertex& vertex = vertices[index];
    // Only the float members are checked; colour is an integer word and cannot be infinite or not
    // a number.
    const float numbers[8] = {vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x,
                              vertex.normal.y,   vertex.normal.z,   vertex.uv.x,       vertex.uv.y};
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](float number) { return std::isfinite(number); })) {
      return "vertex " + std::to_string(index) + " holds a number that is infinite or not a number";
    }
  }
  return std::string();
}

void ReportMeshFileFault(const std::string& filepath, const std::string& fault)
{
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "bwkDataError: Mesh file \"%s\": %s.", filepath.c_str(),
                                       fault.c_str());
}

}  // namespace bwkImplementation

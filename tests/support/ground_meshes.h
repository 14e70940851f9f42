#ifndef TESTS_SUPPORT_GROUND_MESHES_H
#define TESTS_SUPPORT_GROUND_MESHES_H

// Triangle meshes to sort into the quad tree, for its tests and its
// benchmark: a generated rolling terrain, the game's track read through the
// engine's mesh reader, and random points over a mesh's ground outline.
// Header only, so that the benchmark needs no test library.

#include "bwk/implementation/mesh_file_reader.h"

#include "moonquill/math/mq_vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace TestSupport {

using Moonquill::Math::Vector3;

// Positions and the index triples of its triangles.
struct GroundMesh
{
  // Appends a triangle of three new positions.
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
  {
    for (const Vector3& corner : {a, b, c}) {
      indices.push_back(std::uint32_t(positions.size()));
      positions.push_back(corner);
    }
  }

  std::vector<Vector3> positions;
  std::vector<std::uint32_t> indices;
};

// Rolling hills over columns x rows cells of 2 m from the origin towards +x
// and +z, two triangles a cell, facing up: 2 x columns x rows triangles.
inline GroundMesh RollingTerrain(std::uint32_t columns, std::uint32_t rows)
{
  GroundMesh mesh;
  for (std::uint32_t row = 0; row <= rows; ++row) {
    for (std::uint32_t column = 0; column <= columns; ++column) {
      const float x = float(column) * 2.0f;
      const float z = float(row) * 2.0f;
      mesh.positions.emplace_back(x, std::sin(x * 0.05f) * std::cos(z * 0.03f) * 12.0f + std::sin(z * 0.2f), z);
    }
  }
  for (std::uint32_t row = 0; row < rows; ++row) {
    for (std::uint32_t column = 0; column < columns; ++column) {
      const std::uint32_t corner = row * (columns + 1) + column;
      const std::uint32_t below = corner + columns + 1;
      mesh.indices.insert(mesh.indices.end(), {corner, corner + 1, below + 1, corner, below + 1, below});
    }
  }
  return mesh;
}

// The mesh file's positions and indices; empty when it does not load.
inline GroundMesh LoadGroundMesh(const std::string& filepath)
{
  GroundMesh mesh;
  bwkImplementation::MeshImplementation* file = bwkImplementation::CreateMeshFromFile(filepath);
  if (file != nullptr) {
    file->CopyMeshData(&mesh.positions, nullptr, nullptr, nullptr, &mesh.indices);
  }
  bwkImplementation::DestroyMesh(file);
  return mesh;
}

// count points with y 0, spread evenly over the mesh's x and z extents
// grown by margin on every side; the same points for the same arguments.
inline std::vector<Vector3> RandomGroundPoints(const GroundMesh& mesh, float margin, int count)
{
  float minimumX = INFINITY;
  float maximumX = -INFINITY;
  float minimumZ = INFINITY;
  float maximumZ = -INFINITY;
  for (const Vector3& position : mesh.positions) {
    minimumX = std::min(minimumX, position.x);
    maximumX = std::max(maximumX, position.x);
    minimumZ = std::min(minimumZ, position.z);
    maximumZ = std::max(maximumZ, position.z);
  }
  std::mt19937 generator(20261216);
  std::uniform_real_distribution<float> x(minimumX - margin, maximumX + margin);
  std::uniform_real_distribution<float> z(minimumZ - margin, maximumZ + margin);
  std::vector<Vector3> points;
  for (int index = 0; index < count; ++index) {
    points.emplace_back(x(generator), 0.0f, z(generator));
  }
  return points;
}

}  // namespace TestSupport

#endif

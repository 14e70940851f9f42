#ifndef TESTS_BWK_MESH_TEST_FILES_H
#define TESTS_BWK_MESH_TEST_FILES_H

// Mesh files the 3D engine's tests write: a small text mesh in both text
// layouts, binary files built byte by byte from a header and arrays, and
// the text cut into its tokens.

#include "bwk/implementation/binary_mesh_header.h"
#include "bwk/mesh_vertex.h"

#include <sstream>
#include <string>
#include <vector>

namespace MeshTestFiles {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;
using bwkImplementation::BinaryMeshHeader;

// A unit quad in the z = 0 plane as two triangles, with magic, colours and
// a normal of length 2 that the reader shortens to 1. Colours: opaque red,
// half-green (0.5 x 255 truncates to 127), opaque blue, transparent white.
inline std::string QuadText()
{
  return "MSH \n1\n4 2\n"
         "0 0 0  0 0 2  1 1 0 0  0 0\n"
         "1 0 0  0 0 1  1 0 0.5 0  1 0\n"
         "1 1 0  0 0 1  1 0 0 1  1 1\n"
         "0 1 0  0 0 1  0 1 1 1  0 1\n"
         "0 1 2\n0 2 3\n";
}

// What QuadText holds, as the reader must give it.
inline std::vector<MeshVertex> QuadVertices()
{
  std::vector<MeshVertex> vertices(4);
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::uint32_t colors[4] = {0xFF0000FF, 0xFF007F00, 0xFFFF0000, 0x00FFFFFF};
  for (int index = 0; index < 4; ++index) {
    vertices[index].position = Moonquill::Math::Vector3(corners[index][0], corners[index][1], 0);
    vertices[index].normal = Moonquill::Math::Vector3(0, 0, 1);
    vertices[index].color = colors[index];
    vertices[index].uv = Moonquill::Math::Vector2(corners[index][0], corners[index][1]);
  }
  return vertices;
}

inline std::vector<VertexIndex> QuadIndices()
{
  return {0, 1, 2, 0, 2, 3};
}

// A text mesh of version 2 with the given section records (each one line:
// name start count parent childCount children... 16 numbers) over the quad.
inline std::string SectionedQuadText(const std::vector<std::string>& sections)
{
  std::string text = "MSHa 2 " + std::to_string(sections.size()) + "\n";
  for (const std::string& section : sections) {
    text += section + "\n";
  }
  return text + QuadText().substr(QuadText().find("4 2"));
}

// The 16 numbers of an identity section transform.
inline std::string IdentityTransform()
{
  return "1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1";
}

// The binary file of a header and arrays, byte for byte.
inline std::string BinaryBytes(const BinaryMeshHeader& header, const std::vector<VertexIndex>& indices,
                               const std::vector<MeshVertex>& vertices)
{
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(indices.data()), indices.size() * sizeof(VertexIndex));
  bytes.append(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(MeshVertex));
  return bytes;
}

// The binary file of the quad.
inline std::string QuadBinary()
{
  BinaryMeshHeader header(6, 4);
  header.mFlags = 15;
  return BinaryBytes(header, QuadIndices(), QuadVertices());
}

// Every prefix of text that ends after a whole token and before the last.
inline std::vector<std::string> TokenPrefixes(const std::string& text)
{
  std::vector<std::string> prefixes;
  std::size_t end = 0;
  for (;;) {
    const std::size_t start = text.find_first_not_of(" \n", end);
    if (start == std::string::npos) {
      break;
    }
    end = text.find_first_of(" \n", start);
    if (end == std::string::npos) {
      break;
    }
    if (text.find_first_not_of(" \n", end) != std::string::npos) {
      prefixes.push_back(text.substr(0, end));
    }
  }
  return prefixes;
}

}  // namespace MeshTestFiles

#endif

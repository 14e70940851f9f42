#ifndef BWK_MESH_VERTEX_H
#define BWK_MESH_VERTEX_H

// The vertex of every 3D mesh and debug shape, and the index type of mesh
// triangles. The vertex has exactly the memory layout of the renderer's
// Vertex3D and of a record in a binary mesh file, so arrays of it go to
// OpenGL, to the renderer and to disk as one block.

#include "moonquill/graphics/renderer.h"
#include "moonquill/math/mq_vector.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Brasswick {

struct MeshVertex
{
  Moonquill::Math::Vector3 position;
  Moonquill::Math::Vector3 normal;  // unit length; zero for a degenerate generated face
  std::uint32_t color = 0;          // 0xAABBGGRR: red in the low byte
  Moonquill::Math::Vector2 uv;
};

// An index into a mesh's vertex array; triples (0, 1, 2), (3, 4, 5), ... are
// the triangles.
using VertexIndex = std::uint32_t;

using mqImplementation::Renderer::Vertex3D;
static_assert(std::is_trivially_copyable<MeshVertex>::value, "mesh vertices are copied as bytes");
static_assert(sizeof(MeshVertex) == 36 && sizeof(MeshVertex) == sizeof(Vertex3D), "a mesh vertex is 36 bytes");
static_assert(offsetof(MeshVertex, position) == offsetof(Vertex3D, x) && offsetof(MeshVertex, position) == 0,
              "position at byte 0");
static_assert(offsetof(MeshVertex, normal) == offsetof(Vertex3D, normalX) && offsetof(MeshVertex, normal) == 12,
              "normal at byte 12");
static_assert(offsetof(MeshVertex, color) == offsetof(Vertex3D, color) && offsetof(MeshVertex, color) == 24,
              "colour at byte 24");
static_assert(offsetof(MeshVertex, uv) == offsetof(Vertex3D, u) && offsetof(MeshVertex, uv) == 28,
              "texture coordinate at byte 28");

}  // namespace Brasswick

#endif

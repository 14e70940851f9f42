#ifndef BWK_IMPLEMENTATION_MESH_CREATION_H
#define BWK_IMPLEMENTATION_MESH_CREATION_H

// Meshes built from a caller's data, flat normals where none are given, the
// engine-wide default vertex colour, and blending one mesh between two
// others. The creators upload what they build (when a GL context exists)
// and hand it to the caller, who ends it with DestroyMesh. A check that
// fails is reported and gives null with nothing built.

#include "bwk/implementation/mesh_implementation.h"

#include <cstdint>
#include <vector>

namespace bwkImplementation {

// The colour word (red in the low byte) of vertices whose source has none;
// opaque white unless changed.
std::uint32_t GetDefaultVertexColor();
void SetDefaultVertexColor(const std::uint32_t color);

// A mesh from complete vertices. At least 3 vertices, whole triangles, and
// every index below the vertex count; without kMeshNormals in flags, flat
// normals are generated and the flag added. The second form takes the
// arrays over instead of copying them.
MeshImplementation* CreateMeshFromData(const std::vector<Brasswick::MeshVertex>& vertices,
                                       const std::vector<Brasswick::VertexIndex>& indices, const std::uint8_t flags);
MeshImplementation* CreateMeshFromData(std::vector<Brasswick::MeshVertex>&& vertices,
                                       std::vector<Brasswick::VertexIndex>&& indices, const std::uint8_t flags);

// A mesh from separate attribute arrays; normals, texture coordinates and
// colours (ARGB words, alpha in the high byte) may be null. An optional
// array whose length differs from the positions' gives null without a
// report. Vertices without colours take the default vertex colour.
MeshImplementation* CreateMeshFromData(const std::vector<Moonquill::Math::Vector3>* positions,
                                       const std::vector<Moonquill::Math::Vector3>* normals,
                                       const std::vector<Moonquill::Math::Vector2>* textureCoordinates,
                                       const std::vector<std::uint32_t>* colors,
                                       const std::vector<Brasswick::VertexIndex>* faceIndices);

// Sets every output position to start + (final - start) x tweenAmount and
// uploads the output again; normals, colours and texture coordinates stay.
// Vertex counts that differ, or an amount outside 0..1, are reported and
// change nothing.
void TweenMesh(MeshImplementation* output, const MeshImplementation* start, const MeshImplementation* final,
               float tweenAmount);

}  // namespace bwkImplementation

#endif

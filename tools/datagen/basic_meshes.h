#ifndef TOOLS_DATAGEN_BASIC_MESHES_H
#define TOOLS_DATAGEN_BASIC_MESHES_H

// The plain white meshes that graphics tint with their own colour.

#include "datagen/mesh_builder.h"

namespace Datagen {

// A sphere of radius 1 around the origin (an explosion scales it).
MeshData SphereMesh();

// A cube of edge 1 around the origin with flat faces, u v 0..1 on each.
MeshData CubeMesh();

// A 1 x 1 quad around the origin facing +Z, u and v 0..1 across it, so a
// 4 x 1 texture shows all four of its texels side by side.
MeshData ColorTileMesh();

// One lamp of the starting lights: a lens 0.54 across and 0.24 deep around
// the origin, facing +Z.
MeshData StartingLightMesh();

}  // namespace Datagen

#endif

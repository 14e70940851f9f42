#ifndef TOOLS_DATAGEN_MISSILE_MESH_H
#define TOOLS_DATAGEN_MISSILE_MESH_H

#include "datagen/mesh_builder.h"

namespace Datagen {

// A missile 0.6 m long and 0.08 m in radius around the origin, nose at -Z:
// a red nose, a white body with a dark band, and a dark tail with its
// nozzle.
MeshData MissileMesh();

}  // namespace Datagen

#endif

#ifndef TOOLS_DATAGEN_TIRE_MESH_H
#define TOOLS_DATAGEN_TIRE_MESH_H

#include "datagen/mesh_builder.h"

namespace Datagen {

// A wheel of radius 0.2625 and 0.2 m wide around the origin, its axle along
// X: grey hubs, black sidewalls and tread, and a yellow stripe across the
// tread and down both sidewalls that shows it turning. It is the same
// mirrored in x, because the physics turns every wheel half round about Y,
// so either face may look outwards.
MeshData TireMesh();

}  // namespace Datagen

#endif

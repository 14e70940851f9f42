#ifndef TOOLS_DATAGEN_STARTING_STAND_MESH_H
#define TOOLS_DATAGEN_STARTING_STAND_MESH_H

#include "datagen/mesh_builder.h"

namespace Datagen {

// The gantry of the starting lights, its origin on the ground under its
// middle, facing +Z: two posts outside |x| = 5.6 m with feet, a beam 6 m up,
// two black panels that the six lamps (|x| 3.68 to 5.17, 5.33 m up, 0.21 m
// in front) sit on, each lamp under a visor, and a chequered banner between
// them.
MeshData StartingStandMesh();

}  // namespace Datagen

#endif

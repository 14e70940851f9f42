#ifndef TOOLS_DATAGEN_ROCKET_MESH_H
#define TOOLS_DATAGEN_ROCKET_MESH_H

#include "datagen/mesh_builder.h"

namespace Datagen {

// The rocket car's body in car space (+X right, +Y up, nose at -Z), drawn
// where the chassis's collision shapes are: a blue fuselage on the middle
// capsule with an orange nose, a white stripe and a dark tail with the
// rocket nozzle, side pods on the two side capsules with arches over the
// wheels, and a glass canopy on the sphere. Nothing lies more than 0.1 m
// outside those shapes.
MeshData RocketMesh();

}  // namespace Datagen

#endif

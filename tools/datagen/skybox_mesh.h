#ifndef TOOLS_DATAGEN_SKYBOX_MESH_H
#define TOOLS_DATAGEN_SKYBOX_MESH_H

#include "datagen/mesh_builder.h"

namespace Datagen {

// The sky that follows the camera: a sphere of radius 4000 around the
// origin seen from inside, pale haze at the horizon deepening to blue at
// the zenith, dusty ground colours below the horizon.
MeshData SkyboxMesh();

}  // namespace Datagen

#endif

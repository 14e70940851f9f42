#ifndef TOOLS_DATAGEN_TEXT_MESH_WRITER_H
#define TOOLS_DATAGEN_TEXT_MESH_WRITER_H

// The readable mesh file: magic "MSHT", version 1 (no sections), vertex and
// face counts, then per vertex position, normal, colour (alpha, red, green,
// blue in 0..1) and u v, then three indices per face. Numbers carry 9
// significant digits, so every float reads back as the same float and a
// colour byte c, written as c / 255, as c again (with 6 digits 122 of the
// 256 bytes would come back one less).

#include "datagen/mesh_builder.h"

#include <string>

namespace Datagen {

std::string WriteTextMesh(const MeshData& mesh);

}  // namespace Datagen

#endif

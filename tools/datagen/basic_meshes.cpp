/*
 * Builds the basic meshes with MeshBuilder, either directly from a box or polygon or with AddLathe
 * and an ellipsoid profile.
 */
#include "datagen/basic_meshes.h"

#include "datagen/lathe.h"
#include "datagen/vertex_color.h"

namespace Datagen {

namespace {

// The two lathe frames differ only in which of +Y and +Z is the second vector.
const LatheAxis kAlongY = {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
const LatheAxis kAlongZ = {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)};

}  // namespace

MeshData SphereMesh()
{
  MeshBuilder builder;
  AddLathe(builder, kAlongY, {EllipsoidProfile(1.0f, 1.0f, 8, kWhite, 0)}, 32);
  return builder.Build();
}

MeshData CubeMesh()
{
  MeshBuilder builder;
  // Corners at ±0.5 give the edge of 1 on every side.
  builder.AddBox(Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), kWhite);
  return builder.Build();
}

MeshData ColorTileMesh()
{
  MeshBuilder builder;
  // Corners run counterclockwise as seen from +Z, matching the +Z normal passed with them.
  builder.AddFlatPolygon({Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0), Vector3(-0.5f, 0.5f, 0)},
                         kWhite, Vector3(0, 0, 1));
  return builder.Build();
}

MeshData StartingLightMesh()
{
  MeshBuilder builder;
  // Built on kAlongZ rather than kAlongY, so the lamp's axis is Z where the sphere's is Y.
  AddLathe(builder, kAlongZ, {EllipsoidProfile(0.27f, 0.12f, 6, kWhite, 0)}, 24);
  return builder.Build();
}

}  // namespace Datagen

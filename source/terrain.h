#ifndef DUNEHOWLER_TERRAIN_H
#define DUNEHOWLER_TERRAIN_H

// The race track: one triangle mesh read from theTrackMeshFile, drawn by
// the engine at twice its modelled size with the basic object program, and
// exported as world-space triangles for the physical world's static track
// body, so the car drives on what the player sees. Built after the game's
// shaders (it copies the program's handle), with the gameplay scene, and
// destroyed with it. Main thread only.

#include "bwk/graphic.h"
#include "bwk/mesh_vertex.h"

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <string>
#include <vector>

// "data/meshes/test_track.msh", under the working folder.
extern const std::string theTrackMeshFile;

class Terrain
{
public:
  // Scale 2; the graphic takes the track's mesh from the mesh manager
  // (which reports a file it cannot read) and theBasicObjectShader.
  Terrain();
  virtual ~Terrain();

  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  // Reads the track file anew (the mesh manager's copy may be older than
  // the file) and appends its positions, in world space at the drawn size,
  // and its indices, whose consecutive triples are the triangles. A file
  // that gives no mesh, no triangle, or a position beyond the float range
  // at the drawn size is reported as a data error naming the file, and
  // gives false with both vectors emptied.
  bool GetCollisionTriangles(std::vector<Moonquill::Math::Vector3>& positions,
                             std::vector<Brasswick::VertexIndex>& indices) const;

  const Moonquill::Math::Matrix4& GetTransform() const { return mTransform; }
  const Brasswick::Graphic& GetGraphic() const { return mGraphic; }

private:
  Moonquill::Math::Matrix4 mTransform;
  Brasswick::Graphic mGraphic;
};

#endif

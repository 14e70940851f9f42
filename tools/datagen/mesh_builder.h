#ifndef TOOLS_DATAGEN_MESH_BUILDER_H
#define TOOLS_DATAGEN_MESH_BUILDER_H

// Collects the vertices and triangles of one generated mesh. Callers say
// which way each triangle faces instead of ordering its corners by hand:
// Build() orders every triangle so that its corners run clockwise seen from
// that side (the engine's front faces) and leaves out triangles without
// area. A vertex either keeps the normal it was given (flat faces) or
// belongs to a smoothing group: it then gets the mean of the normals of the
// group's faces that touch its position, each weighted by the angle of its
// corner there (so that at a fold the normal lies between the faces on
// either side, however large they are). Separate vertices at one position
// (a colour edge) thus still shade as one smooth surface, while two groups
// meet at a sharp edge.

#include "bwk/mesh_vertex.h"

#include <cstdint>
#include <vector>

namespace Datagen {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

// A finished mesh: unit normals, indices in clockwise-front triples.
struct MeshData
{
  std::vector<MeshVertex> vertices;
  std::vector<VertexIndex> indices;
};

using SmoothingGroup = int;

class MeshBuilder
{
public:
  // A vertex whose normal comes from the faces of its group around it.
  VertexIndex AddSmoothVertex(const Vector3& position, std::uint32_t color, const Vector2& uv, SmoothingGroup group);

  // A vertex that keeps normal (made unit length).
  VertexIndex AddFlatVertex(const Vector3& position, const Vector3& normal, std::uint32_t color, const Vector2& uv);

  // A triangle seen from front: its corners are put in clockwise order as
  // seen from that side when the mesh is built.
  void AddTriangle(VertexIndex a, VertexIndex b, VertexIndex c, const Vector3& front);

  // A quad of four corners in order around it (either way round), as the
  // triangles a b c and a c d.
  void AddQuad(VertexIndex a, VertexIndex b, VertexIndex c, VertexIndex d, const Vector3& front);

  // A flat convex polygon with vertices of its own and its face normal;
  // corners in order around it. u and v run 0..1 over the first two edges.
  void AddFlatPolygon(const std::vector<Vector3>& corners, std::uint32_t color, const Vector3& front);

  // An axis-aligned box with flat faces facing out.
  void AddBox(const Vector3& minimum, const Vector3& maximum, std::uint32_t color);

  // Moves a vertex after the fact (the faces keep their facing side).
  Vector3& Position(VertexIndex index) { return mVertices[index].position; }

  std::size_t GetVertexCount() const { return mVertices.size(); }

  MeshData Build() const;

private:
  struct Triangle
  {
    VertexIndex corners[3];
    Vector3 front;
  };

  std::vector<MeshVertex> mVertices;
  std::vector<SmoothingGroup> mGroups;  // kFlatGroup for vertices that keep their normal
  std::vector<Triangle> mTriangles;
};

// (p2 - p0) x (p1 - p0): the normal of the side from which p0, p1, p2 run
// clockwise, as long as twice the triangle's area.
Vector3 ClockwiseFaceNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2);

}  // namespace Datagen

#endif

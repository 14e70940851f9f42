/*
 * Collects vertices, a smoothing group per vertex, and triangles that each carry the side they
 * face. Build then turns these into a MeshData. It drops triangles with almost no area and flips
 * each remaining triangle so its corners run clockwise seen from its front. It sums angle-weighted
 * unit face normals for every (group, position) of the smooth vertices, then keeps only the used
 * vertices, in the order they were added, renumbered. mVertices and mGroups grow together, one
 * entry per vertex. Position may move a vertex at any time before Build, which is the only reader
 * of positions.
 */
#include "datagen/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace Datagen {

namespace {

// Build treats any vertex in group -1 as flat, so smooth vertices must use a different group.
constexpr SmoothingGroup kFlatGroup = -1;

// Twice the area of a triangle below which it counts as none: far below
// anything the generator means to draw, far above rounding noise.
constexpr float kLeastDoubleArea = 1e-9f;

Vector3 UnitLength(const Vector3& vector)
{
  // Computed in double to keep rounding small before the result is brought back to float.
  const double length = std::sqrt(double(vector.x) * vector.x + double(vector.y) * vector.y + double(vector.z) * vector.z);
  return Vector3(float(vector.x / length), float(vector.y / length), float(vector.z / length));
}

// The angle at corner between the edges to the two others, in radians.
float CornerAngle(const Vector3& corner, const Vector3& next, const Vector3& other)
{
  const Vector3 toNext = UnitLength(next - corner);
  const Vector3 toOther = UnitLength(other - corner);
  // Rounding can push the dot product of two unit vectors just past ±1, where acos has no real
  // result; clamping keeps the angle defined.
  return std::acos(std::clamp(toNext * toOther, -1.0f, 1.0f));
}

using PositionKey = std::tuple<SmoothingGroup, float, float, float>;

// Only vertices with the same group and exactly the same float coordinates share a normal;
// positions that differ by rounding get separate ones.
PositionKey KeyOf(SmoothingGroup group, const Vector3& position)
{
  return {group, position.x, position.y, position.z};
}

}  // namespace

Vector3 ClockwiseFaceNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
  // Example: p0 (0,0,0), p1 (1,0,0) and p2 (0,1,0) give (0,0,-1), whose length 1 is twice the
  // triangle's area of 0.5.
  return (p2 - p0) ^ (p1 - p0);
}

VertexIndex MeshBuilder::AddSmoothVertex(const Vector3& position, std::uint32_t color, const Vector2& uv,
                                         SmoothingGroup group)
{
  // The normal stays empty here; Build fills it from the faces around the vertex.
  mVertices.push_back(MeshVertex{position, Vector3(), color, uv});
  mGroups.push_back(group);
  return VertexIndex(mVertices.size() - 1);
}

VertexIndex MeshBuilder::AddFlatVertex(const Vector3& position, const Vector3& normal, std::uint32_t color,
                                       const Vector2& uv)
{
  mVertices.push_back(MeshVertex{position, UnitLength(normal), color, uv});
  mGroups.push_back(kFlatGroup);
  return VertexIndex(mVertices.size() - 1);
}

void MeshBuilder::AddTriangle(VertexIndex a, VertexIndex b, VertexIndex c, const Vector3& front)
{
  mTriangles.push_back(Triangle{{a, b, c}, front});
}

// Both triangles get the same front, so each is ordered on its own even if the quad is not planar.
void MeshBuilder::AddQuad(VertexIndex a, VertexIndex b, VertexIndex c, VertexIndex d, const Vector3& front)
{
  AddTriangle(a, b, c, front);
  AddTriangle(a, c, d, front);
}

void MeshBuilder::AddFlatPolygon(const std::vector<Vector3>& corners, std::uint32_t color, const Vector3& front)
{
  // The polygon is taken as planar, so its first three corners give the normal for all of it,
  // turned to agree with front.
  Vector3 normal = ClockwiseFaceNormal(corners[0], corners[1], corners[2]);
  if (normal * front < 0.0f) {
    normal = -normal;
  }
  const Vector3 uAxis = corners[1] - corners[0];
  const Vector3 vAxis = corners.back() - corners[0];
  std::vector<VertexIndex> indices;
  for (const Vector3& corner : corners) {
    const Vector3 offset = corner - corners[0];
    // Each corner's offset is projected onto the first and last edges and divided by their squared
    // lengths. Example: a square (0,0) (2,0) (2,2) (0,2) gives the corner (2,2) the uv (4/4, 4/4)
    // = (1,1).
    const Vector2 uv((offset * uAxis) / (uAxis * uAxis), (offset * vAxis) / (vAxis * vAxis));
    indices.push_back(AddFlatVertex(corner, normal, color, uv));
  }
  // Fans out from corner 0, which covers a convex polygon. Passing normal as the front keeps every
  // triangle of the fan on the same side.
  for (std::size_t corner = 2; corner < indices.size(); ++corner) {
    AddTriangle(indices[0], indices[corner - 1], indices[corner], normal);
  }
}

void MeshBuilder::AddBox(const Vector3& minimum, const Vector3& maximum, std::uint32_t color)
{
  // Each face: the axis it faces along, and its corners in order around it.
  for (int axis = 0; axis < 3; ++axis) {
    // first and second are the other two axes in cyclic order. The corners minimum, +first,
    // +first+second and +second then run around the face.
    const int first = (axis + 1) % 3;
    const int second = (axis + 2) % 3;
    for (const bool positive : {false, true}) {
      Vector3 corner = minimum;
      corner[axis] = positive ? maximum[axis] : minimum[axis];
      std::vector<Vector3> corners(4, corner);
      corners[1][first] = maximum[first];
      corners[2][first] = maximum[first];
      corners[2][second] = maximum[second];
      corners[3][second] = maximum[second];
      Vector3 front;
      // Only the sign along the face's axis matters: AddFlatPolygon turns the computed normal to
      // agree with it, so the face points out of the box.
      front[axis] = positive ? 1.0f : -1.0f;
      AddFlatPolygon(corners, color, front);
    }
  }
}

MeshData MeshBuilder::Build() const
{
  // Triangles facing their side, and the face normals each smooth
  // position collects.
  std::vector<Triangle> triangles;
  std::map<PositionKey, Vector3> smoothNormals;
  for (Triangle triangle : mTriangles) {
    // Refers to the corners of the copy, so the swap below changes the triangle that gets pushed,
    // not mTriangles.
    VertexIndex(&corners)[3] = triangle.corners;
    Vector3 normal = ClockwiseFaceNormal(mVertices[corners[0]].position, mVertices[corners[1]].position,
                                         mVertices[corners[2]].position);
    // Magnitude is twice the triangle's area. Dropping small triangles before their normals are
    // summed means they add nothing to the normals and mark no vertex as used.
    if (normal.Magnitude() < kLeastDoubleArea) {
      continue;
    }
    if (normal * triangle.front < 0.0f) {
      std::swap(corners[1], corners[2]);
      normal = -normal;
    }
    const Vector3 unitNormal = UnitLength(normal);
    for (int corner = 0; corner < 3; ++corner) {
      const VertexIndex vertex = corners[corner];
      if (mGroups[vertex] != kFlatGroup) {
        // Weighting by corner angle makes a quad split as abc and acd add the quad's whole angle
        // at a to the normal there. Which diagonal was chosen therefore does not tilt the normal.
        smoothNormals[KeyOf(mGroups[vertex], mVertices[vertex].position)] +=
            unitNormal * CornerAngle(mVertices[vertex].position, mVertices[corners[(corner + 1) % 3]].position,
                                     mVertices[corners[(corner + 2) % 3]].position);
      }
    }
    triangles.push_back(triangle);
  }

  // Only vertices that some triangle uses, in the order they were added.
  MeshData mesh;
  // Unused vertices keep index 0, but no kept triangle refers to them, so that value is never
  // read.
  std::vector<VertexIndex> newIndex(mVertices.size(), 0);
  std::vector<bool> used(mVertices.size(), false);
  for (const Triangle& triangle : triangles) {
    for (const VertexIndex corner : triangle.corners) {
      used[corner] = true;
    }
  }
  for (std::size_t index = 0; index < mVertices.size(); ++index) {
    if (!used[index]) {
      continue;
    }
    MeshVertex vertex = mVertices[index];
    if (mGroups[index] != kFlatGroup) {
      // at() always finds the key: every used smooth vertex belongs to a kept triangle, which
      // added its key above.
      vertex.normal = UnitLength(smoothNormals.at(KeyOf(mGroups[index], vertex.position)));
    }
    newIndex[index] = VertexIndex(mesh.vertices.size());
    mesh.vertices.push_back(vertex);
  }
  // Indices are written three per triangle, in the order the triangles were kept, with their
  // flipped corner order.
  for (const Triangle& triangle : triangles) {
    for (const VertexIndex corner : triangle.corners) {
      mesh.indices.push_back(newIndex[corner]);
    }
  }
  return mesh;
}

}  // namespace Datagen

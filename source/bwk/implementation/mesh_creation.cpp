/*
 * Builds uploaded meshes either from ready vertex and index arrays or from separate position,
 * normal, texture-coordinate and colour arrays. Both paths check the triangles first, then pass
 * through BuildMesh. BuildMesh creates flat normals when the flags say none were given. TweenMesh
 * rewrites an existing mesh's positions between two others and uploads it again. A process-wide
 * default colour fills vertices that come without colours.
 */
#include "bwk/implementation/mesh_creation.h"

#include "bwk/implementation/mesh_data_check.h"

#include "moonquill/core/error.h"
#include "moonquill/math/mq_interpolation.h"

#include <memory>

namespace bwkImplementation {

namespace {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

// Read only by the attribute-array CreateMeshFromData, and only for vertices built after a change.
std::uint32_t bwkiDefaultVertexColor = 0xFFFFFFFF;

// Each triangle's normal faces the side from which its vertices run
// clockwise, the engine's front faces; a vertex that several triangles
// share keeps the normal of the last one.
void GenerateFlatNormals(std::vector<MeshVertex>& vertices, const std::vector<VertexIndex>& indices)
{
  // A trailing part triangle is skipped. Indices are not bounds-checked here, so callers pass only
  // data that CheckTriangles accepted.
  for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
    MeshVertex& v0 = vertices[indices[first]];
    MeshVertex& v1 = vertices[indices[first + 1]];
    MeshVertex& v2 = vertices[indices[first + 2]];
    const Vector3 toThird = v2.position - v0.position;
    const Vector3 toSecond = v1.position - v0.position;
    Vector3 normal;
    // The cross product is taken as (v2 − v0) × (v1 − v0), which gives the clockwise-front normal.
    Moonquill::Math::Vector3CrossProduct(&normal, &toThird, &toSecond);
    Moonquill::Math::Vector3Normalize(&normal, &normal);
    v0.normal = normal;
    v1.normal = normal;
    v2.normal = normal;
  }
}

// Fewer than three vertices, a part triangle or an index outside the
// vertices is reported; true when none of them is there.
bool CheckTriangles(std::size_t vertexCount, const std::vector<VertexIndex>* indices, const char* tooFewVertices,
                    const char* partTriangle)
{
  // Both conditions are reported before the return, so a caller sees every problem at once. Null
  // indices count as a part triangle.
  mq_error_if(vertexCount < 3, "%s", tooFewVertices);
  mq_error_if(indices == nullptr || indices->size() % 3 != 0, "%s", partTriangle);
  if (vertexCount < 3 || indices == nullptr || indices->size() % 3 != 0) {
    return false;
  }
  // The fault text is non-empty when some index is at or beyond vertexCount.
  const std::string fault = FindIndexFault(*indices, vertexCount);
  mq_error_if(!fault.empty(), "bwkExternalError: Expected face indices below the vertex count: %s.", fault.c_str());
  return fault.empty();
}

// Vertices of the attribute-array form carry ARGB colours; the vertex word
// keeps alpha and green and swaps red and blue.
std::uint32_t VertexColorFromARGB(std::uint32_t color)
{
  // Example: 0x11223344 keeps 0x11003300, moves 0x44 up to 0x440000 and brings 0x22 down, giving
  // 0x11443322.
  return (color & 0xFF00FF00) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
}

bool MatchesPositions(const void* attribute, std::size_t attributeCount, std::size_t positionCount)
{
  // An absent attribute always matches. A present one of the wrong length makes the caller return
  // nullptr without a report.
  return attribute == nullptr || attributeCount == positionCount;
}

template<typename Value>
std::size_t SizeOf(const std::vector<Value>* values)
{
  return values == nullptr ? 0 : values->size();
}

// Builds the mesh from checked data; a report thrown by the upload frees it.
MeshImplementation* BuildMesh(std::vector<MeshVertex>&& vertices, std::vector<VertexIndex>&& indices,
                              std::uint8_t flags)
{
  // The unique_ptr frees the mesh if UploadMesh throws a report; release hands ownership to the
  // caller only after a successful upload.
  std::unique_ptr<MeshImplementation> mesh(CreateMesh());
  mesh->mVertices = std::move(vertices);
  mesh->mIndices = std::move(indices);
  mesh->mFlags = flags;
  // Without given normals, flat ones are made and the flag is set, so an uploaded mesh always has
  // normals.
  if ((flags & kMeshNormals) == 0) {
    GenerateFlatNormals(mesh->mVertices, mesh->mIndices);
    mesh->mFlags |= kMeshNormals;
  }
  mesh->UploadMesh();
  return mesh.release();
}

}  // namespace

std::uint32_t GetDefaultVertexColor()
{
  return bwkiDefaultVertexColor;
}

void SetDefaultVertexColor(const std::uint32_t color)
{
  // Vertices already built keep the colour they were given.
  bwkiDefaultVertexColor = color;
}

MeshImplementation* CreateMeshFromData(const std::vector<MeshVertex>& vertices,
                                       const std::vector<VertexIndex>& indices, const std::uint8_t flags)
{
  // Copies both arrays and hands them to the overload that moves them into the mesh.
  return CreateMeshFromData(std::vector<MeshVertex>(vertices), std::vector<VertexIndex>(indices), flags);
}

MeshImplementation* CreateMeshFromData(std::vector<MeshVertex>&& vertices, std::vector<VertexIndex>&& indices,
                                       const std::uint8_t flags)
{
  if (!CheckTriangles(vertices.size(), &indices, "Expected vertex data to contain at least 3 vertices.",
                      "Expected face indices to contain sets of 3.")) {
    return nullptr;
  }
  return BuildMesh(std::move(vertices), std::move(indices), flags);
}

MeshImplementation* CreateMeshFromData(const std::vector<Vector3>* positions, const std::vector<Vector3>* normals,
                                       const std::vector<Vector2>* textureCoordinates,
                                       const std::vector<std::uint32_t>* colors,
                                       const std::vector<VertexIndex>* faceIndices)
{
  // A null positions array gives a count of 0, which CheckTriangles rejects as too few vertices.
  const std::size_t count = SizeOf(positions);
  if (!CheckTriangles(count, faceIndices, "Expected vertexPosition data to contain at least 3 vertices.",
                      "Expected faceIndices to contain sets of 3.")) {
    return nullptr;
  }
  if (!MatchesPositions(normals, SizeOf(normals), count) ||
      !MatchesPositions(textureCoordinates, SizeOf(textureCoordinates), count) ||
      !MatchesPositions(colors, SizeOf(colors), count)) {
    return nullptr;
  }

  // Positions are always present; each other flag records an array that was given.
  std::uint8_t flags = kMeshPositions;
  flags |= normals != nullptr ? kMeshNormals : 0;
  flags |= textureCoordinates != nullptr ? kMeshTextureCoordinates : 0;
  flags |= colors != nullptr ? kMeshColors : 0;
  std::vector<MeshVertex> vertices(count);
  for (std::size_t index = 0; index < count; ++index) {
    MeshVertex& vertex = vertices[index];
    vertex.position = (*positions)[index];
    // Missing normals start as zero; BuildMesh replaces them with flat ones because their flag
    // stays unset.
    vertex.normal = normals != nullptr ? (*normals)[index] : Vector3();
    vertex.uv = textureCoordinates != nullptr ? (*textureCoordinates)[index] : Vector2();
    vertex.color = colors != nullptr ? VertexColorFromARGB((*colors)[index]) : bwkiDefaultVertexColor;
  }
  // faceIndices is non-null here, since CheckTriangles refused null. It is copied, because the
  // caller keeps it.
  return BuildMesh(std::move(vertices), std::vector<VertexIndex>(*faceIndices), flags);
}

void TweenMesh(MeshImplementation* output, const MeshImplementation* start, const MeshImplementation* final,
               float tweenAmount)
{
  // A null mesh is reported and nothing is touched.
  if (output == nullptr || start == nullptr || final == nullptr) {
    mq_error_if(true, "bwkExternalError: Expected an output, a start and a final mesh to tween.");
    return;
  }
  const bool sameAsStart = output->GetVertexCount() == start->GetVertexCount();
  const bool sameAsFinal = output->GetVertexCount() == final->GetVertexCount();
  const bool amountInRange = tweenAmount >= 0.0f && tweenAmount <= 1.0f;  // false for NaN too
  // All three checks are reported before the single return below.
  mq_error_if(!sameAsStart, "Expected output to have same number of vertices as start.");
  mq_error_if(!sameAsFinal, "Expected output to have same number of vertices as final.");
  mq_error_if(!amountInRange, "Expected tweenAmount to be 0 <= tweenAmount <= 1");
  if (!sameAsStart || !sameAsFinal || !amountInRange) {
    return;
  }
  // Only positions change; the output's normals, texture coordinates and colours stay as they
  // were.
  for (std::size_t index = 0; index < output->mVertices.size(); ++index) {
    output->mVertices[index].position = Moonquill::Math::InterpolateLinear(
        tweenAmount, start->mVertices[index].position, final->mVertices[index].position);
  }
  // The old GPU buffers are released before the changed vertices are uploaded again.
  output->ClearBuffers();
  output->UploadMesh();
}

}  // namespace bwkImplementation

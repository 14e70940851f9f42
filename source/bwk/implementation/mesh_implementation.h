#ifndef BWK_IMPLEMENTATION_MESH_IMPLEMENTATION_H
#define BWK_IMPLEMENTATION_MESH_IMPLEMENTATION_H

// The one in-memory form of a triangle mesh: 36-byte vertices, 32-bit
// indices whose triples are the triangles, an optional tree of named
// sections, and the OpenGL vertex array and buffers that hold a copy of the
// vertices and indices on the graphics card. Meshes are made by the creators
// (mesh_creation.h) and the file reader (mesh_file_reader.h), usually
// through the mesh manager, and ended with DestroyMesh. Main thread only.
//
// Without a GL context (the renderer not initialised) a mesh is built and
// kept in memory but not uploaded: it draws nothing and can still be copied
// out or written to a binary file. That is how the data generator uses it.
//
// The data members are open to the engine's own code; whoever changes the
// vertices or indices of an uploaded mesh uploads it again.

#include "bwk/implementation/mesh_section.h"
#include "bwk/mesh_vertex.h"

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace bwkImplementation {

// Which attributes a mesh's source supplied.
enum MeshFlags : std::uint8_t
{
  kMeshPositions = 1,
  kMeshNormals = 2,
  kMeshTextureCoordinates = 4,
  kMeshColors = 8,
};

class MeshImplementation : public Moonquill::Core::Noncopyable
{
public:
  MeshImplementation();

  // Deletes the GL objects (when a context exists), then the memory.
  ~MeshImplementation();

  // (Re)creates the GL objects from the vertices and indices: attribute 0
  // position, 1 normal, 2 colour (normalised bytes), 3 texture coordinate,
  // matching the shader inputs every 3D program binds. The vertex array
  // object stays bound. Does nothing without a GL context.
  void UploadMesh();

  // Deletes the GL objects. Does nothing unless uploaded, and while no
  // context exists leaves everything as it is.
  void ClearBuffers();

  // Forgets the GL objects without deleting them, for when the context that
  // held them is already gone (the program's exit).
  void AbandonBuffers();

  // Draws the mesh with the current program and matrices: without sections
  // one indexed draw under the current front face, otherwise every section
  // on top of the tree (parent -1) through RenderSection. A mesh that is not
  // uploaded draws nothing.
  void Render() const;

  // Draws a section of this mesh and, below it, its children: each section's
  // vertices without the index buffer, with clockwise front faces, under the
  // transpose of its transform on top of the transforms above it. The front
  // face that was current is restored afterwards.
  void RenderSection(const MeshSection& section) const;

  // Appends to each non-null vector the attribute of every vertex in vertex
  // order (colours as the vertex words), or all indices; nothing already in
  // the vectors is removed.
  void CopyMeshData(std::vector<Moonquill::Math::Vector3>* positions, std::vector<Moonquill::Math::Vector3>* normals,
                    std::vector<Moonquill::Math::Vector2>* textureCoordinates, std::vector<std::uint32_t>* colors,
                    std::vector<Brasswick::VertexIndex>* indices) const;

  // Indices / 3, and the number of vertices.
  std::size_t GetFaceCount() const;
  std::size_t GetVertexCount() const;

  // The section at index (which must exist).
  MeshSection& GetSection(std::size_t index);
  const MeshSection& GetSection(std::size_t index) const;

  // The first section called name; null when there is none.
  MeshSection* GetSection(const std::string& name);
  const MeshSection* GetSection(const std::string& name) const;

  // Appends a copy. The caller keeps the tree sound: children and parents
  // name sections of this mesh and the vertices lie within it (the file
  // reader checks that before it adds its sections).
  void AddSection(const MeshSection& section);

  // The smallest and largest position components; both stay unchanged when
  // the mesh has no vertices.
  void ComputeBoundingBox(Moonquill::Math::Vector3* minimum, Moonquill::Math::Vector3* maximum) const;

  // The distance of the farthest vertex from the origin; -1 without vertices.
  float ComputeBoundingRadius() const;

  // Replaces the vertices, indices and flags with those of a binary mesh
  // file, drops the sections (the binary form has none) and uploads. A file that cannot be opened gives false quietly; a
  // bad file is reported with its path and what is wrong and gives false
  // with the mesh unchanged. The stream form reads from the stream's
  // position and names the mesh's name (or "an input stream") in reports;
  // the stream must tell its size (files and string streams do).
  bool LoadBinaryMesh(const std::string& filepath);
  bool LoadBinaryMesh(std::istream& input);

  // Writes the binary form: the header, the indices, the vertices (a mesh
  // never uploaded is written all the same). A mesh with more than one
  // section, a file that cannot be opened and a failed write are reported
  // and give false; a mesh with one section is written without it (the
  // format has none).
  bool SaveBinaryMesh(const std::string& filepath) const;
  bool SaveBinaryMesh(std::ostream& output) const;

  std::string mName;  // the file path for file meshes (the cache key), else ""
  int mReferenceCount = 1;
  bool mIsUploaded = false;
  std::uint32_t mVertexArrayObject = 0;
  std::uint32_t mVertexBuffer = 0;
  std::uint32_t mIndexBuffer = 0;
  std::vector<MeshSection> mSections;
  std::vector<Brasswick::MeshVertex> mVertices;
  std::vector<Brasswick::VertexIndex> mIndices;
  std::uint8_t mFlags = 0;  // MeshFlags
};

// A new empty mesh, not uploaded. The caller owns it.
MeshImplementation* CreateMesh();

// Ends a mesh: GL objects first, then memory. Null does nothing.
void DestroyMesh(MeshImplementation* mesh);

// Binds the mesh's vertex array object when it is uploaded.
void BindMesh(const MeshImplementation* mesh);

// Binds vertex array 0.
void UnbindMesh();

}  // namespace bwkImplementation

#endif

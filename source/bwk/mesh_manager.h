#ifndef BWK_MESH_MANAGER_H
#define BWK_MESH_MANAGER_H

// Every mesh the game draws, handed out as MeshHandle values. A mesh file is
// loaded once and shared through a cache keyed by its path as written (each
// user holds one reference); meshes are bound and drawn by handle; a mesh
// whose file changes on disk is replaced in place by the next
// CheckForChangedMeshes, so every holder of its handle draws the new one.
// Main thread only (the GL thread).
//
// A slot whose count reaches zero is freed and given to the next mesh. The
// meshes still held when the program ends are freed from memory only: their
// GL context is gone by then.

#include "bwk/mesh_vertex.h"

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bwkImplementation {
class MeshImplementation;
}

namespace Brasswick {

// An index into the mesh table; 0xFFFFFFFF is invalid.
using MeshHandle = std::uint32_t;

// 0xFFFFFFFF, the handle of no mesh.
MeshHandle InvalidMeshHandle();

class MeshManager : public Moonquill::Core::Noncopyable
{
public:
  MeshManager();

  // The mesh of a file: a path already loaded gives its handle with one
  // more reference; otherwise the file is read (see mesh_file_reader.h),
  // cached under the path and watched for changes. A file that gives no
  // mesh is reported ("bwkError: Could not create mesh from file ...", with
  // why when the reader did not report it: missing, a folder, no mesh file)
  // and gives InvalidMeshHandle.
  MeshHandle CreateMeshFromFile(const std::string& filepath);

  // One more reference to a valid handle; returns it. The invalid handle is
  // reported and returned.
  MeshHandle CreateMeshFromHandle(const MeshHandle& meshHandle);

  // An unnamed mesh (neither cached nor watched) from data, as the creators
  // of mesh_creation.h take it. Data they refuse is reported and gives
  // InvalidMeshHandle.
  MeshHandle CreateMeshFromData(const std::vector<MeshVertex>& vertices, const std::vector<VertexIndex>& indices,
                                const std::uint8_t flags);
  MeshHandle CreateMeshFromData(const std::vector<Moonquill::Math::Vector3>* positions,
                                const std::vector<Moonquill::Math::Vector3>* normals,
                                const std::vector<Moonquill::Math::Vector2>* textureCoordinates,
                                const std::vector<std::uint32_t>* colors,
                                const std::vector<VertexIndex>* faceIndices);

  // Drops one reference; the last one deletes the mesh (GL objects too),
  // forgets its path in the cache and frees the slot. A handle that names
  // no mesh is reported and changes nothing.
  void DestroyMesh(const MeshHandle& meshHandle);

  // Binds the mesh's vertex array object, or vertex array 0 for the invalid
  // handle; nothing when the handle is the one this last bound.
  void BindMesh(const MeshHandle& meshHandle);

  // Draws the mesh with the current program and matrices. A handle that
  // names no mesh is reported and draws nothing.
  void RenderMesh(const MeshHandle& meshHandle);

  // The hot-reload poll: every cached mesh whose file changed is read again
  // and, when that gives a mesh, replaces the old one under the same handle
  // with the same count. The read runs under throw-on-error: a file the
  // reader reports (broken, or half-written when the poll sees it) is
  // logged and the old mesh stays; a file that cannot be read keeps it too.
  void CheckForChangedMeshes();

private:
  MeshHandle mBoundMesh;
};

// The single mesh manager.
extern MeshManager& theMeshManager;

}  // namespace Brasswick

namespace bwkImplementation {

// The mesh behind a handle. A handle beyond the table (the invalid one
// included) or of a freed slot is reported and gives null.
MeshImplementation* GetMesh(const Brasswick::MeshHandle& meshHandle);

}  // namespace bwkImplementation

#endif

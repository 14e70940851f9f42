/*
 * Hands out meshes by handle. A handle is an index into the table's slot vector, and a file's mesh
 * is shared through a path-to-handle cache, with a reference count per mesh. Creating from a
 * cached path only counts up; DestroyMesh counts down and at zero frees the slot and the cache
 * entry, so later registrations reuse the slot. Every loaded file is watched, and
 * CheckForChangedMeshes swaps a changed file's new mesh into the same slot, so existing handles
 * draw it unchanged. All of this shares the one function-local static table.
 */
#include "bwk/mesh_manager.h"

#include "bwk/implementation/mesh_creation.h"
#include "bwk/implementation/mesh_file_reader.h"
#include "bwk/implementation/mesh_implementation.h"
#include "bwk/implementation/run_catching_reports.h"

#include "moonquill/core/directory_watcher.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include <memory>
#include <unordered_map>

namespace {

using Brasswick::MeshHandle;
using bwkImplementation::MeshImplementation;

// Returned by every failed creation, and compared against by BindMesh and CreateMeshFromHandle.
constexpr MeshHandle kInvalidMeshHandle = 0xFFFFFFFF;

// The manager's engine-wide state. What is left in the table at exit goes
// from memory only: the GL context that held its objects is gone by then.
struct MeshTable
{
  // A slot's index is its mesh's handle.
  std::vector<MeshImplementation*> mMeshes;  // null: a free slot
  // Only meshes with a non-empty name enter it.
  std::unordered_map<std::string, MeshHandle> mFileCache;
  mqImplementation::DirectoryWatcher mWatcher;

  MeshTable() = default;
  MeshTable(const MeshTable&) = delete;
  MeshTable& operator=(const MeshTable&) = delete;

  ~MeshTable()
  {
    for (MeshImplementation* mesh : mMeshes) {
      if (mesh != nullptr) {
        mesh->AbandonBuffers();
        bwkImplementation::DestroyMesh(mesh);
      }
    }
  }
};

// Built on first use, so no static initialiser can find it unbuilt.
MeshTable& Table()
{
  static MeshTable table;
  return table;
}

// The single manager that theMeshManager refers to.
Brasswick::MeshManager bwkiMeshManager;

MeshHandle GetMeshHandle(const std::string& filepath)
{
  const auto cached = Table().mFileCache.find(filepath);
  return cached == Table().mFileCache.end() ? kInvalidMeshHandle : cached->second;
}

void IncrementMeshReference(const MeshHandle& meshHandle)
{
  if (MeshImplementation* mesh = bwkImplementation::GetMesh(meshHandle)) {
    ++mesh->mReferenceCount;
  }
}

// Puts the mesh (now owned by the table) in the first free slot, or a new
// one; a named mesh is cached under its name and its file watched.
MeshHandle RegisterMesh(MeshImplementation* mesh)
{
  MeshTable& table = Table();
  MeshHandle handle = 0;
  // First free slot: with slots [A, null, B] the mesh gets handle 1; with none free it is appended
  // at the end.
  while (handle < table.mMeshes.size() && table.mMeshes[handle] != nullptr) {
    ++handle;
  }
  if (handle == table.mMeshes.size()) {
    table.mMeshes.push_back(mesh);
  }
  else {
    table.mMeshes[handle] = mesh;
  }
  if (!mesh->mName.empty()) {
    // A path already cached is reported; the earlier handle keeps the cache entry, and the new
    // mesh is registered anyway.
    const bool inserted = table.mFileCache.emplace(mesh->mName, handle).second;
    mq_error_if(!inserted, "bwkInternalError: Loading mesh already in cache!");
    table.mWatcher.WatchFile(mesh->mName);
  }
  return handle;
}

void ReleaseMesh(const MeshHandle& meshHandle)
{
  MeshImplementation* mesh = bwkImplementation::GetMesh(meshHandle);
  if (mesh == nullptr) {
    return;
  }
  // A count at zero or below is reported, and nothing is freed.
  if (mesh->mReferenceCount <= 0) {
    mq_error_if(true, "bwkInternalError: Should never be 0 references to mesh data.");
    return;
  }
  if (--mesh->mReferenceCount > 0) {
    return;
  }
  // The file stays watched; a mesh loaded from it again finds it so.
  const auto cached = Table().mFileCache.find(mesh->mName);
  // The entry is erased only when it points at this handle, so a path whose entry belongs to
  // another slot keeps it.
  if (cached != Table().mFileCache.end() && cached->second == meshHandle) {
    Table().mFileCache.erase(cached);
  }
  // The slot is cleared before the mesh is destroyed, and the next registration may take this
  // handle.
  Table().mMeshes[meshHandle] = nullptr;
  bwkImplementation::DestroyMesh(mesh);
}

// Registers a mesh a creator made, or reports that it made none.
MeshHandle RegisterCreatedMesh(MeshImplementation* mesh)
{
  if (mesh == nullptr) {
    mq_error_if(true, "bwkError: Could not create mesh from data.");
    return kInvalidMeshHandle;
  }
  return RegisterMesh(mesh);
}

// Reads the changed file of a cached mesh again and puts the new mesh in
// the old one's slot, with its count and name.
void ReloadMesh(const std::string& filepath, MeshHandle meshHandle)
{
  std::unique_ptr<MeshImplementation> reloaded;
  std::string report;
  // A report during the reload ends only the reload: the old mesh keeps its slot, and the handle
  // goes on drawing it.
  if (!bwkImplementation::RunCatchingReports(
          [&] { reloaded.reset(bwkImplementation::CreateMeshFromFile(filepath)); }, &report)) {
    Moonquill::Core::Log("Mesh \"%s\" was not reloaded, the one loaded before stays: %s\n", filepath.c_str(),
                         report.c_str());
    return;
  }
  MeshImplementation* old = bwkImplementation::GetMesh(meshHandle);
  // A null mesh without a report, or a slot freed meanwhile, leaves the table as it is; the
  // unique_ptr then frees any reloaded mesh.
  if (reloaded == nullptr || old == nullptr) {
    return;
  }
  // Count and name carry over, so holders of the handle and the cache entry see nothing change but
  // the data.
  reloaded->mReferenceCount = old->mReferenceCount;
  reloaded->mName = old->mName;
  Table().mMeshes[meshHandle] = reloaded.release();
  bwkImplementation::DestroyMesh(old);
}

}  // namespace

namespace bwkImplementation {

MeshImplementation* GetMesh(const MeshHandle& meshHandle)
{
  const std::vector<MeshImplementation*>& meshes = Table().mMeshes;
  if (meshHandle >= meshes.size()) {
    mq_error_if(true, "bwkError: Attempting to get a mesh that does not exist! Invalid Handle.");
    return nullptr;
  }
  // A freed slot is reported, and its null is returned.
  mq_error_if(meshes[meshHandle] == nullptr,
              "bwkError: Should never have a nullptr mesh, was a mesh deleted more than once?");
  return meshes[meshHandle];
}

}  // namespace bwkImplementation

namespace Brasswick {

MeshManager& theMeshManager = bwkiMeshManager;

MeshHandle InvalidMeshHandle()
{
  return kInvalidMeshHandle;
}

MeshManager::MeshManager() : mBoundMesh(kInvalidMeshHandle) {}

MeshHandle MeshManager::CreateMeshFromFile(const std::string& filepath)
{
  // A path already loaded returns its handle with one more reference, and the file is not read
  // again.
  const MeshHandle cached = GetMeshHandle(filepath);
  if (cached != kInvalidMeshHandle) {
    IncrementMeshReference(cached);
    return cached;
  }
  std::string whyNone;
  MeshImplementation* mesh = bwkImplementation::CreateMeshFromFile(filepath, &whyNone);
  if (mesh == nullptr) {
    // The reader's reason is appended after ": " only when it gave one.
    const std::string because = whyNone.empty() ? std::string() : ": " + whyNone;
    mq_error_if(true, "bwkError: Could not create mesh from file \"%s\"%s.", filepath.c_str(), because.c_str());
    return kInvalidMeshHandle;
  }
  // Named by its path so that RegisterMesh caches and watches it.
  mesh->mName = filepath;
  return RegisterMesh(mesh);
}

MeshHandle MeshManager::CreateMeshFromHandle(const MeshHandle& meshHandle)
{
  // Only the sentinel is checked here; any other bad handle is reported by GetMesh inside
  // IncrementMeshReference and still returned.
  if (meshHandle == kInvalidMeshHandle) {
    mq_error_if(true, "bwkExternalError: The meshHandle must be a valid mesh handle.");
    return kInvalidMeshHandle;
  }
  IncrementMeshReference(meshHandle);
  return meshHandle;
}

MeshHandle MeshManager::CreateMeshFromData(const std::vector<MeshVertex>& vertices,
                                           const std::vector<VertexIndex>& indices, const std::uint8_t flags)
{
  return RegisterCreatedMesh(bwkImplementation::CreateMeshFromData(vertices, indices, flags));
}

MeshHandle MeshManager::CreateMeshFromData(const std::vector<Moonquill::Math::Vector3>* positions,
                                           const std::vector<Moonquill::Math::Vector3>* normals,
                                           const std::vector<Moonquill::Math::Vector2>* textureCoordinates,
                                           const std::vector<std::uint32_t>* colors,
                                           const std::vector<VertexIndex>* faceIndices)
{
  return RegisterCreatedMesh(
      bwkImplementation::CreateMeshFromData(positions, normals, textureCoordinates, colors, faceIndices));
}

void MeshManager::DestroyMesh(const MeshHandle& meshHandle)
{
  ReleaseMesh(meshHandle);
}

void MeshManager::BindMesh(const MeshHandle& meshHandle)
{
  // mBoundMesh lets a second bind of the same handle in a row do nothing.
  if (meshHandle == mBoundMesh) {
    return;
  }
  if (meshHandle == kInvalidMeshHandle) {
    bwkImplementation::UnbindMesh();
  }
  else if (const MeshImplementation* mesh = bwkImplementation::GetMesh(meshHandle)) {
    bwkImplementation::BindMesh(mesh);
  }
  else {
    // When GetMesh reports, mBoundMesh keeps the handle that was bound before.
    return;
  }
  mBoundMesh = meshHandle;
}

void MeshManager::RenderMesh(const MeshHandle& meshHandle)
{
  if (const MeshImplementation* mesh = bwkImplementation::GetMesh(meshHandle)) {
    // Binds on every call, without consulting or updating mBoundMesh.
    bwkImplementation::BindMesh(mesh);
    mesh->Render();
  }
}

void MeshManager::CheckForChangedMeshes()
{
  for (const std::string& filepath : Table().mWatcher.GetChangedFiles()) {
    const MeshHandle handle = GetMeshHandle(filepath);
    // A watched file with no cached mesh, whose last reference was released, is passed over.
    if (handle != kInvalidMeshHandle) {
      ReloadMesh(filepath, handle);
    }
  }
}

}  // namespace Brasswick

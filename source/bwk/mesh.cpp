/*
 * Wraps one MeshImplementation that the object owns for its whole life. Every section getter and
 * setter goes through the two FindSection overloads, which report a bad index or name and return
 * null, so the callers only have to fall back to "", the identity or doing nothing.
 */
#include "bwk/mesh.h"

#include "bwk/implementation/mesh_file_reader.h"
#include "bwk/implementation/mesh_implementation.h"

#include "moonquill/core/error.h"

namespace Brasswick {

Mesh::Mesh(const std::string& filepath) :
  mMesh(bwkImplementation::CreateMeshFromFile(filepath)),
  mFilepath(filepath)
{
  // The object stays usable with no mesh; GetSectionCount then returns 0.
  mq_error_if(mMesh == nullptr, "bwkError: Unable to load mesh from file: \"%s\".", filepath.c_str());
}

Mesh::~Mesh()
{
  bwkImplementation::DestroyMesh(mMesh);
}

std::size_t Mesh::GetSectionCount() const
{
  // Zero when loading failed, which the index FindSection relies on.
  return mMesh == nullptr ? 0 : mMesh->mSections.size();
}

std::string Mesh::GetSectionName(std::size_t sectionIndex) const
{
  const bwkImplementation::MeshSection* section = FindSection(sectionIndex);
  return section == nullptr ? std::string() : section->mName;
}

Matrix4 Mesh::GetSectionTransform(std::size_t sectionIndex) const
{
  const bwkImplementation::MeshSection* section = FindSection(sectionIndex);
  return section == nullptr ? Matrix4() : section->mTransform;
}

Matrix4 Mesh::GetSectionTransform(const std::string& sectionName) const
{
  const bwkImplementation::MeshSection* section = FindSection(sectionName);
  return section == nullptr ? Matrix4() : section->mTransform;
}

void Mesh::SetSectionTransform(const Matrix4& transform, std::size_t sectionIndex)
{
  bwkImplementation::MeshSection* section = FindSection(sectionIndex);
  if (section != nullptr) {
    section->mTransform = transform;
  }
}

void Mesh::SetSectionTransform(const Matrix4& transform, const std::string& sectionName)
{
  bwkImplementation::MeshSection* section = FindSection(sectionName);
  if (section != nullptr) {
    section->mTransform = transform;
  }
}

void Mesh::Render() const
{
  if (mMesh != nullptr) {
    mMesh->Render();
  }
}

bwkImplementation::MeshSection* Mesh::FindSection(std::size_t sectionIndex) const
{
  // With no mesh the count is 0, so every index is reported here rather than read through a null
  // mesh.
  if (sectionIndex >= GetSectionCount()) {
    mq_error_if(true, "bwkError: Section index %zu is out of range: the mesh \"%s\" has %zu sections.", sectionIndex,
        mFilepath.c_str(), GetSectionCount());
    return nullptr;
  }
  return &mMesh->GetSection(sectionIndex);
}

bwkImplementation::MeshSection* Mesh::FindSection(const std::string& sectionName) const
{
  // With no mesh the name lookup is skipped, and the same "no section" report follows.
  bwkImplementation::MeshSection* section = mMesh == nullptr ? nullptr : mMesh->GetSection(sectionName);
  mq_error_if(section == nullptr, "bwkError: The mesh did not have a section with name \"%s\".", sectionName.c_str());
  return section;
}

}  // namespace Brasswick

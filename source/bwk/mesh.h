#ifndef BWK_MESH_H
#define BWK_MESH_H

// A mesh of named sections loaded from one file and owned by this object,
// with its section transforms open by index or by name: what an animation
// player animates. The game itself draws its meshes through the mesh
// manager instead. Main thread only.
//
// A file that does not load is reported, and the object then holds no
// mesh: it has no sections, every section access is reported as out of
// range or unknown, and Render draws nothing.

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_matrix.h"

#include <cstddef>
#include <string>

namespace bwkImplementation {
class MeshImplementation;
struct MeshSection;
}

namespace Brasswick {

using Moonquill::Math::Matrix4;

class Mesh : public Moonquill::Core::Noncopyable
{
public:
  // Loads the file (text or binary mesh). A file that cannot be read is
  // reported as "bwkError: Unable to load mesh from file".
  explicit Mesh(const std::string& filepath);
  ~Mesh();

  std::size_t GetSectionCount() const;

  // A copy of the name; "" after a report for an index past the end.
  std::string GetSectionName(std::size_t sectionIndex) const;

  // A copy of the section's transform; the identity after a report for an
  // index past the end or an unknown name.
  Matrix4 GetSectionTransform(std::size_t sectionIndex) const;
  Matrix4 GetSectionTransform(const std::string& sectionName) const;

  // Replaces the section's transform. An index past the end or an unknown
  // name is reported and nothing is written.
  void SetSectionTransform(const Matrix4& transform, std::size_t sectionIndex);
  void SetSectionTransform(const Matrix4& transform, const std::string& sectionName);

  // Draws the mesh with the current program and matrices.
  void Render() const;

private:
  // The section, or null after a report.
  bwkImplementation::MeshSection* FindSection(std::size_t sectionIndex) const;
  bwkImplementation::MeshSection* FindSection(const std::string& sectionName) const;

  bwkImplementation::MeshImplementation* mMesh;
  std::string mFilepath;  // for reports
};

}  // namespace Brasswick

#endif

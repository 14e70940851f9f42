#ifndef BWK_IMPLEMENTATION_MESH_SECTION_H
#define BWK_IMPLEMENTATION_MESH_SECTION_H

// One node of a mesh's section tree: a named run of vertices drawn with its
// own transform, inside the transforms of the sections above it.

#include "moonquill/math/mq_matrix.h"

#include <string>
#include <vector>

namespace bwkImplementation {

struct MeshSection
{
  std::string mName;                 // one word: the text format reads it so
  std::vector<unsigned int> mChildren;  // indexes into the mesh's section array
  int mParent = -1;                  // index of the parent section; -1 at the top
  // The local transform, stored transposed to the renderer's convention: a
  // file writes the translation in elements 3, 7 and 11.
  Moonquill::Math::Matrix4 mTransform;
  unsigned int mStartIndex = 0;    // first vertex of the section
  unsigned int mTotalIndices = 0;  // number of vertices of the section
};

// Why sections cannot be drawn safely over vertexCount vertices, or "" when
// they can: every section's vertices lie within the vertices, parents and
// children are indexes of sections, no section is the child of two sections
// and the child links hold no cycle (drawing follows them).
std::string FindSectionTreeFault(const std::vector<MeshSection>& sections, std::size_t vertexCount);

}  // namespace bwkImplementation

#endif

#ifndef BWK_IMPLEMENTATION_TEXT_MESH_PARSER_H
#define BWK_IMPLEMENTATION_TEXT_MESH_PARSER_H

// The text mesh forms ("MSH"): the tokens after the magic, or the whole of
// an older file without one, turned into vertices, indices and sections.
// Every token, every count against the bytes left (before anything is
// allocated), every index and the section tree are checked.

#include "bwk/implementation/mesh_section.h"
#include "bwk/mesh_vertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bwkImplementation {

enum class TextMeshLayout
{
  // After the four bytes of magic ("MSH" and one more byte): a version,
  // sections from version 2 on, colours in every vertex.
  WithMagic,
  // The older layout without magic: no version, no sections, no colours,
  // and the old axis convention, turned into the engine's.
  Older,
};

struct TextMeshContent
{
  std::vector<Brasswick::MeshVertex> mVertices;
  std::vector<Brasswick::VertexIndex> mIndices;
  std::vector<MeshSection> mSections;
  std::uint8_t mFlags = 0;  // MeshFlags the layout supplies
};

// Parses the characters of a whole file from begin to end (the magic of
// WithMagic is passed over). False with *fault naming the line and what is
// wrong when the text does not make a mesh.
bool ParseTextMesh(const char* begin, const char* end, TextMeshLayout layout, TextMeshContent* content,
                   std::string* fault);

}  // namespace bwkImplementation

#endif

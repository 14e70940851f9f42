/*
 * Turns a text mesh file into TextMeshContent. TextMeshParser reads through one MeshTokenizer in
 * file order: the optional version and sections, the two counts, the vertices, the indices, and
 * last a check of the section tree. Each count is weighed against the bytes left before its list
 * is resized, so no list gets more entries than the remaining text could hold numbers for. A fault
 * found deep down is noted on the tokenizer (by a failed read or by its Fail), and the level above
 * wraps it with Describe and a context such as "vertex 7", which ParseTextMesh hands back.
 */
#include "bwk/implementation/text_mesh_parser.h"

#include "bwk/implementation/mesh_creation.h"
#include "bwk/implementation/mesh_implementation.h"
#include "bwk/implementation/mesh_tokenizer.h"

#include "moonquill/math/mq_math.h"

namespace bwkImplementation {

namespace {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;

// The fewest numbers each record takes, to weigh counts against the bytes
// left: a section's name, start, count, parent, child count and 16
// transform numbers; a vertex's position, normal, colour (with magic) and
// texture coordinate.
constexpr std::uint64_t kSectionTokens = 21;
// Numbers a vertex takes: 3 + 3 + 4 + 2 with colours, 3 + 3 + 2 without.
constexpr std::uint64_t kVertexTokensWithMagic = 12;
constexpr std::uint64_t kVertexTokensOlder = 8;
constexpr std::uint32_t kFewestVertices = 3;
constexpr std::size_t kMagicSize = 4;

// A colour channel (0 to 1) as a byte; values outside are clamped first, as
// the multiplication would otherwise wrap or leave the integer range.
std::uint32_t ChannelByte(float channel)
{
  // Truncates rather than rounds: 0.5 gives 127.5, stored as 127; 1.0 gives 255.
  return std::uint32_t(Moonquill::Math::Clamp(channel, 0.0f, 1.0f) * 255.0f) & 0xFF;
}

// The older files' axes: z points the other way, and so do the normal's x
// and y; texture rows run from the top.
void ConvertOlderAxes(MeshVertex& vertex)
{
  vertex.position.z = -vertex.position.z;
  vertex.normal.x = -vertex.normal.x;
  vertex.normal.y = -vertex.normal.y;
  vertex.uv.y = 1.0f - vertex.uv.y;
}

class TextMeshParser
{
public:
  TextMeshParser(const char* begin, const char* end, TextMeshLayout layout, TextMeshContent* content) :
      mTokens(begin, end), mLayout(layout), mContent(*content)
  {
  }

  bool Parse()
  {
    // The flags are set before anything is read, so they depend only on the layout, even when
    // parsing fails.
    mContent.mFlags = mLayout == TextMeshLayout::WithMagic
                          ? kMeshPositions | kMeshNormals | kMeshTextureCoordinates | kMeshColors
                          : kMeshPositions | kMeshNormals | kMeshTextureCoordinates;
    if (mLayout == TextMeshLayout::WithMagic) {
      // When the text is shorter than the magic, SkipBytes stops at the end and the version read
      // then fails.
      mTokens.SkipBytes(kMagicSize);
      if (!ReadVersionAndSections()) {
        return false;
      }
    }
    std::uint32_t vertexCount = 0;
    std::uint32_t faceCount = 0;
    if (!mTokens.ReadUnsigned(&vertexCount)) {
      return Fail("the vertex count");
    }
    if (!mTokens.ReadUnsigned(&faceCount)) {
      return Fail("the face count");
    }
    // Only the vertex count has a lower bound; zero faces pass.
    if (vertexCount < kFewestVertices) {
      mTokens.Fail("a mesh needs at least 3 vertices, the file has " + std::to_string(vertexCount));
      return Fail("the vertex count");
    }
    const std::uint64_t vertexTokens =
        mLayout == TextMeshLayout::WithMagic ? kVertexTokensWithMagic : kVertexTokensOlder;
    // Both products are taken in 64 bits (vertexCount is widened by the uint64_t constant), so
    // neither can wrap. Example: 1000 vertices and 500 faces in WithMagic need at least 12000 +
    // 1500 = 13500 bytes left.
    if (!Fits(vertexCount * vertexTokens + faceCount * std::uint64_t(3),
              std::to_string(vertexCount) + " vertices and " + std::to_string(faceCount) + " faces")) {
      return Fail("the counts");
    }
    // Short-circuits in this order: indices are read only after all vertices, since each index is
    // checked against the vertex count, and the section tree comes last.
    return ReadVertices(vertexCount) && ReadIndices(faceCount) && CheckSections();
  }

  const std::string& Fault() const { return mFault; }

private:
  bool Fail(const std::string& context)
  {
    // Describe reports the tokenizer's last fault under this context, the level at which the fault
    // surfaced.
    mFault = mTokens.Describe(context);
    return false;
  }

  // No file holds more numbers than it has bytes left.
  bool Fits(std::uint64_t numbers, const std::string& announced)
  {
    // Every number takes at least one byte, so a count that needs more numbers than there are
    // bytes left cannot be met and is refused before any resize.
    if (numbers <= mTokens.RemainingBytes()) {
      return true;
    }
    return mTokens.Fail("the file announces " + announced + ", more than the " +
                        std::to_string(mTokens.RemainingBytes()) + " bytes left can hold");
  }

  bool ReadFloats(float* values, int count)
  {
    for (int index = 0; index < count; ++index) {
      if (!mTokens.ReadFloat(&values[index])) {
        return false;
      }
    }
    return true;
  }

  bool ReadVersionAndSections()
  {
    std::uint32_t version = 0;
    if (!mTokens.ReadUnsigned(&version)) {
      return Fail("the version");
    }
    // Versions 0 and 1 carry no sections, and mSections is left as it was.
    if (version < 2) {
      return true;
    }
    std::uint32_t sectionCount = 0;
    if (!mTokens.ReadUnsigned(&sectionCount)) {
      return Fail("the section count");
    }
    if (!Fits(sectionCount * kSectionTokens, std::to_string(sectionCount) + " sections")) {
      return Fail("the section count");
    }
    mContent.mSections.resize(sectionCount);
    for (std::uint32_t index = 0; index < sectionCount; ++index) {
      if (!ReadSection(mContent.mSections[index], sectionCount)) {
        // ReadSection returns false without a context of its own; the section's index is added
        // here.
        return Fail("section " + std::to_string(index));
      }
    }
    return true;
  }

  bool ReadSection(MeshSection& section, std::uint32_t sectionCount)
  {
    std::uint32_t parent = 0;
    std::uint32_t childCount = 0;
    if (!mTokens.ReadWord(&section.mName) || !mTokens.ReadUnsigned(&section.mStartIndex) ||
        !mTokens.ReadUnsigned(&section.mTotalIndices) || !mTokens.ReadUnsigned(&parent)) {
      return false;
    }
    // The section count itself stands for no parent.
    if (parent > sectionCount) {
      // Example with 3 sections: 0 to 2 name a section, 3 means no parent (-1), and 4 is refused.
      return mTokens.Fail("parent " + std::to_string(parent) + ", but there are " + std::to_string(sectionCount) +
                          " sections");
    }
    section.mParent = parent == sectionCount ? -1 : int(parent);
    // The child count is weighed against the bytes left before mChildren is resized to it.
    if (!mTokens.ReadUnsigned(&childCount) || !Fits(childCount, std::to_string(childCount) + " children")) {
      return false;
    }
    section.mChildren.resize(childCount);
    for (unsigned int& child : section.mChildren) {
      if (!mTokens.ReadUnsigned(&child)) {
        return false;
      }
    }
    float transform[16];
    if (!ReadFloats(transform, 16)) {
      return false;
    }
    section.mTransform = Moonquill::Math::Matrix4(transform);
    return true;
  }

  bool ReadVertices(std::uint32_t vertexCount)
  {
    mContent.mVertices.resize(vertexCount);
    for (std::uint32_t index = 0; index < vertexCount; ++index) {
      if (!ReadVertex(mContent.mVertices[index])) {
        return Fail("vertex " + std::to_string(index));
      }
    }
    return true;
  }

  bool ReadVertex(MeshVertex& vertex)
  {
    if (!ReadFloats(vertex.position, 3) || !ReadFloats(vertex.normal, 3)) {
      return false;
    }
    // Normalised as read, before the older layout's sign flips, which keep its length.
    vertex.normal.Normalize();
    if (mLayout == TextMeshLayout::WithMagic) {
      float alphaRedGreenBlue[4];
      if (!ReadFloats(alphaRedGreenBlue, 4)) {
        return false;
      }
      // The file gives alpha, red, green, blue; the word puts alpha high, then blue, then green,
      // with red in the low byte. Example: 1, 1, 0, 0 gives 0xFF0000FF.
      vertex.color = ChannelByte(alphaRedGreenBlue[0]) << 24 | ChannelByte(alphaRedGreenBlue[3]) << 16 |
                     ChannelByte(alphaRedGreenBlue[2]) << 8 | ChannelByte(alphaRedGreenBlue[1]);
    }
    else {
      vertex.color = GetDefaultVertexColor();
    }
    if (!ReadFloats(vertex.uv, 2)) {
      return false;
    }
    if (mLayout == TextMeshLayout::Older) {
      // Applied after the texture coordinate is read, since it flips uv.y too.
      ConvertOlderAxes(vertex);
    }
    return true;
  }

  bool ReadIndices(std::uint32_t faceCount)
  {
    const std::size_t vertexCount = mContent.mVertices.size();
    mContent.mIndices.resize(std::size_t(faceCount) * 3);
    for (std::size_t index = 0; index < mContent.mIndices.size(); ++index) {
      VertexIndex& value = mContent.mIndices[index];
      if (!mTokens.ReadUnsigned(&value)) {
        return Fail("index " + std::to_string(index));
      }
      // Example: with 4 vertices, indices 0 to 3 pass and 4 is refused.
      if (value >= vertexCount) {
        mTokens.Fail(std::to_string(value) + " is not below the vertex count " + std::to_string(vertexCount));
        return Fail("index " + std::to_string(index));
      }
    }
    return true;
  }

  bool CheckSections()
  {
    // An empty string from FindSectionTreeFault means success; anything else becomes the fault as
    // it stands, with no line from the tokenizer.
    mFault = FindSectionTreeFault(mContent.mSections, mContent.mVertices.size());
    return mFault.empty();
  }

  MeshTokenizer mTokens;
  TextMeshLayout mLayout;
  TextMeshContent& mContent;
  std::string mFault;
};

}  // namespace

bool ParseTextMesh(const char* begin, const char* end, TextMeshLayout layout, TextMeshContent* content,
                   std::string* fault)
{
  // The parser writes straight into *content, so after a failure it holds whatever was read up to
  // the fault.
  TextMeshParser parser(begin, end, layout, content);
  if (parser.Parse()) {
    return true;
  }
  *fault = parser.Fault();
  return false;
}

}  // namespace bwkImplementation

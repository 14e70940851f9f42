/*
 * Implements the mesh. Vertices and indices live in CPU vectors; UploadMesh copies them into one
 * vertex buffer and one index buffer recorded in a vertex array object. ClearBuffers deletes those
 * objects again and runs at the start of each upload and in the destructor. Render binds that
 * array and draws either all indices at once or, when sections exist, each top-level section
 * through RenderSection, which walks the tree and pushes one renderer matrix per section. The
 * other methods read only the CPU copies: copying attributes out, counting, finding sections and
 * computing bounds.
 */
#include "bwk/implementation/mesh_implementation.h"

#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"

#include <algorithm>
#include <cmath>

namespace bwkImplementation {

namespace {

using Brasswick::MeshVertex;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

// One vertex attribute as the upload binds it; the locations are those
// every 3D program binds its inputs to before linking.
struct MeshAttribute
{
  GLuint location;
  GLint components;
  GLenum type;
  GLboolean normalized;
  std::size_t offset;
};

// Offsets come from offsetof on MeshVertex, so they follow its layout if members move. Colour is
// four unsigned bytes normalised to 0..1.
constexpr MeshAttribute kMeshAttributes[] = {
    {0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position)},    // "vertexPosition"
    {1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal)},      // "vertexNormal"
    {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, color)},  // "vertexColor"
    {3, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv)},          // "vertexTextureUV"
};

// Appends what each vertex holds at member to output.
template<typename Value>
void AppendEach(const std::vector<MeshVertex>& vertices, Value MeshVertex::*member, std::vector<Value>* output)
{
  // A null output means the caller did not ask for this attribute.
  if (output == nullptr) {
    return;
  }
  output->reserve(output->size() + vertices.size());
  for (const MeshVertex& vertex : vertices) {
    output->push_back(vertex.*member);
  }
}

// The first section called name in sections (const or not), or null.
template<typename Sections>
auto FindSection(Sections& sections, const std::string& name) -> decltype(&sections.front())
{
  // The return type follows the constness of sections, so one template serves both name lookups.
  const auto found = std::find_if(sections.begin(), sections.end(),
                                  [&name](const MeshSection& section) { return section.mName == name; });
  return found == sections.end() ? nullptr : &*found;
}

}  // namespace

MeshImplementation::MeshImplementation() = default;

MeshImplementation::~MeshImplementation()
{
  ClearBuffers();
}

void MeshImplementation::UploadMesh()
{
  // Existing objects are deleted first, so uploading again after the data changes does not leave
  // the earlier names behind.
  ClearBuffers();
  if (!mqiRendererInitialized) {
    return;
  }
  glCall(glGenVertexArrays(1, &mVertexArrayObject));
  // Marked at once, so that a report thrown by a later call still leads to
  // the names made so far being deleted with the mesh.
  mIsUploaded = true;
  glCall(glBindVertexArray(mVertexArrayObject));

  glCall(glGenBuffers(1, &mVertexBuffer));
  glCall(glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer));
  // The byte size is the count times sizeof(MeshVertex); for example, 3 vertices of 36 bytes give
  // 108.
  glCall(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(MeshVertex)), mVertices.data(),
                      GL_STATIC_DRAW));
  for (const MeshAttribute& attribute : kMeshAttributes) {
    // With an array buffer bound, GL reads this pointer as a byte offset into that buffer.
    glCall(glVertexAttribPointer(attribute.location, attribute.components, attribute.type, attribute.normalized,
                                 GLsizei(sizeof(MeshVertex)), reinterpret_cast<const void*>(attribute.offset)));
    glCall(glEnableVertexAttribArray(attribute.location));
  }

  // The vertex array object records this binding.
  glCall(glGenBuffers(1, &mIndexBuffer));
  glCall(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer));
  // The indices are 32-bit, matching the GL_UNSIGNED_INT that Render draws with.
  glCall(glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mIndices.size() * sizeof(Brasswick::VertexIndex)),
                      mIndices.data(), GL_STATIC_DRAW));
}

void MeshImplementation::ClearBuffers()
{
  // Without a context the names cannot be deleted, so the mesh stays marked as uploaded and
  // nothing changes.
  if (!mIsUploaded || !mqiRendererInitialized) {
    return;
  }
  // The mesh's own array is bound first, so the disables below apply to it and not to whichever
  // array is current.
  glCall(glBindVertexArray(mVertexArrayObject));
  for (const MeshAttribute& attribute : kMeshAttributes) {
    glCall(glDisableVertexAttribArray(attribute.location));
  }
  glCall(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
  glCall(glDeleteBuffers(1, &mIndexBuffer));
  glCall(glBindBuffer(GL_ARRAY_BUFFER, 0));
  glCall(glDeleteBuffers(1, &mVertexBuffer));
  glCall(glBindVertexArray(0));
  glCall(glDeleteVertexArrays(1, &mVertexArrayObject));
  // Zeroing the names and the flag makes a second call do nothing.
  AbandonBuffers();
}

void MeshImplementation::AbandonBuffers()
{
  mIsUploaded = false;
  mVertexArrayObject = 0;
  mVertexBuffer = 0;
  mIndexBuffer = 0;
}

void MeshImplementation::Render() const
{
  if (!mIsUploaded) {
    return;
  }
  BindMesh(this);
  // Without sections, the whole index buffer is drawn once; for example, 12 indices give 4
  // triangles.
  if (mSections.empty()) {
    glCall(glDrawElements(GL_TRIANGLES, GLsizei(mIndices.size()), GL_UNSIGNED_INT, nullptr));
    return;
  }
  for (const MeshSection& section : mSections) {
    // Children are reached through their parents' child links inside RenderSection, not by this
    // loop.
    if (section.mParent == -1) {
      RenderSection(section);
    }
  }
}

void MeshImplementation::RenderSection(const MeshSection& section) const
{
  // The 3D pass runs inside the 2D pass, whose front faces later drawing
  // relies on, so the winding in force is put back afterwards.
  GLint frontFace = GL_CW;
  glCall(glGetIntegerv(GL_FRONT_FACE, &frontFace));
  glCall(glFrontFace(GL_CW));

  // Walked with a stack of its own rather than by recursion, so that a deep
  // tree cannot exhaust the call stack.
  struct Visit
  {
    const MeshSection* section;
    std::size_t nextChild;
  };
  std::vector<Visit> path;
  // Each section pushes one matrix and is drawn before its children, so a child's transform
  // multiplies on top of its parent's. The matching pop comes once its last child is done. For
  // root A with children B and C: push and draw A, push and draw B, pop B, push and draw C, pop C,
  // pop A.
  const auto enter = [&path](const MeshSection& entered) {
    mqImplementation::Renderer::PushMatrix();
    mqImplementation::Renderer::MultiplyMatrix(entered.mTransform.GetTransposed());
    // glDrawArrays reads vertices directly, so mStartIndex and mTotalIndices count vertices, not
    // entries of the index buffer.
    glCall(glDrawArrays(GL_TRIANGLES, GLint(entered.mStartIndex), GLsizei(entered.mTotalIndices)));
    path.push_back(Visit{&entered, 0});
  };
  enter(section);
  while (!path.empty()) {
    // The reference is used only before enter calls push_back, which may reallocate path; the
    // child index is read and nextChild advanced first.
    Visit& visit = path.back();
    if (visit.nextChild < visit.section->mChildren.size()) {
      const unsigned int child = visit.section->mChildren[visit.nextChild++];
      enter(mSections[child]);
    }
    else {
      mqImplementation::Renderer::PopMatrix();
      path.pop_back();
    }
  }

  glCall(glFrontFace(GLenum(frontFace)));
}

void MeshImplementation::CopyMeshData(std::vector<Vector3>* positions, std::vector<Vector3>* normals,
                                      std::vector<Vector2>* textureCoordinates, std::vector<std::uint32_t>* colors,
                                      std::vector<Brasswick::VertexIndex>* indices) const
{
  AppendEach(mVertices, &MeshVertex::position, positions);
  AppendEach(mVertices, &MeshVertex::normal, normals);
  AppendEach(mVertices, &MeshVertex::uv, textureCoordinates);
  AppendEach(mVertices, &MeshVertex::color, colors);
  if (indices != nullptr) {
    indices->insert(indices->end(), mIndices.begin(), mIndices.end());
  }
}

std::size_t MeshImplementation::GetFaceCount() const
{
  // One or two trailing indices that do not make a whole triangle are not counted; for example, 7
  // indices give 2.
  return mIndices.size() / 3;
}

std::size_t MeshImplementation::GetVertexCount() const
{
  return mVertices.size();
}

MeshSection& MeshImplementation::GetSection(std::size_t index)
{
  return mSections[index];
}

const MeshSection& MeshImplementation::GetSection(std::size_t index) const
{
  return mSections[index];
}

MeshSection* MeshImplementation::GetSection(const std::string& name)
{
  return FindSection(mSections, name);
}

const MeshSection* MeshImplementation::GetSection(const std::string& name) const
{
  return FindSection(mSections, name);
}

void MeshImplementation::AddSection(const MeshSection& section)
{
  mSections.push_back(section);
}

void MeshImplementation::ComputeBoundingBox(Vector3* minimum, Vector3* maximum) const
{
  if (mVertices.empty()) {
    return;
  }
  *minimum = mVertices.front().position;
  *maximum = mVertices.front().position;
  // Both corners are seeded from the first vertex rather than from zero, so a mesh lying wholly
  // off the origin keeps its own bounds. For example, points (1,2,3) and (4,5,6) give (1,2,3) and
  // (4,5,6).
  for (const MeshVertex& vertex : mVertices) {
    for (int axis = 0; axis < 3; ++axis) {
      if (vertex.position[axis] < (*minimum)[axis]) {
        (*minimum)[axis] = vertex.position[axis];
      }
      if (vertex.position[axis] > (*maximum)[axis]) {
        (*maximum)[axis] = vertex.position[axis];
      }
    }
  }
}

float MeshImplementation::ComputeBoundingRadius() const
{
  if (mVertices.empty()) {
    return -1.0f;
  }
  // Squared lengths are compared and one square root is taken at the end. For example, the
  // farthest point (3,4,0) gives 25, then 5.
  float largestSquared = 0.0f;
  for (const MeshVertex& vertex : mVertices) {
    largestSquared = std::max(largestSquared, vertex.position.MagnitudeSquared());
  }
  return std::sqrt(largestSquared);
}

MeshImplementation* CreateMesh()
{
  return new MeshImplementation();
}

void DestroyMesh(MeshImplementation* mesh)
{
  delete mesh;
}

void BindMesh(const MeshImplementation* mesh)
{
  // A mesh that is null or never uploaded leaves the current vertex array bound.
  if (mesh != nullptr && mesh->mIsUploaded) {
    glCall(glBindVertexArray(mesh->mVertexArrayObject));
  }
}

void UnbindMesh()
{
  glCall(glBindVertexArray(0));
}

}  // namespace bwkImplementation

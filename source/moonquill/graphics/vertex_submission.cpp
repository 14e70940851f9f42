// The drawing half of the renderer: vertex arrays handed to OpenGL with the
// current program, texture and matrices, through one streaming buffer per
// context.

#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"

#include <algorithm>
#include <cstring>

namespace {

using mqImplementation::Renderer::PrimitiveType;
using mqImplementation::Renderer::Vertex2D;
using mqImplementation::Renderer::Vertex3D;

// One vertex attribute as the draw calls bind it.
struct AttributeLayout
{
  GLuint index;
  GLint components;
  GLenum type;
  GLboolean normalized;
  std::size_t offset;
};

constexpr AttributeLayout kVertex2DLayout[] = {
    {0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, x)},
    {1, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex2D, color)},
    {2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, u)},
};

constexpr AttributeLayout kVertex3DLayout[] = {
    {0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex3D, x)},
    {1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex3D, normalX)},
    {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex3D, color)},
    {3, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex3D, u)},
};

GLenum PrimitiveMode(const PrimitiveType& type)
{
  return mqImplementation::Renderer::mqiPrimitiveModes[static_cast<std::size_t>(type)];
}

// One vertex array object and one buffer per context, reused by every draw
// call: making and deleting them per call cost as much as the drawing.
// Each call appends its vertices behind the previous call's, and the buffer
// grows to the largest call seen. OpenGL ES 2.0 has no vertex array objects;
// its default vertex state serves instead. The names belong to the context
// they were made in: a new context (a new renderer generation) makes its
// own, and ReleaseVertexStream deletes them before the context goes.
//
// Where the context offers buffer storage, the buffer is mapped once for
// good and each call copies its vertices straight into it. Any upload
// through GL (glBufferSubData, or a map and unmap per call) made the
// software rasteriser store its whole fragment state again for the draw
// that followed, which cost more than the draw itself. Since calls only ever append, no
// write lands where an earlier draw reads; when the buffer is full a new one
// takes its place and the old one is deleted, which GL defers until the
// draws queued on it are done. Without buffer storage, a full buffer is
// orphaned (given fresh storage, so that the driver need not wait for draws
// still reading the old one) and filled from the start.
struct VertexStream
{
  std::uint64_t generation = 0;
  GLuint vertexArray = 0;
  GLuint buffer = 0;
  std::size_t capacity = 0;
  std::size_t used = 0;
  bool persistent = false;
  void* mapping = nullptr;
};

VertexStream sVertexStream;

// The smallest buffer made, so that a frame of small calls replaces it
// rarely.
constexpr std::size_t kMinimumStreamCapacity = 64 * 1024;

constexpr GLbitfield kPersistentMapping = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

bool ContextHasBufferStorage()
{
  return !mqImplementation::Renderer::IsESContext() && GLEW_ARB_buffer_storage && glBufferStorage != nullptr;
}

// Binds the stream's vertex array (not on ES) and buffer, making them first
// in a new context.
VertexStream& BindVertexStream()
{
  VertexStream& stream = sVertexStream;
  const bool useVertexArray = !mqImplementation::Renderer::IsESContext();
  if (stream.buffer == 0 || stream.generation != mqImplementation::Renderer::RendererGeneration()) {
    stream = VertexStream{};
    stream.generation = mqImplementation::Renderer::RendererGeneration();
    stream.persistent = ContextHasBufferStorage();
    if (useVertexArray) {
      glCall(glGenVertexArrays(1, &stream.vertexArray));
    }
    glCall(glGenBuffers(1, &stream.buffer));
  }
  if (useVertexArray) {
    glCall(glBindVertexArray(stream.vertexArray));
  }
  glCall(glBindBuffer(GL_ARRAY_BUFFER, stream.buffer));
  return stream;
}

// Gives the bound stream at least size bytes of fresh storage, mapped for
// good where the context has buffer storage.
void RenewVertexStreamStorage(VertexStream& stream, std::size_t size)
{
  const bool hadStorage = stream.capacity != 0;
  stream.capacity = std::max({stream.capacity, size, kMinimumStreamCapacity});
  stream.used = 0;
  const auto capacity = static_cast<GLsizeiptr>(stream.capacity);
  if (!stream.persistent) {
    glCall(glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW));
    return;
  }
  // Storage once given cannot change: a new buffer takes the old one's place.
  if (hadStorage) {
    glCall(glDeleteBuffers(1, &stream.buffer));
    glCall(glGenBuffers(1, &stream.buffer));
    glCall(glBindBuffer(GL_ARRAY_BUFFER, stream.buffer));
  }
  glCall(glBufferStorage(GL_ARRAY_BUFFER, capacity, nullptr, kPersistentMapping));
  glCall(stream.mapping = glMapBufferRange(GL_ARRAY_BUFFER, 0, capacity, kPersistentMapping));
}

// Copies the vertices into the bound buffer at offset through a mapping of
// that range alone. No earlier draw reads this range, so the driver need
// not wait for them (a plain upload into a buffer that queued draws still
// use makes a software rasteriser finish them first).
void WriteThroughRangeMapping(std::size_t offset, const void* vertices, std::size_t size)
{
  void* target = nullptr;
  glCall(target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                                   GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT));
  if (target != nullptr) {
    std::memcpy(target, vertices, size);
    glCall(glUnmapBuffer(GL_ARRAY_BUFFER));
  }
}

// Copies vertexCount vertices into the bound stream buffer and returns the
// index of the first one there. The vertices start at a multiple of stride,
// so that every call reads the buffer with the same attribute pointers and
// only the first vertex of the draw changes, which the driver handles
// without setting up its vertex state anew.
std::size_t AppendToVertexStream(VertexStream& stream, const void* vertices, std::size_t vertexCount,
                                 std::size_t stride)
{
  const std::size_t size = vertexCount * stride;
  stream.used = (stream.used + stride - 1) / stride * stride;
  if (stream.used + size > stream.capacity) {
    RenewVertexStreamStorage(stream, size);
  }
  const std::size_t offset = stream.used;
  stream.used += size;
  if (stream.persistent) {
    if (stream.mapping != nullptr) {
      std::memcpy(static_cast<char*>(stream.mapping) + offset, vertices, size);
    }
    else {
      // The failed mapping was reported; the next call tries a new buffer.
      stream.used = stream.capacity;
    }
  }
  else if (mqImplementation::Renderer::IsESContext()) {
    glCall(glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), vertices));
  }
  else {
    WriteThroughRangeMapping(offset, vertices, size);
  }
  return offset / stride;
}

template<std::size_t kAttributeCount>
void DrawVertexBuffer(const PrimitiveType& type, const void* vertices, std::size_t vertexCount, std::size_t stride,
                      const AttributeLayout (&layout)[kAttributeCount])
{
  VertexStream& stream = BindVertexStream();
  const std::size_t first = AppendToVertexStream(stream, vertices, vertexCount, stride);
  for (const AttributeLayout& attribute : layout) {
    glCall(glVertexAttribPointer(attribute.index, attribute.components, attribute.type, attribute.normalized,
                                 static_cast<GLsizei>(stride), reinterpret_cast<const void*>(attribute.offset)));
    glCall(glEnableVertexAttribArray(attribute.index));
  }
  glCall(glDrawArrays(PrimitiveMode(type), static_cast<GLint>(first), static_cast<GLsizei>(vertexCount)));
  for (const AttributeLayout& attribute : layout) {
    glCall(glDisableVertexAttribArray(attribute.index));
  }
  glCall(glBindBuffer(GL_ARRAY_BUFFER, 0));
  if (stream.vertexArray != 0) {
    glCall(glBindVertexArray(0));
  }
}

// The fixed-function pipeline blends with the same premultiplied function
// as the shader path, so the colour is premultiplied here as the built-in
// vertex shader does it.
void LegacyColor(std::uint32_t colorABGR)
{
  const std::uint32_t alpha = colorABGR >> 24;
  const auto premultiplied = [alpha](std::uint32_t channel) {
    return static_cast<GLubyte>((channel & 0xFF) * alpha / 255);
  };
  glColor4ub(premultiplied(colorABGR), premultiplied(colorABGR >> 8), premultiplied(colorABGR >> 16),
             static_cast<GLubyte>(alpha));
}

void LegacyVertex(const Vertex2D& vertex)
{
  glTexCoord2f(vertex.u, vertex.v);
  LegacyColor(vertex.color);
  glVertex2f(vertex.x, vertex.y);
}

void LegacyVertex(const Vertex3D& vertex)
{
  glTexCoord2f(vertex.u, vertex.v);
  LegacyColor(vertex.color);
  glVertex3f(vertex.x, vertex.y, vertex.z);
}

template<typename Vertex>
void DrawImmediate(const PrimitiveType& type, const Vertex* vertices, std::size_t vertexCount)
{
  glBegin(PrimitiveMode(type));
  for (std::size_t index = 0; index < vertexCount; ++index) {
    LegacyVertex(vertices[index]);
  }
  glEnd();
}

template<typename Vertex, std::size_t kAttributeCount>
void Render(const PrimitiveType& type, const Vertex* vertices, std::size_t vertexCount,
            const AttributeLayout (&layout)[kAttributeCount])
{
  if (vertexCount == 0) {
    return;
  }
  if (mqImplementation::Renderer::IsLegacyOpenGL()) {
    DrawImmediate(type, vertices, vertexCount);
    return;
  }
  DrawVertexBuffer(type, vertices, vertexCount, sizeof(Vertex), layout);
}

}  // namespace

namespace mqImplementation::Renderer {

void Render2D(const PrimitiveType& type, const Vertex2D* vertices, const std::size_t& vertexCount)
{
  Render(type, vertices, vertexCount, kVertex2DLayout);
}

void Render3D(const PrimitiveType& type, const Vertex3D* vertices, const std::size_t& vertexCount)
{
  Render(type, vertices, vertexCount, kVertex3DLayout);
}

void ReleaseVertexStream()
{
  VertexStream& stream = sVertexStream;
  if (stream.buffer != 0 && stream.generation == RendererGeneration()) {
    if (stream.vertexArray != 0) {
      glCall(glDeleteVertexArrays(1, &stream.vertexArray));
    }
    glCall(glDeleteBuffers(1, &stream.buffer));
  }
  stream = VertexStream{};
}

void RenderQuad(const Vector2& topLeft, const Vector2& bottomRight, const std::uint32_t& colorABGR, float minU,
                float minV, float maxU, float maxV)
{
  // Bottom-left, top-left, bottom-right, top-right: both triangles of the
  // strip run clockwise on the y-down screen.
  const Vertex2D vertices[4] = {
      {topLeft.x, bottomRight.y, colorABGR, minU, maxV},
      {topLeft.x, topLeft.y, colorABGR, minU, minV},
      {bottomRight.x, bottomRight.y, colorABGR, maxU, maxV},
      {bottomRight.x, topLeft.y, colorABGR, maxU, minV},
  };
  Render2D(PrimitiveType::TriangleStrip, vertices, 4);
}

}  // namespace mqImplementation::Renderer

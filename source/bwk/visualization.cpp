/*
 * Each object has two shape layers, filled by the Temporary and Persistent calls that forward to
 * the layers' Add methods and drawn by Render with one renderer call for each vertex list. The
 * program handle is one file-level variable, so SetShader from anywhere changes it for every
 * object. WithVisualizationShader guards each draw: without a handle it reports and draws nothing,
 * otherwise it pushes the program and pops it afterwards. DrawAxes builds a throwaway layer and
 * leaves every object's layers alone.
 */
#include "bwk/visualization.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/renderer.h"

namespace {

using Brasswick::MeshVertex;
using Brasswick::ShaderHandle;
using Moonquill::Math::Vector3;
using mqImplementation::Renderer::PrimitiveType;

// Packed ARGB axis colours: the first three for the positive x, y and z halves, the last three for
// the negative halves drawn with includeNegative.
constexpr std::uint32_t kAxisColorRight = 0xFFFF0000;
constexpr std::uint32_t kAxisColorUp = 0xFF00FF00;
constexpr std::uint32_t kAxisColorForward = 0xFF0000FF;
constexpr std::uint32_t kAxisColorLeft = 0xFF880000;
constexpr std::uint32_t kAxisColorDown = 0xFF008800;
constexpr std::uint32_t kAxisColorBack = 0xFF000088;

// Shared by every Visualization through the static SetShader and GetShader; -1 means no program
// has been set, which WithVisualizationShader checks before each draw.
ShaderHandle bwkiVisualizationShader = -1;

// The strips of the persistent layer lie across the world's up.
const Vector3 kUp(0.0f, 1.0f, 0.0f);

// One renderer call draws a whole list, so a layer costs at most one call for lines and one for
// triangles; the cast needs MeshVertex to match the renderer's 3D vertex field for field.
void Draw(const PrimitiveType& type, const std::vector<MeshVertex>& vertices)
{
  // A mesh vertex is laid out as the renderer's 3D vertex.
  mqImplementation::Renderer::Render3D(
      type, reinterpret_cast<const mqImplementation::Renderer::Vertex3D*>(vertices.data()), vertices.size());
}

// Binds the visualization program around draw; without one, reports and
// draws nothing.
template<typename DrawShapes>
void WithVisualizationShader(DrawShapes drawShapes)
{
  if (bwkiVisualizationShader == -1) {
    mq_error_if(true, "Expected visualization shader handle to have been set before Render call.");
    return;
  }
  // Push and pop keep the caller's bound program: PushShader saves the current handle and uploads
  // the renderer's matrices, and PopShader binds the saved handle again, so drawShapes must leave
  // its own pushes balanced.
  Brasswick::theShaderManager.PushShader(bwkiVisualizationShader);
  drawShapes();
  Brasswick::theShaderManager.PopShader();
}

}  // namespace

namespace Brasswick {

Visualization::Visualization() : mVisible(true) {}

Visualization::~Visualization() = default;

void Visualization::TemporaryLine(const Vector3& from, const Vector3& to, const std::uint32_t& color)
{
  mTemporary.AddLine(from, to, color);
}

void Visualization::TemporaryLines(const std::vector<Vector3>& pointList, const std::uint32_t& color, bool closed)
{
  mTemporary.AddLines(pointList, color, closed);
}

void Visualization::TemporaryArrow(const Vector3& from, const Vector3& to, const std::uint32_t& color,
                                   float headSize)
{
  mTemporary.AddArrow(from, to, color, headSize);
}

void Visualization::TemporaryCircle(const Vector3& center, float radius, const std::uint32_t& color,
                                    bool horizontal)
{
  mTemporary.AddCircle(center, radius, color, horizontal);
}

void Visualization::TemporaryCircles(const std::vector<Vector3>& pointList, float radius, const std::uint32_t& color,
                                     bool horizontal)
{
  // One circle for each point, all with the same radius and colour; an empty list adds nothing.
  for (const Vector3& center : pointList) {
    mTemporary.AddCircle(center, radius, color, horizontal);
  }
}

void Visualization::TemporaryTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                      const std::uint32_t& color)
{
  mTemporary.AddTriangle(a, b, c, color);
}

void Visualization::TemporaryBox(const Vector2& corner, float width, float height, const std::uint32_t& color)
{
  mTemporary.AddBox(corner, width, height, color);
}

void Visualization::TemporaryStrip(const std::vector<Vector3>& pointList, const std::uint32_t& color, float width,
                                   bool closed, const Vector3& normal)
{
  mTemporary.AddStrip(pointList, color, width, closed, normal);
}

void Visualization::PersistentLine(const Vector3& from, const Vector3& to, const std::uint32_t& color)
{
  mPersistent.AddLine(from, to, color);
}

void Visualization::PersistentLines(const std::vector<Vector3>& pointList, const std::uint32_t& color, bool closed)
{
  mPersistent.AddLines(pointList, color, closed);
}

void Visualization::PersistentArrow(const Vector3& from, const Vector3& to, const std::uint32_t& color,
                                    float headSize)
{
  mPersistent.AddArrow(from, to, color, headSize);
}

void Visualization::PersistentCircle(const Vector3& center, float radius, const std::uint32_t& color,
                                     bool horizontal)
{
  mPersistent.AddCircle(center, radius, color, horizontal);
}

void Visualization::PersistentCircles(const std::vector<Vector3>& pointList, float radius,
                                      const std::uint32_t& color, bool horizontal)
{
  for (const Vector3& center : pointList) {
    mPersistent.AddCircle(center, radius, color, horizontal);
  }
}

void Visualization::PersistentTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                       const std::uint32_t& color)
{
  mPersistent.AddTriangle(a, b, c, color);
}

void Visualization::PersistentBox(const Vector2& corner, float width, float height, const std::uint32_t& color)
{
  mPersistent.AddBox(corner, width, height, color);
}

void Visualization::PersistentStrip(const std::vector<Vector3>& pointList, const std::uint32_t& color, float width,
                                    bool closed)
{
  mPersistent.AddStrip(pointList, color, width, closed, kUp);
}

void Visualization::Clear(bool clearPersistent)
{
  // The temporary layer is emptied on every call; the persistent one only when asked, through
  // ClearPersistent.
  mTemporary.Clear();
  if (clearPersistent) {
    ClearPersistent();
  }
}

void Visualization::ClearPersistent()
{
  mPersistent.Clear();
}

void Visualization::Render()
{
  if (!mVisible) {
    return;
  }
  // Four draws in a fixed order: temporary lines, temporary triangles, then persistent lines and
  // persistent triangles.
  WithVisualizationShader([this] {
    Draw(PrimitiveType::Lines, mTemporary.mLines);
    Draw(PrimitiveType::Triangles, mTemporary.mTriangles);
    Draw(PrimitiveType::Lines, mPersistent.mLines);
    Draw(PrimitiveType::Triangles, mPersistent.mTriangles);
  });
}

void Visualization::SetShader(const ShaderHandle& shaderHandle)
{
  bwkiVisualizationShader = shaderHandle;
}

const ShaderHandle& Visualization::GetShader()
{
  // A reference to the shared variable, so it reads any later SetShader.
  return bwkiVisualizationShader;
}

void Visualization::DrawAxes(float length, bool includeNegative)
{
  // A local layer: the axes are drawn once here and dropped on return, so they must be drawn again
  // every frame to stay on screen.
  bwkImplementation::ShapeLayer axes;
  axes.AddLine(Vector3(), Vector3(length, 0.0f, 0.0f), kAxisColorRight);
  axes.AddLine(Vector3(), Vector3(0.0f, length, 0.0f), kAxisColorUp);
  axes.AddLine(Vector3(), Vector3(0.0f, 0.0f, length), kAxisColorForward);
  if (includeNegative) {
    axes.AddLine(Vector3(), Vector3(-length, 0.0f, 0.0f), kAxisColorLeft);
    axes.AddLine(Vector3(), Vector3(0.0f, -length, 0.0f), kAxisColorDown);
    axes.AddLine(Vector3(), Vector3(0.0f, 0.0f, -length), kAxisColorBack);
  }
  WithVisualizationShader([&axes] { Draw(PrimitiveType::Lines, axes.mLines); });
}

}  // namespace Brasswick

#ifndef BWK_VISUALIZATION_H
#define BWK_VISUALIZATION_H

// Coloured debug lines and triangles in world space, drawn in one go with
// the visualization program. Each object keeps two layers: a temporary one
// that its owner empties every frame (Clear(false) before adding the
// frame's shapes) and a persistent one that stays until cleared. Rendering
// draws both layers and clears nothing. Main thread only.
//
// Colours are packed ARGB words (alpha in bits 24-31). All shapes of one
// list go to OpenGL in one draw, and the lists keep their capacity across
// clears, so a frame of many lines costs one upload and one draw a list.
//
// The program is one for all objects, set once by the game's shader set-up
// (SetShader); rendering or drawing axes without one is reported and draws
// nothing.

#include "bwk/implementation/shape_layer.h"
#include "bwk/mesh_vertex.h"
#include "bwk/shader_manager.h"

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <vector>

namespace Brasswick {

class Visualization : public Moonquill::Core::Noncopyable
{
public:
  using Vector2 = Moonquill::Math::Vector2;
  using Vector3 = Moonquill::Math::Vector3;

  // Empty and visible.
  Visualization();
  virtual ~Visualization();

  // The temporary layer. Lines: a polyline from each point to the next,
  // closed from the last to the first on request; fewer than 2 points is
  // reported and adds nothing. Arrow: the shaft and two head lines spread
  // across the world's y axis. Circle: 25 points around centre, in the xz
  // plane when horizontal, else the xy plane. Box: the rectangle from
  // corner at z = 0, in both windings. Strip: a ribbon of the given width
  // along the points, its side direction across normal; fewer than 2 points
  // is reported and adds nothing.
  void TemporaryLine(const Vector3& from, const Vector3& to, const std::uint32_t& color);
  void TemporaryLines(const std::vector<Vector3>& pointList, const std::uint32_t& color, bool closed);
  void TemporaryArrow(const Vector3& from, const Vector3& to, const std::uint32_t& color, float headSize);
  void TemporaryCircle(const Vector3& center, float radius, const std::uint32_t& color, bool horizontal);
  void TemporaryCircles(const std::vector<Vector3>& pointList, float radius, const std::uint32_t& color,
                        bool horizontal);
  void TemporaryTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const std::uint32_t& color);
  void TemporaryBox(const Vector2& corner, float width, float height, const std::uint32_t& color);
  void TemporaryStrip(const std::vector<Vector3>& pointList, const std::uint32_t& color, float width, bool closed,
                      const Vector3& normal);

  // The same shapes in the persistent layer; the strip lies across the
  // world's up (0, 1, 0).
  void PersistentLine(const Vector3& from, const Vector3& to, const std::uint32_t& color);
  void PersistentLines(const std::vector<Vector3>& pointList, const std::uint32_t& color, bool closed);
  void PersistentArrow(const Vector3& from, const Vector3& to, const std::uint32_t& color, float headSize);
  void PersistentCircle(const Vector3& center, float radius, const std::uint32_t& color, bool horizontal);
  void PersistentCircles(const std::vector<Vector3>& pointList, float radius, const std::uint32_t& color,
                         bool horizontal);
  void PersistentTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const std::uint32_t& color);
  void PersistentBox(const Vector2& corner, float width, float height, const std::uint32_t& color);
  void PersistentStrip(const std::vector<Vector3>& pointList, const std::uint32_t& color, float width, bool closed);

  // Empties the temporary layer, and with clearPersistent the persistent
  // one too.
  void Clear(bool clearPersistent);
  void ClearPersistent();

  // A hidden object draws nothing; its shapes stay.
  void SetVisible(bool visible) { mVisible = visible; }
  bool IsVisible() const { return mVisible; }

  // Draws both layers (lines, then triangles) with the visualization
  // program in the current model space; the bound program is the same
  // afterwards.
  virtual void Render();

  // The layers' vertices: two a line, three a triangle.
  const bwkImplementation::ShapeLayer& GetTemporaryShapes() const { return mTemporary; }
  const bwkImplementation::ShapeLayer& GetPersistentShapes() const { return mPersistent; }

  // The program of all debug drawing; -1 until set.
  static void SetShader(const ShaderHandle& shaderHandle);
  static const ShaderHandle& GetShader();

  // Draws the axes from the origin of the current model space at once,
  // storing nothing: x red, y green, z blue, and with includeNegative the
  // negative halves in darker shades.
  static void DrawAxes(float length, bool includeNegative);

private:
  bwkImplementation::ShapeLayer mTemporary;
  bwkImplementation::ShapeLayer mPersistent;
  bool mVisible;
};

}  // namespace Brasswick

#endif

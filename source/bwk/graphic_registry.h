#ifndef BWK_GRAPHIC_REGISTRY_H
#define BWK_GRAPHIC_REGISTRY_H

// The list of visible 3D graphics that the perspective scene draws once a
// frame. It does not own them: graphics join when built or shown and leave
// when hidden or destroyed. One registry for the whole program, built on
// first use and outliving every graphic. Main thread only.

#include "bwk/graphic.h"

#include "moonquill/math/mq_matrix.h"

#include <vector>

namespace Brasswick {

class GraphicRegistry
{
public:
  // Appends the graphic, without looking for it first.
  void AddGraphic(Graphic* graphic);

  // Removes every entry of the graphic; the last entry takes each freed
  // place, so the order of the others changes (A, B, C without A is C, B).
  void RemoveGraphic(Graphic* graphic);

  // Draws every listed graphic that has a mesh, in list order, under the
  // view matrix: binds its shader (unless -1) and texture (unless invalid),
  // sets "materialColor" on the bound program to its colour as (red,
  // green, blue, alpha), and draws its mesh under its transform. The model
  // matrix is as before afterwards; the view matrix stays set.
  void RenderGraphics(const Moonquill::Math::Matrix4& viewMatrix);

  // The listed graphics in their order.
  const std::vector<Graphic*>& GetGraphics() const { return mGraphics; }

private:
  std::vector<Graphic*> mGraphics;
};

// The registry every graphic joins.
GraphicRegistry& TheGraphicRegistry();

}  // namespace Brasswick

#endif

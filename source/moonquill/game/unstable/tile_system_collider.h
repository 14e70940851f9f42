#ifndef MOONQUILL_GAME_UNSTABLE_TILE_SYSTEM_COLLIDER_H
#define MOONQUILL_GAME_UNSTABLE_TILE_SYSTEM_COLLIDER_H

// The collision geometry of a tile system: a flat list of shapes, one box
// per solid tile, in the tile system's own pixel space (y down). Tests are
// linear in the number of shapes; there is no spatial index. Main thread
// only.

#include "moonquill/math/mq_vector.h"
#include "moonquill/math/unstable/bounding_volume.h"

#include <vector>

namespace Moonquill::Game::Unstable {

class TileSystemCollider
{
public:
  struct Object
  {
    Math::Unstable::BoundingVolume volume;
    Math::Vector2 position;  // the centre of the volume
  };

  void AddObject(const Math::Unstable::BoundingVolume& volume, const Math::Vector2& position);
  void ClearObjects();
  const std::vector<Object>& GetObjects() const { return mObjects; }

  // True when some object strictly contains point: a point on a box edge,
  // such as the edge two neighbouring tiles share, is outside.
  bool IsPointInside(const Math::Vector2& point) const;

  // Moves position out of every object that volume placed there intersects,
  // object by object in the order they were added. True when nothing was
  // hit; position holds the corrected place either way.
  bool ResolveCollisions(Math::Vector2& position, const Math::Unstable::BoundingVolume& volume) const;

private:
  std::vector<Object> mObjects;
};

}  // namespace Moonquill::Game::Unstable

#endif

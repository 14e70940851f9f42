/*
 * Holds a tile system's collision shapes as volume-and-centre pairs and answers point and volume
 * queries by scanning every pair in insertion order.
 */
#include "moonquill/game/unstable/tile_system_collider.h"

namespace Moonquill::Game::Unstable {

void TileSystemCollider::AddObject(const Math::Unstable::BoundingVolume& volume, const Math::Vector2& position)
{
  mObjects.push_back(Object{volume, position});
}

void TileSystemCollider::ClearObjects()
{
  mObjects.clear();
}

bool TileSystemCollider::IsPointInside(const Math::Vector2& point) const
{
  for (const Object& object : mObjects) {
    if (object.volume.Contains(object.position, point)) {
      return true;
    }
  }
  return false;
}

bool TileSystemCollider::ResolveCollisions(Math::Vector2& position, const Math::Unstable::BoundingVolume& volume) const
{
  bool nothingHit = true;
  for (const Object& object : mObjects) {
    if (volume.Intersects(position, object.volume, object.position)) {
      // Position changes in place, so each later object is tested against the place earlier pushes
      // left it in; the order of AddObject calls therefore changes the result.
      volume.ResolveCollision(position, object.volume, object.position);
      nothingHit = false;
    }
  }
  return nothingHit;
}

}  // namespace Moonquill::Game::Unstable

/*
 * Ties together an entity's behaviour stack, collision shapes and type names. Per-frame hooks and
 * the fixed-step OnSimulate forward to the top behaviour only, and apart from the destructor
 * OnSimulate is the one place popped behaviours are deleted. Collision queries offset each shape
 * by the entity's position; type changes report the previous type list to the manager, if one is
 * set.
 */
#include "moonquill/game/entity.h"

#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/entity_manager.h"
#include "moonquill/graphics/polygon_shape.h"

namespace Moonquill::Game {

using Math::Vector2;
using Math::Unstable::BoundingVolume;

// The manager is still null here, so the first type is recorded without any notification.
Entity::Entity(const std::string& entityType) :
  mEntityManager(nullptr),
  mCollidable(false)
{
  AddEntityType(entityType);
}

Entity::~Entity()
{
  // Popping alone does not free a behaviour; DeletePopped does, so both calls are needed or
  // behaviours popped here, and any popped since the last step, would leak.
  ClearBehaviors();
  mBehaviors.DeletePopped();
}

//-----------------------------------------------------------------------------
// Behaviours
//-----------------------------------------------------------------------------

void Entity::PushBehavior(EntityBehaviorInterface* behavior)
{
  mBehaviors.Push(behavior);
}

void Entity::PopBehavior()
{
  mBehaviors.Pop();
}

void Entity::PopBehavior(EntityBehaviorInterface* behavior)
{
  mBehaviors.Pop(behavior);
}

void Entity::ClearBehaviors()
{
  mBehaviors.Clear();
}

EntityBehaviorInterface* Entity::GetActiveBehavior() const
{
  return mBehaviors.Top();
}

//-----------------------------------------------------------------------------
// Collision shapes
//-----------------------------------------------------------------------------

void Entity::AddBoundingBox(float width, float height, const Vector2& offset)
{
  mCollisionShapes.emplace_back(BoundingVolume(width, height), offset);
  mCollidable = true;
}

void Entity::AddBoundingCircle(float radius, const Vector2& offset)
{
  mCollisionShapes.emplace_back(BoundingVolume(radius), offset);
  mCollidable = true;
}

void Entity::ClearBoundingVolumes()
{
  mCollidable = false;
  mCollisionShapes.clear();
}

bool Entity::HasBoundingVolumes() const
{
  return !mCollisionShapes.empty();
}

bool Entity::IsCollidingWith(const Entity& other) const
{
  // Both flags are checked before any shape, so a non-collidable entity with shapes never collides
  // with another entity.
  if (!mCollidable || !other.mCollidable) {
    return false;
  }
  for (const CollisionShape& mine : mCollisionShapes) {
    for (const CollisionShape& theirs : other.mCollisionShapes) {
      // Each shape is tested at the owner's position plus its offset, e.g. an offset (0, -10) on
      // an entity at (50, 50) puts the shape at (50, 40).
      if (mine.first.Intersects(GetPosition() + mine.second, theirs.first, other.GetPosition() + theirs.second)) {
        return true;
      }
    }
  }
  return false;
}

bool Entity::IsCollidingWith(const Vector2& center, float radius) const
{
  return IsCollidingWithVolume(center, BoundingVolume(radius));
}

bool Entity::IsCollidingWith(const Vector2& center, float width, float height) const
{
  return IsCollidingWithVolume(center, BoundingVolume(width, height));
}

bool Entity::IsCollidingWithVolume(const Vector2& center, const BoundingVolume& volume) const
{
  if (mCollisionShapes.empty()) {
    // With no shapes the entity's position is treated as a point tested against the given volume.
    return volume.Contains(center, GetPosition());
  }
  for (const CollisionShape& shape : mCollisionShapes) {
    if (shape.first.Intersects(GetPosition() + shape.second, volume, center)) {
      return true;
    }
  }
  return false;
}

// Unlike the volume tests, an entity without shapes contains no point.
bool Entity::ContainsPoint(const Vector2& point) const
{
  for (const CollisionShape& shape : mCollisionShapes) {
    if (shape.first.Contains(GetPosition() + shape.second, point)) {
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
// Types
//-----------------------------------------------------------------------------

void Entity::AddEntityType(const std::string& type)
{
  // Add returns the type list as it was, which the manager receives to regroup the entity.
  EntityTypesChanged(mEntityTypes.Add(type));
}

void Entity::RemoveEntityType(const std::string& type)
{
  EntityTypesChanged(mEntityTypes.Remove(type));
}

void Entity::EntityTypesChanged(const std::list<std::string>& oldTypes)
{
  if (nullptr != mEntityManager) {
    mEntityManager->EntityTypeChanged(this, oldTypes);
  }
}

bool Entity::IsEntityOfType(const std::string& type) const
{
  return mEntityTypes.Contains(type);
}

const std::string& Entity::GetEntityType() const
{
  // A function-local static gives a reference that stays valid after return when there are no
  // types.
  static const std::string kNoType;
  return GetEntityTypes().empty() ? kNoType : GetEntityTypes().front();
}

//-----------------------------------------------------------------------------
// Hooks
//-----------------------------------------------------------------------------

void Entity::Simulate()
{
  if (IsActive()) {
    OnSimulate();
  }
}

void Entity::OnUpdate(float deltaTime)
{
  if (nullptr != mBehaviors.Top()) {
    mBehaviors.Top()->OnUpdate(deltaTime);
  }
  GraphicList::OnUpdate(deltaTime);
}

void Entity::OnRender()
{
  if (nullptr != mBehaviors.Top()) {
    mBehaviors.Top()->OnRender();
  }
  GraphicList::OnRender();
}

void Entity::OnSimulate()
{
  if (nullptr != mBehaviors.Top()) {
    mBehaviors.Top()->OnSimulate();
  }
  // Deletion waits until after the top's OnSimulate returns, since a behaviour may pop itself from
  // within it, as the tween base does.
  mBehaviors.DeletePopped();
}

void Entity::OnDebugRender()
{
  const Graphics::Color color(mCollidable ? 0x80FF0000u : 0x8000FF00u);
  for (const CollisionShape& shape : mCollisionShapes) {
    const BoundingVolume& volume = shape.first;
    if (volume.IsCircle()) {
      Graphics::CircleShape circle(volume.GetRadius(), color, shape.second, 30);
      // A centred origin places each drawn shape on its offset rather than with its corner there.
      circle.SetOrigin(Graphics::AnchorLocation::Center, Vector2(0.0f, 0.0f));
      circle.SetDepth(1.0f);
      circle.Render();
    }
    else {
      Graphics::BoxShape box(volume.GetWidth(), volume.GetHeight(), color, shape.second);
      box.SetOrigin(Graphics::AnchorLocation::Center, Vector2(0.0f, 0.0f));
      box.SetDepth(1.0f);
      box.Render();
    }
  }
}

void Entity::OnCollide(Entity& other)
{
  if (nullptr != mBehaviors.Top()) {
    // Only the top behaviour hears about collisions; paused ones below it do not.
    mBehaviors.Top()->OnCollide(other);
  }
}

void Entity::OnAdd() {}

void Entity::OnRemove() {}

}  // namespace Moonquill::Game

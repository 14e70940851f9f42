/*
 * A game entity with a behaviour stack, a set of type names and a list of bounding volumes.
 * Simulate and Update run only the top behaviour's hook, then the entity's own, then delete
 * behaviours popped during the step. Type changes are reported to the entity manager with the old
 * type list. Collision tests shift each volume by the entity's position before comparing.
 */
#include "game_kit/game_entity.h"

#include "game_kit/game_entity_manager.h"

#include <algorithm>

namespace GameKit::Game {

EntityBehaviorInterface::~EntityBehaviorInterface() {}

// No manager yet, so the first type added here reports to no one.
Entity::Entity(const std::string& entityType) :
  mEntityManager(nullptr),
  mCollidable(false),
  mActive(true),
  mVisible(true)
{
  AddEntityType(entityType);
}

// Popping would run the behaviours' hooks, which act for an entity that is
// going away (a sound waiting under a delay would play).
Entity::~Entity()
{
  mBehaviors.DeleteAll();
}

//-----------------------------------------------------------------------------
// Driving
//-----------------------------------------------------------------------------

void Entity::Simulate()
{
  // An inactive entity skips both its behaviours and its own hook. Render tests only visibility,
  // so an inactive visible entity still draws.
  if (!mActive) {
    return;
  }
  if (nullptr != mBehaviors.Top()) {
    // Only the top behaviour runs; those below wait until it pops.
    mBehaviors.Top()->OnSimulate();
  }
  OnSimulate();
  // Deleting after both hooks keeps a behaviour that popped itself alive until its own call and
  // the entity's hook have returned.
  mBehaviors.DeletePopped();
}

void Entity::Update(float deltaTime)
{
  if (!mActive) {
    return;
  }
  if (nullptr != mBehaviors.Top()) {
    mBehaviors.Top()->OnUpdate(deltaTime);
  }
  OnUpdate(deltaTime);
  mBehaviors.DeletePopped();
}

void Entity::Render() const
{
  if (!mVisible) {
    return;
  }
  if (nullptr != mBehaviors.Top()) {
    mBehaviors.Top()->OnRender();
  }
  // Render is const and deletes nothing; behaviours popped here would wait until the next
  // Simulate, Update or collision.
  OnRender();
}

void Entity::OnCollide(Entity& other)
{
  // Collisions reach the top behaviour whether or not the entity is active.
  if (nullptr != mBehaviors.Top()) {
    mBehaviors.Top()->OnCollide(other);
  }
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

EntityBehaviorInterface* Entity::GetActiveBehavior()
{
  return mBehaviors.Top();
}

const EntityBehaviorInterface* Entity::GetActiveBehavior() const
{
  return mBehaviors.Top();
}

//-----------------------------------------------------------------------------
// Types
//-----------------------------------------------------------------------------

void Entity::AddEntityType(const std::string& type)
{
  // The stored type set answers with the previous type list, which the manager gets so it can move
  // the entity from old types to new.
  EntityTypesChanged(mEntityTypes.Add(type));
}

void Entity::RemoveEntityType(const std::string& type)
{
  EntityTypesChanged(mEntityTypes.Remove(type));
}

void Entity::EntityTypesChanged(const std::list<std::string>& oldTypes)
{
  if (nullptr != mEntityManager) {
    mEntityManager->EntityTypeChanged(*this, oldTypes);
  }
}

bool Entity::IsEntityOfType(const std::string& type) const
{
  return mEntityTypes.Contains(type);
}

//-----------------------------------------------------------------------------
// Bounding volumes
//-----------------------------------------------------------------------------

void Entity::AddBoundingBox(float width, float height, float depth, const Vector3& offset)
{
  // Any added volume makes the entity collidable. Clearing the volumes does not reset this flag,
  // but with no volumes the tests below still answer false.
  mCollidable = true;
  mBoundingVolumes.emplace_back(width, height, depth);
  mBoundingVolumes.back().SetOffset(offset);
}

void Entity::AddBoundingSphere(float radius, const Vector3& offset)
{
  mCollidable = true;
  mBoundingVolumes.emplace_back(radius);
  mBoundingVolumes.back().SetOffset(offset);
}

void Entity::ClearBoundingVolumes()
{
  mBoundingVolumes.clear();
}

BoundingVolume Entity::Placed(const BoundingVolume& volume) const
{
  BoundingVolume placed = volume;
  // Only the translation is used: the transform's rotation and scale never reach the volume. For
  // example, offset (0, 1, 0) on an entity at (5, 0, 0) is tested at (5, 1, 0).
  placed.SetOffset(volume.GetOffset() + mTransform.GetPosition());
  return placed;
}

bool Entity::IsCollidingWith(const Entity& other) const
{
  if (!mCollidable || !other.mCollidable) {
    return false;
  }
  // True on the first overlapping pair; every pair of volumes is tried until then.
  for (const BoundingVolume& mine : mBoundingVolumes) {
    const BoundingVolume placedMine = Placed(mine);
    for (const BoundingVolume& theirs : other.mBoundingVolumes) {
      if (placedMine.Intersects(other.Placed(theirs))) {
        return true;
      }
    }
  }
  return false;
}

bool Entity::IsCollidingWith(const BoundingVolume& volume) const
{
  if (!mCollidable) {
    return false;
  }
  // The given volume is taken as already in world space and is not shifted.
  return std::any_of(mBoundingVolumes.begin(), mBoundingVolumes.end(),
      [&](const BoundingVolume& mine) { return Placed(mine).Intersects(volume); });
}

bool Entity::IsCollidingWith(const Vector3& centre, float radius) const
{
  // A radius of 0 or less is reported by BoundingVolume and still tested.
  BoundingVolume sphere(radius);
  sphere.SetOffset(centre);
  return IsCollidingWith(sphere);
}

bool Entity::IsCollidingWith(const Vector3& centre, float width, float height, float depth) const
{
  // Width, height and depth are full extents, centred on centre.
  BoundingVolume box(width, height, depth);
  box.SetOffset(centre);
  return IsCollidingWith(box);
}

bool Entity::ContainsPoint(const Vector3& point) const
{
  if (!mCollidable) {
    return false;
  }
  // A point on a volume's surface counts as outside.
  return std::any_of(mBoundingVolumes.begin(), mBoundingVolumes.end(),
      [&](const BoundingVolume& mine) { return Placed(mine).Contains(point); });
}

}  // namespace GameKit::Game

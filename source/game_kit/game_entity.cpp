#include "game_kit/game_entity.h"

#include "game_kit/game_entity_manager.h"

#include "moonquill/core/error.h"

#include <algorithm>

namespace GameKit::Game {

EntityBehaviorInterface::~EntityBehaviorInterface() {}

Entity::Entity(const std::string& entityType) :
  mEntityManager(nullptr),
  mCollidable(false),
  mActive(true),
  mVisible(true)
{
  AddEntityType(entityType);
}

Entity::~Entity()
{
  ClearBehaviors();
  DeletePoppedBehaviors();
}

//-----------------------------------------------------------------------------
// Driving
//-----------------------------------------------------------------------------

void Entity::Simulate()
{
  if (!mActive) {
    return;
  }
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnSimulate();
  }
  OnSimulate();
  DeletePoppedBehaviors();
}

void Entity::Update(float deltaTime)
{
  if (!mActive) {
    return;
  }
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnUpdate(deltaTime);
  }
  OnUpdate(deltaTime);
  DeletePoppedBehaviors();
}

void Entity::Render() const
{
  if (!mVisible) {
    return;
  }
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnRender();
  }
  OnRender();
}

void Entity::OnCollide(Entity& other)
{
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnCollide(other);
  }
  DeletePoppedBehaviors();
}

//-----------------------------------------------------------------------------
// Behaviours
//-----------------------------------------------------------------------------

void Entity::PushBehavior(EntityBehaviorInterface* behavior)
{
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnPause();
  }
  mBehaviorStack.push_back(behavior);
  behavior->OnAdd();
}

void Entity::PopBehavior()
{
  if (mBehaviorStack.empty()) {
    mq_error_if(true, "mqExternalError: There is no behavior to pop off.");
    return;
  }
  PopActiveBehavior();
}

void Entity::PopBehavior(EntityBehaviorInterface* behavior)
{
  if (mBehaviorStack.empty()) {
    mq_error_if(true, "mqExternalError: There is no behavior to pop off.");
    return;
  }
  if (mBehaviorStack.back() == behavior) {
    PopActiveBehavior();
  }
}

void Entity::ClearBehaviors()
{
  while (!mBehaviorStack.empty()) {
    PopActiveBehavior();
  }
}

EntityBehaviorInterface* Entity::GetActiveBehavior()
{
  return mBehaviorStack.empty() ? nullptr : mBehaviorStack.back();
}

const EntityBehaviorInterface* Entity::GetActiveBehavior() const
{
  return mBehaviorStack.empty() ? nullptr : mBehaviorStack.back();
}

void Entity::PopActiveBehavior()
{
  EntityBehaviorInterface* top = mBehaviorStack.back();
  top->OnRemove();
  // Kept alive until the running hook is over: the behaviour may be popping
  // itself from inside one of its own hooks.
  mPoppedBehaviors.push_back(top);
  mBehaviorStack.pop_back();
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnResume();
  }
}

void Entity::DeletePoppedBehaviors()
{
  while (!mPoppedBehaviors.empty()) {
    delete mPoppedBehaviors.front();
    mPoppedBehaviors.pop_front();
  }
}

//-----------------------------------------------------------------------------
// Types
//-----------------------------------------------------------------------------

void Entity::AddEntityType(const std::string& type)
{
  std::list<std::string> newTypes = mEntityTypes;
  newTypes.push_back(type);
  ChangeEntityTypes(newTypes);
}

void Entity::RemoveEntityType(const std::string& type)
{
  std::list<std::string> newTypes = mEntityTypes;
  newTypes.remove(type);
  ChangeEntityTypes(newTypes);
}

void Entity::ChangeEntityTypes(const std::list<std::string>& newTypes)
{
  const std::list<std::string> oldTypes = mEntityTypes;
  mEntityTypes = newTypes;
  if (nullptr != mEntityManager) {
    mEntityManager->EntityTypeChanged(*this, oldTypes);
  }
}

bool Entity::IsEntityOfType(const std::string& type) const
{
  return std::find(mEntityTypes.begin(), mEntityTypes.end(), type) != mEntityTypes.end();
}

//-----------------------------------------------------------------------------
// Bounding volumes
//-----------------------------------------------------------------------------

void Entity::AddBoundingBox(float width, float height, float depth, const Vector3& offset)
{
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
  placed.SetOffset(volume.GetOffset() + mTransform.GetPosition());
  return placed;
}

bool Entity::IsCollidingWith(const Entity& other) const
{
  if (!mCollidable || !other.mCollidable) {
    return false;
  }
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
  return std::any_of(mBoundingVolumes.begin(), mBoundingVolumes.end(),
      [&](const BoundingVolume& mine) { return Placed(mine).Intersects(volume); });
}

bool Entity::IsCollidingWith(const Vector3& centre, float radius) const
{
  BoundingVolume sphere(radius);
  sphere.SetOffset(centre);
  return IsCollidingWith(sphere);
}

bool Entity::IsCollidingWith(const Vector3& centre, float width, float height, float depth) const
{
  BoundingVolume box(width, height, depth);
  box.SetOffset(centre);
  return IsCollidingWith(box);
}

bool Entity::ContainsPoint(const Vector3& point) const
{
  if (!mCollidable) {
    return false;
  }
  return std::any_of(mBoundingVolumes.begin(), mBoundingVolumes.end(),
      [&](const BoundingVolume& mine) { return Placed(mine).Contains(point); });
}

}  // namespace GameKit::Game

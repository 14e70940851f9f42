#include "moonquill/game/entity.h"

#include "moonquill/core/error.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/entity_manager.h"
#include "moonquill/graphics/polygon_shape.h"

#include <algorithm>

namespace Moonquill::Game {

using Math::Vector2;
using Math::Unstable::BoundingVolume;

Entity::Entity(const std::string& entityType) :
  mEntityManager(nullptr),
  mCollidable(false)
{
  AddEntityType(entityType);
}

Entity::~Entity()
{
  ClearBehaviors();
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

EntityBehaviorInterface* Entity::GetActiveBehavior() const
{
  return mBehaviorStack.empty() ? nullptr : mBehaviorStack.back();
}

void Entity::PopActiveBehavior()
{
  EntityBehaviorInterface* top = mBehaviorStack.back();
  top->OnRemove();
  // Kept alive until the end of the step: the behaviour may be popping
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
  if (!mCollidable || !other.mCollidable) {
    return false;
  }
  for (const CollisionShape& mine : mCollisionShapes) {
    for (const CollisionShape& theirs : other.mCollisionShapes) {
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
    return volume.Contains(center, GetPosition());
  }
  for (const CollisionShape& shape : mCollisionShapes) {
    if (shape.first.Intersects(GetPosition() + shape.second, volume, center)) {
      return true;
    }
  }
  return false;
}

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
    mEntityManager->EntityTypeChanged(this, oldTypes);
  }
}

bool Entity::IsEntityOfType(const std::string& type) const
{
  return std::find(mEntityTypes.begin(), mEntityTypes.end(), type) != mEntityTypes.end();
}

const std::string& Entity::GetEntityType() const
{
  static const std::string kNoType;
  return mEntityTypes.empty() ? kNoType : mEntityTypes.front();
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
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnUpdate(deltaTime);
  }
  GraphicList::OnUpdate(deltaTime);
}

void Entity::OnRender()
{
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnRender();
  }
  GraphicList::OnRender();
}

void Entity::OnSimulate()
{
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnSimulate();
  }
  DeletePoppedBehaviors();
}

void Entity::OnDebugRender()
{
  const Graphics::Color color(mCollidable ? 0x80FF0000u : 0x8000FF00u);
  for (const CollisionShape& shape : mCollisionShapes) {
    const BoundingVolume& volume = shape.first;
    if (volume.IsCircle()) {
      Graphics::CircleShape circle(volume.GetRadius(), color, shape.second, 30);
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
  if (!mBehaviorStack.empty()) {
    mBehaviorStack.back()->OnCollide(other);
  }
}

void Entity::OnAdd() {}

void Entity::OnRemove() {}

}  // namespace Moonquill::Game

#include "moonquill/game/entity_manager.h"

#include "moonquill/core/error.h"
#include "moonquill/game/entity.h"

#include <algorithm>

namespace Moonquill::Game {

using Math::Vector2;

EntityManager::EntityManager() :
  mMayRemoveNow(true)
{
}

EntityManager::~EntityManager()
{
  for (Entity* entity : mOwnedEntities) {
    RemoveGraphic(entity);
    entity->mEntityManager = nullptr;
    delete entity;
  }
}

//-----------------------------------------------------------------------------
// Adding and removing
//-----------------------------------------------------------------------------

void EntityManager::AddEntity(Entity& entity)
{
  AddEntity(entity, false);
}

void EntityManager::AddEntity(Entity* entity)
{
  if (nullptr == entity) {
    mq_error_if(true, "mqExternalError: Cannot add a null entity to an entity manager.");
    return;
  }
  AddEntity(*entity, true);
}

void EntityManager::AddEntity(Entity& entity, bool owned)
{
  if (nullptr != entity.mEntityManager) {
    mq_error_if(true, "mqExternalError: Cannot add this entity to an entity manager, it is already being managed.");
    return;
  }
  if (owned) {
    mOwnedEntities.push_back(&entity);
  }
  mEntities.push_back(&entity);
  EntityTypeChanged(&entity, {});
  AddGraphic(entity);
  entity.mEntityManager = this;
  entity.OnAdd();
}

void EntityManager::RemoveEntity(Entity* entity)
{
  // An entity held elsewhere would otherwise lose its manager pointer, and
  // an owned one would be deleted by the wrong owner.
  if (nullptr == entity || entity->mEntityManager != this) {
    mq_error_if(true, "mqExternalError: Cannot remove this entity, it is not managed by this entity manager.");
    return;
  }
  if (mMayRemoveNow) {
    RemoveEntityNow(entity);
  }
  else {
    mPendingRemovals.insert(entity);
  }
}

void EntityManager::RemoveEntities(const std::string& type)
{
  const std::list<Entity*>& source = type.empty() ? mEntities : mEntitiesByType[type];
  mPendingRemovals.insert(source.begin(), source.end());
  if (mMayRemoveNow) {
    RemovePendingEntities();
  }
}

void EntityManager::ClearEntities()
{
  RemoveEntities("");
}

void EntityManager::RemovePendingEntities()
{
  // One at a time: an OnRemove hook may remove further entities, which also
  // leaves the set.
  while (!mPendingRemovals.empty()) {
    Entity* entity = *mPendingRemovals.begin();
    mPendingRemovals.erase(mPendingRemovals.begin());
    RemoveEntityNow(entity);
  }
}

void EntityManager::RemoveEntityNow(Entity* entity)
{
  mPendingRemovals.erase(entity);
  RemoveGraphic(entity);
  mEntities.remove(entity);
  for (const std::string& type : entity->GetEntityTypes()) {
    mEntitiesByType[type].remove(entity);
  }
  entity->OnRemove();
  entity->mEntityManager = nullptr;
  const auto owned = std::find(mOwnedEntities.begin(), mOwnedEntities.end(), entity);
  if (owned != mOwnedEntities.end()) {
    mOwnedEntities.erase(owned);
    delete entity;
  }
}

void EntityManager::EntityTypeChanged(Entity* entity, const std::list<std::string>& oldTypes)
{
  for (const std::string& type : oldTypes) {
    mEntitiesByType[type].remove(entity);
  }
  for (const std::string& type : entity->GetEntityTypes()) {
    mEntitiesByType[type].push_back(entity);
  }
}

//-----------------------------------------------------------------------------
// Simulation, update and rendering
//-----------------------------------------------------------------------------

void EntityManager::Simulate()
{
  OnSimulate();
}

template<typename Pass>
void EntityManager::DeferRemovalDuring(Pass pass)
{
  const bool outermost = mMayRemoveNow;
  mMayRemoveNow = false;
  pass();
  mMayRemoveNow = outermost;
  if (outermost) {
    RemovePendingEntities();
  }
}

void EntityManager::OnSimulate()
{
  DeferRemovalDuring([this] {
    // Entities added by a hook are appended and simulated in the same pass.
    for (Entity* entity : mEntities) {
      entity->Simulate();
    }
    RunCollisionPass();
  });
}

void EntityManager::RunCollisionPass()
{
  for (auto first = mEntities.begin(); first != mEntities.end(); ++first) {
    if (!(*first)->IsCollidable()) {
      continue;
    }
    for (auto second = std::next(first); second != mEntities.end(); ++second) {
      if (!(*second)->IsCollidable()) {
        continue;
      }
      mq_error_if(*first == *second, "mqInternalError: Should never do collision against the same entity.");
      if ((*first)->IsCollidingWith(**second)) {
        (*first)->OnCollide(**second);
        (*second)->OnCollide(**first);
      }
    }
  }
}

void EntityManager::OnUpdate(float deltaTime)
{
  DeferRemovalDuring([this, deltaTime] { GraphicList::OnUpdate(deltaTime); });
}

void EntityManager::OnRender()
{
  DeferRemovalDuring([this] { GraphicList::OnRender(); });
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

std::list<Entity*> EntityManager::GetAllEntities() const
{
  return mEntities;
}

std::list<Entity*> EntityManager::GetEntitiesByType(const std::string& type) const
{
  const auto found = mEntitiesByType.find(type);
  return (found == mEntitiesByType.end()) ? std::list<Entity*>() : found->second;
}

const std::list<Entity*>& EntityManager::QuerySource(const std::string& type) const
{
  static const std::list<Entity*> kNone;
  if (type.empty()) {
    return mEntities;
  }
  const auto found = mEntitiesByType.find(type);
  return (found == mEntitiesByType.end()) ? kNone : found->second;
}

template<typename Test>
std::list<Entity*> EntityManager::Query(const std::string& type, bool onlyCollidable, Test test) const
{
  std::list<Entity*> result;
  for (Entity* entity : QuerySource(type)) {
    if ((entity->IsCollidable() || !onlyCollidable) && test(*entity)) {
      result.push_back(entity);
    }
  }
  return result;
}

std::list<Entity*> EntityManager::GetEntitiesAt(const Vector2& point, const std::string& type,
    bool onlyCollidable) const
{
  return Query(type, onlyCollidable, [&](const Entity& entity) { return entity.ContainsPoint(point); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector2& center, float radius, const std::string& type,
    bool onlyCollidable) const
{
  return Query(type, onlyCollidable, [&](const Entity& entity) { return entity.IsCollidingWith(center, radius); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector2& center, float width, float height,
    const std::string& type, bool onlyCollidable) const
{
  return Query(type, onlyCollidable,
      [&](const Entity& entity) { return entity.IsCollidingWith(center, width, height); });
}

}  // namespace Moonquill::Game

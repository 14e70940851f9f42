#include "game_kit/game_entity_manager.h"

#include "game_kit/game_entity.h"

#include "moonquill/core/error.h"

#include <algorithm>

namespace GameKit::Game {

EntityManager::EntityManager() :
  mRemovalAllowed(true)
{
}

EntityManager::~EntityManager()
{
  for (Entity* entity : mOwnedEntities) {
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
  // Added twice, it would be walked twice and deleted twice.
  if (nullptr != entity.mEntityManager) {
    mq_error_if(true, "mqExternalError: Cannot add this entity to an entity manager, it is already being managed.");
    return;
  }
  if (owned) {
    mOwnedEntities.push_back(&entity);
  }
  mEntities.push_back(&entity);
  EntityTypeChanged(entity, {});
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
  if (mRemovalAllowed) {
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
  if (mRemovalAllowed) {
    RemovePendingEntities();
  }
}

void EntityManager::ClearEntities()
{
  RemoveEntities("");
}

void EntityManager::RemovePendingEntities()
{
  // One at a time, lowest address first: an OnRemove hook may remove
  // further entities, which then leave the set too.
  while (!mPendingRemovals.empty()) {
    Entity* entity = *mPendingRemovals.begin();
    RemoveEntityNow(entity);
  }
}

void EntityManager::RemoveEntityNow(Entity* entity)
{
  mPendingRemovals.erase(entity);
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

void EntityManager::EntityTypeChanged(Entity& entity, const std::list<std::string>& oldTypes)
{
  for (const std::string& type : oldTypes) {
    mEntitiesByType[type].remove(&entity);
  }
  for (const std::string& type : entity.GetEntityTypes()) {
    mEntitiesByType[type].push_back(&entity);
  }
}

//-----------------------------------------------------------------------------
// Walks
//-----------------------------------------------------------------------------

// Nothing leaves the list while removal waits, and a list's end stays put
// when an entity is appended, so an entity that a hook adds (a missile
// adding its explosion) is reached by the same walk, collision pass
// included.

void EntityManager::OnSimulate()
{
  mRemovalAllowed = false;
  for (Entity* entity : mEntities) {
    entity->Simulate();
  }
  RunCollisionPass();
  mRemovalAllowed = true;
  RemovePendingEntities();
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
      mq_error_if(*first == *second, "GameKit Internal Error: Should never do collision against the same entity.");
      if ((*first)->IsCollidingWith(**second)) {
        (*first)->OnCollide(**second);
        (*second)->OnCollide(**first);
      }
    }
  }
}

void EntityManager::OnUpdate(float deltaTime)
{
  mRemovalAllowed = false;
  for (Entity* entity : mEntities) {
    entity->Update(deltaTime);
  }
  mRemovalAllowed = true;
  RemovePendingEntities();
}

void EntityManager::OnRender()
{
  for (const Entity* entity : mEntities) {
    entity->Render();
  }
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
std::list<Entity*> EntityManager::Query(const std::string& type, bool collidableOnly, Test test) const
{
  std::list<Entity*> result;
  for (Entity* entity : QuerySource(type)) {
    if ((entity->IsCollidable() || !collidableOnly) && test(*entity)) {
      result.push_back(entity);
    }
  }
  return result;
}

std::list<Entity*> EntityManager::GetEntitiesAt(const Vector3& point, const std::string& type,
    bool collidableOnly) const
{
  return Query(type, collidableOnly, [&](const Entity& entity) { return entity.ContainsPoint(point); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const BoundingVolume& volume, const std::string& type,
    bool collidableOnly) const
{
  return Query(type, collidableOnly, [&](const Entity& entity) { return entity.IsCollidingWith(volume); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector3& centre, float radius, const std::string& type,
    bool collidableOnly) const
{
  return Query(type, collidableOnly,
      [&](const Entity& entity) { return entity.IsCollidingWith(centre, radius); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector3& centre, float width, float height, float depth,
    const std::string& type, bool collidableOnly) const
{
  return Query(type, collidableOnly,
      [&](const Entity& entity) { return entity.IsCollidingWith(centre, width, height, depth); });
}

}  // namespace GameKit::Game

#include "game_kit/game_entity_manager.h"

#include "game_kit/game_entity.h"

namespace GameKit::Game {

EntityManager::EntityManager() :
  mRoster(*this, "GameKit Internal Error: Should never do collision against the same entity.")
{
}

EntityManager::~EntityManager() {}

//-----------------------------------------------------------------------------
// Adding and removing
//-----------------------------------------------------------------------------

void EntityManager::AddEntity(Entity& entity)
{
  mRoster.AddEntity(entity);
}

void EntityManager::AddEntity(Entity* entity)
{
  mRoster.AddEntity(entity);
}

void EntityManager::RemoveEntity(Entity* entity)
{
  mRoster.RemoveEntity(entity);
}

void EntityManager::RemoveEntities(const std::string& type)
{
  mRoster.RemoveEntities(type);
}

void EntityManager::ClearEntities()
{
  RemoveEntities("");
}

void EntityManager::EntityTypeChanged(Entity& entity, const std::list<std::string>& oldTypes)
{
  mRoster.EntityTypeChanged(entity, oldTypes);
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
  mRoster.Simulate();
}

void EntityManager::OnUpdate(float deltaTime)
{
  mRoster.DeferRemovalDuring([this, deltaTime] {
    for (Entity* entity : mRoster.GetAllEntities()) {
      entity->Update(deltaTime);
    }
  });
}

// A behaviour's render hook may end its entity too; the entity is still
// inside its own Render then.
void EntityManager::OnRender()
{
  mRoster.DeferRemovalDuring([this] {
    for (const Entity* entity : mRoster.GetAllEntities()) {
      entity->Render();
    }
  });
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

std::list<Entity*> EntityManager::GetAllEntities() const
{
  return mRoster.GetAllEntities();
}

std::list<Entity*> EntityManager::GetEntitiesByType(const std::string& type) const
{
  return mRoster.GetEntitiesByType(type);
}

std::list<Entity*> EntityManager::GetEntitiesAt(const Vector3& point, const std::string& type,
    bool collidableOnly) const
{
  return mRoster.Query(type, collidableOnly, [&](const Entity& entity) { return entity.ContainsPoint(point); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const BoundingVolume& volume, const std::string& type,
    bool collidableOnly) const
{
  return mRoster.Query(type, collidableOnly, [&](const Entity& entity) { return entity.IsCollidingWith(volume); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector3& centre, float radius, const std::string& type,
    bool collidableOnly) const
{
  return mRoster.Query(type, collidableOnly,
      [&](const Entity& entity) { return entity.IsCollidingWith(centre, radius); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector3& centre, float width, float height, float depth,
    const std::string& type, bool collidableOnly) const
{
  return mRoster.Query(type, collidableOnly,
      [&](const Entity& entity) { return entity.IsCollidingWith(centre, width, height, depth); });
}

}  // namespace GameKit::Game

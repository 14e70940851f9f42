/*
 * Forwards adding, removing, type changes, simulation and queries to the roster, which keeps the
 * entities. The constructor gives the roster callbacks that attach each added entity as a child
 * graphic and detach it on removal, so the graphic list's own update and render passes reach every
 * managed entity. Those passes run inside the roster's DeferRemovalDuring, and each query hands
 * the roster its shape test as a lambda.
 */
#include "moonquill/game/entity_manager.h"

#include "moonquill/game/entity.h"

namespace Moonquill::Game {

using Math::Vector2;

// An entity is drawn and updated as a child graphic of its manager for as
// long as it is managed.
EntityManager::EntityManager() :
  mRoster(*this, "mqInternalError: Should never do collision against the same entity.",
      [this](Entity& entity) { AddGraphic(entity); }, [this](Entity& entity) { RemoveGraphic(&entity); })
{
}

// A pure virtual destructor still needs this definition, since each derived scene's destructor
// calls it; the = 0 only keeps the manager abstract.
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
  // The empty type selects every entity, as RemoveEntities reads it.
  RemoveEntities("");
}

void EntityManager::EntityTypeChanged(Entity* entity, const std::list<std::string>& oldTypes)
{
  mRoster.EntityTypeChanged(*entity, oldTypes);
}

//-----------------------------------------------------------------------------
// Simulation, update and rendering
//-----------------------------------------------------------------------------

void EntityManager::Simulate()
{
  // Goes through the virtual OnSimulate so a scene that overrides it runs its own step; that
  // override must call EntityManager::OnSimulate for the roster's pass to run.
  OnSimulate();
}

void EntityManager::OnSimulate()
{
  mRoster.Simulate();
}

void EntityManager::OnUpdate(float deltaTime)
{
  // Qualified so the base graphic list's pass runs; an unqualified OnUpdate would call this
  // override again without end.
  mRoster.DeferRemovalDuring([this, deltaTime] { GraphicList::OnUpdate(deltaTime); });
}

void EntityManager::OnRender()
{
  mRoster.DeferRemovalDuring([this] { GraphicList::OnRender(); });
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

std::list<Entity*> EntityManager::GetEntitiesAt(const Vector2& point, const std::string& type,
    bool onlyCollidable) const
{
  return mRoster.Query(type, onlyCollidable, [&](const Entity& entity) { return entity.ContainsPoint(point); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector2& center, float radius, const std::string& type,
    bool onlyCollidable) const
{
  return mRoster.Query(type, onlyCollidable,
      [&](const Entity& entity) { return entity.IsCollidingWith(center, radius); });
}

std::list<Entity*> EntityManager::GetEntitiesWithin(const Vector2& center, float width, float height,
    const std::string& type, bool onlyCollidable) const
{
  return mRoster.Query(type, onlyCollidable,
      [&](const Entity& entity) { return entity.IsCollidingWith(center, width, height); });
}

}  // namespace Moonquill::Game

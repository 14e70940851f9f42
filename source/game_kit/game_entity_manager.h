#ifndef GAME_KIT_GAME_ENTITY_MANAGER_H
#define GAME_KIT_GAME_ENTITY_MANAGER_H

// Keeps the 3D entities of a scene: lists them in the order added, groups
// them by type name, optionally owns them, and simulates (with a pairwise
// collision pass), updates and renders them in list order. Entities may be
// added and removed from inside their own hooks: an entity added during a
// walk is appended and reached by that same walk, and removals wait until
// the walk is over. Main thread only.

#include "game_kit/game_bounding_volumes.h"

#include "moonquill/game/unstable/entity_roster.h"

#include <list>
#include <string>

namespace GameKit::Game {

class Entity;

class EntityManager
{
public:
  EntityManager();

  // Deletes the entities it still owns (they get no OnRemove). Entities it
  // holds without owning are left alone: their owner may already have
  // destroyed them.
  virtual ~EntityManager();

  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  // Manages the entity; the caller keeps owning it and keeps it alive while
  // it is managed. An entity that already has a manager is reported and
  // left where it is.
  void AddEntity(Entity& entity);

  // Manages the entity and owns it: it is deleted when removed. Null and an
  // entity that already has a manager are reported and not added.
  void AddEntity(Entity* entity);

  // Removes the entity now, or at the end of the running walk. An entity
  // this manager does not hold (null included) is reported and nothing
  // changes.
  void RemoveEntity(Entity* entity);

  // Removes every entity of the type; the empty string means every entity.
  void RemoveEntities(const std::string& type);
  void ClearEntities();

  // Moves entity between the per-type lists after its types changed from
  // oldTypes. Entities call it themselves.
  void EntityTypeChanged(Entity& entity, const std::list<std::string>& oldTypes);

  void Simulate() { OnSimulate(); }
  void Update(float deltaTime) { OnUpdate(deltaTime); }
  void Render() { OnRender(); }

  // Copies: later changes to the manager do not change them.
  std::list<Entity*> GetAllEntities() const;
  std::list<Entity*> GetEntitiesByType(const std::string& type) const;

  // Entities of the type (any type for the empty string) that hold the
  // point or collide with the volume, whose offset is a world position.
  // Entities that are not collidable never match.
  std::list<Entity*> GetEntitiesAt(const Vector3& point, const std::string& type, bool collidableOnly) const;
  std::list<Entity*> GetEntitiesWithin(const BoundingVolume& volume, const std::string& type,
      bool collidableOnly) const;
  std::list<Entity*> GetEntitiesWithin(const Vector3& centre, float radius, const std::string& type,
      bool collidableOnly) const;
  std::list<Entity*> GetEntitiesWithin(const Vector3& centre, float width, float height, float depth,
      const std::string& type, bool collidableOnly) const;

protected:
  // Every entity simulates in list order, then each collidable pair is
  // tested once: A's OnCollide(B), then B's OnCollide(A), the earlier entity
  // first. Removals wait until both passes are over.
  virtual void OnSimulate();

  // Every entity updates in list order; removals wait until the walk ends.
  virtual void OnUpdate(float deltaTime);

  // Every entity renders in list order; removals wait until the walk ends.
  virtual void OnRender();

private:
  Moonquill::Game::Unstable::EntityRoster<EntityManager, Entity> mRoster;
};

}  // namespace GameKit::Game

#endif

#ifndef MOONQUILL_GAME_ENTITY_MANAGER_H
#define MOONQUILL_GAME_ENTITY_MANAGER_H

// Keeps a set of 2D entities together: lists them in the order added,
// groups them by type name, optionally owns them, updates and draws them as
// children of its graphic list, and simulates them once per fixed step with
// a pairwise collision pass. Entities may be removed at any time: while the
// manager is simulating, updating or drawing, removal waits until that pass
// ends, so hooks may remove any entity, themselves included. Every game
// scene is an entity manager. Main thread only.

#include "moonquill/game/unstable/entity_roster.h"
#include "moonquill/graphics/graphic_list.h"
#include "moonquill/math/mq_vector.h"

#include <list>
#include <string>

namespace Moonquill::Game {

class Entity;

class EntityManager : public Graphics::GraphicList
{
public:
  EntityManager();

  // Deletes the entities it still owns (they get no OnRemove). Entities it
  // holds without owning are left alone: they may already be gone.
  ~EntityManager() override = 0;

  // Adds the entity without taking ownership; the caller keeps it alive
  // while it is managed. An entity that already has a manager is reported
  // and not added.
  void AddEntity(Entity& entity);

  // Adds the entity and takes ownership: it is deleted on removal. Null is
  // reported.
  void AddEntity(Entity* entity);

  // Removes the entity now, or at the end of the current simulation,
  // update or render pass. An entity this manager does not hold (null included) is
  // reported and nothing changes.
  void RemoveEntity(Entity* entity);

  // Removes every entity of the type; the empty string means every entity.
  void RemoveEntities(const std::string& type);

  // Removes every entity.
  void ClearEntities();

  // Moves entity between the per-type lists after its types changed from
  // oldTypes. Entities call it themselves.
  void EntityTypeChanged(Entity* entity, const std::list<std::string>& oldTypes);

  // One fixed simulation step: each entity's Simulate in list order, then
  // the collision pass.
  void Simulate();

  // Copies: later changes to the manager do not change them.
  std::list<Entity*> GetAllEntities() const;
  std::list<Entity*> GetEntitiesByType(const std::string& type) const;

  // Entities of the type (every type for the empty string) whose shapes
  // contain the point, or that collide with the circle or the box centred
  // at center; with onlyCollidable, non-collidable entities are skipped.
  std::list<Entity*> GetEntitiesAt(const Math::Vector2& point, const std::string& type, bool onlyCollidable) const;
  std::list<Entity*> GetEntitiesWithin(const Math::Vector2& center, float radius, const std::string& type,
      bool onlyCollidable) const;
  std::list<Entity*> GetEntitiesWithin(const Math::Vector2& center, float width, float height,
      const std::string& type, bool onlyCollidable) const;

  // The children's Update, with removal deferred until they are done.
  void OnUpdate(float deltaTime) override;

  // The children's Render, with removal deferred until they are done.
  void OnRender() override;

  // Entities simulate in list order, then each collidable pair collides
  // once, in list order: A's OnCollide(B), then B's OnCollide(A). Removal
  // is deferred until the pass is done.
  virtual void OnSimulate();

private:
  Unstable::EntityRoster<EntityManager, Entity> mRoster;
};

}  // namespace Moonquill::Game

#endif

#ifndef MOONQUILL_GAME_ENTITY_H
#define MOONQUILL_GAME_ENTITY_H

// The 2D game object: a graphic list that can hold child graphics, a stack
// of behaviours of which the top one runs, collision shapes placed at
// offsets from the entity's position, the type names by which an entity
// manager groups it, and a collidable flag. An entity manager simulates it
// once per fixed step and updates and draws it once per frame. Every entity
// is a subclass. Main thread only.

#include "moonquill/game/unstable/entity_behavior_stack.h"
#include "moonquill/game/unstable/entity_type_names.h"
#include "moonquill/graphics/graphic_list.h"
#include "moonquill/math/mq_vector.h"
#include "moonquill/math/unstable/bounding_volume.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Moonquill::Game::Unstable {
template<typename Manager, typename EntityType>
class EntityRoster;
}  // namespace Moonquill::Game::Unstable

namespace Moonquill::Game {

class EntityBehaviorInterface;
class EntityManager;

class Entity : public Graphics::GraphicList
{
public:
  // An entity of the one type entityType, unmanaged, not collidable.
  explicit Entity(const std::string& entityType);

  // Pops and deletes every behaviour. Does not look at the manager: the
  // manager removes or deletes the entity, not the other way round.
  ~Entity() override = 0;

  // Pauses the current top, pushes behavior (the entity owns it from now
  // on) and calls its OnAdd.
  void PushBehavior(EntityBehaviorInterface* behavior);

  // Pops the top behaviour: its OnRemove, then the OnResume of the one
  // below. It is deleted at the end of the next simulation step. An empty
  // stack is reported.
  void PopBehavior();

  // Pops behavior only when it is the top; otherwise nothing. An empty
  // stack is reported.
  void PopBehavior(EntityBehaviorInterface* behavior);

  // Pops every behaviour, top first.
  void ClearBehaviors();

  // The top behaviour, or null.
  EntityBehaviorInterface* GetActiveBehavior() const;

  // Adds a collision shape at offset from the position and makes the
  // entity collidable. Sizes not above 0 are reported; the shape is still
  // added.
  void AddBoundingBox(float width, float height, const Math::Vector2& offset);
  void AddBoundingCircle(float radius, const Math::Vector2& offset);

  // Removes every shape and makes the entity non-collidable.
  void ClearBoundingVolumes();
  bool HasBoundingVolumes() const;

  bool IsCollidable() const { return mCollidable; }
  void SetCollidable(bool collidable) { mCollidable = collidable; }

  // Both entities collidable and some pair of their shapes intersects.
  // Positions only: rotation, scale and origin are ignored.
  bool IsCollidingWith(const Entity& other) const;

  // Some shape intersects the circle (or the box centred at center); an
  // entity without shapes counts when its position lies strictly inside.
  // The collidable flag is not consulted.
  bool IsCollidingWith(const Math::Vector2& center, float radius) const;
  bool IsCollidingWith(const Math::Vector2& center, float width, float height) const;

  // Some shape contains point; the collidable flag is not consulted.
  bool ContainsPoint(const Math::Vector2& point) const;

  // Appends a type name (no duplicate check) and tells the manager.
  void AddEntityType(const std::string& type);

  // Removes every occurrence of the type name and tells the manager.
  void RemoveEntityType(const std::string& type);

  bool IsEntityOfType(const std::string& type) const;

  // The first type name, or an empty string when there is none.
  const std::string& GetEntityType() const;
  const std::list<std::string>& GetEntityTypes() const { return mEntityTypes.Get(); }

  // The manager that holds the entity, or null.
  EntityManager* GetEntityManager() const { return mEntityManager; }

  // One fixed simulation step while the entity is active.
  void Simulate();

  // The top behaviour's OnUpdate, then the children's.
  void OnUpdate(float deltaTime) override;

  // The top behaviour's OnRender, then the children's.
  void OnRender() override;

  // The top behaviour's OnSimulate, then popped behaviours are deleted.
  virtual void OnSimulate();

  // Draws the collision shapes, half-transparent red when collidable and
  // green otherwise, in whatever transform is current.
  virtual void OnDebugRender();

  // The top behaviour's OnCollide.
  virtual void OnCollide(Entity& other);

  // Called by the manager after adding the entity and when removing it.
  virtual void OnAdd();
  virtual void OnRemove();

  // A collision shape and its offset from the entity's position.
  using CollisionShape = std::pair<Math::Unstable::BoundingVolume, Math::Vector2>;

  // The shapes in the order added, for colliders outside the entity (such
  // as a tile map's) that move the entity shape by shape.
  const std::vector<CollisionShape>& GetCollisionShapes() const { return mCollisionShapes; }

private:
  friend class Unstable::EntityRoster<EntityManager, Entity>;

  // Tells the manager, if any, that the types were oldTypes until now.
  void EntityTypesChanged(const std::list<std::string>& oldTypes);
  bool IsCollidingWithVolume(const Math::Vector2& center, const Math::Unstable::BoundingVolume& volume) const;

  Unstable::EntityBehaviorStack<EntityBehaviorInterface> mBehaviors;
  std::vector<CollisionShape> mCollisionShapes;
  Unstable::EntityTypeNames mEntityTypes;
  EntityManager* mEntityManager;
  bool mCollidable;
};

}  // namespace Moonquill::Game

#endif

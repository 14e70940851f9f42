#ifndef GAME_KIT_GAME_ENTITY_H
#define GAME_KIT_GAME_ENTITY_H

// The game's 3D object: a transform, type names by which an entity manager
// groups it, bounding volumes placed at offsets from its position, and a
// stack of behaviours of which only the top one runs. It draws nothing by
// itself; subclasses hold their own graphics. An entity manager simulates
// it once per fixed step, updates and renders it once per frame and tells it
// of collisions. Main thread only.

#include "game_kit/game_bounding_volumes.h"

#include "moonquill/core/noncopyable.h"
#include "moonquill/game/unstable/entity_behavior_stack.h"
#include "moonquill/game/unstable/entity_type_names.h"
#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <list>
#include <string>
#include <vector>

namespace Moonquill::Game::Unstable {
template<typename Manager, typename EntityType>
class EntityRoster;
}  // namespace Moonquill::Game::Unstable

namespace GameKit::Game {

using Moonquill::Math::Matrix4;

class Entity;
class EntityManager;

// A small state object that gives an entity its current activity. Pushing
// one pauses the previous top, popping one resumes it. The entity owns a
// behaviour from its push on and deletes it only after the hook that popped
// it has returned, so a behaviour may pop itself inside its own hooks.
// Every hook does nothing by default.
class EntityBehaviorInterface : public Moonquill::Core::Noncopyable
{
public:
  // The behaviour acts on entity for its whole life.
  explicit EntityBehaviorInterface(Entity& entity) : mEntity(entity) {}
  virtual ~EntityBehaviorInterface() = 0;

  // Pushed onto the stack, now the top.
  virtual void OnAdd() {}

  // Popped off the stack; deleted once the running step is over.
  virtual void OnRemove() {}

  // Another behaviour was pushed over it.
  virtual void OnPause() {}

  // The behaviour above it was popped; it is the top again.
  virtual void OnResume() {}

  // One fixed step, before the entity's own.
  virtual void OnSimulate() {}

  // Once per frame, before the entity's own, with the frame time in seconds.
  virtual void OnUpdate(float) {}

  // Once per frame while the entity is visible.
  virtual void OnRender() const {}

  // The entity collided with other in this step's collision pass.
  virtual void OnCollide(Entity&) {}

protected:
  Entity& mEntity;
};

class Entity
{
public:
  // An entity of the one type entityType: identity transform, unmanaged,
  // not collidable, active and visible.
  explicit Entity(const std::string& entityType);

  // Deletes every behaviour it still holds without running their hooks. It
  // does not look at its manager: the manager removes or deletes entities,
  // not the other way round.
  virtual ~Entity();

  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Called by the manager. Simulate and Update run only while the entity is
  // active, Render only while it is visible; each runs the top behaviour's
  // hook before the entity's own, so a behaviour can move the entity before
  // it acts. Simulate and Update then delete the popped behaviours.
  void Simulate();
  void Update(float deltaTime);
  void Render() const;

  // The entity's own hooks; the defaults do nothing.
  virtual void OnSimulate() {}
  virtual void OnUpdate(float) {}
  virtual void OnRender() const {}

  // The top behaviour's OnCollide, then the popped behaviours are deleted.
  virtual void OnCollide(Entity& other);

  // Called by the manager after adding the entity and when removing it.
  virtual void OnAdd() {}
  virtual void OnRemove() {}

  // Pauses the current top, pushes behavior (the entity owns it from now
  // on) and calls its OnAdd.
  void PushBehavior(EntityBehaviorInterface* behavior);

  // Pops the top behaviour: its OnRemove, then the OnResume of the one
  // below. An empty stack is reported and nothing is popped.
  void PopBehavior();

  // Pops behavior only when it is the top; otherwise nothing. An empty
  // stack is reported.
  void PopBehavior(EntityBehaviorInterface* behavior);

  // Pops every behaviour, top first; each one below resumes before it is
  // popped in turn.
  void ClearBehaviors();

  // The top behaviour, or null.
  EntityBehaviorInterface* GetActiveBehavior();
  const EntityBehaviorInterface* GetActiveBehavior() const;

  // Appends a type name (no duplicate check) and tells the manager.
  void AddEntityType(const std::string& type);

  // Removes every occurrence of the type name and tells the manager.
  void RemoveEntityType(const std::string& type);

  bool IsEntityOfType(const std::string& type) const;
  const std::list<std::string>& GetEntityTypes() const { return mEntityTypes.Get(); }

  // Makes the entity collidable and adds a volume centred at offset from its
  // position. Sizes of 0 or less are reported; the volume is added all the
  // same.
  void AddBoundingBox(float width, float height, float depth, const Vector3& offset);
  void AddBoundingSphere(float radius, const Vector3& offset);

  // Removes every volume; the collidable flag stays as it is.
  void ClearBoundingVolumes();
  bool HasBoundingVolumes() const { return !mBoundingVolumes.empty(); }

  // Both collidable and some pair of volumes intersects. Only the positions
  // of the transforms count: volumes ignore rotation and scale.
  bool IsCollidingWith(const Entity& other) const;

  // Some volume intersects the given one, whose offset is a world position.
  // False while the entity is not collidable.
  bool IsCollidingWith(const BoundingVolume& volume) const;
  bool IsCollidingWith(const Vector3& centre, float radius) const;
  bool IsCollidingWith(const Vector3& centre, float width, float height, float depth) const;

  // Some volume holds the point strictly inside; false while not collidable.
  bool ContainsPoint(const Vector3& point) const;

  // The manager that holds the entity, or null.
  EntityManager* GetEntityManager() const { return mEntityManager; }

  Matrix4& GetTransform() { return mTransform; }
  const Matrix4& GetTransform() const { return mTransform; }
  void SetTransform(const Matrix4& transform) { mTransform = transform; }

  bool IsActive() const { return mActive; }
  void SetActive(bool active) { mActive = active; }
  bool IsCollidable() const { return mCollidable; }
  void SetCollidable(bool collidable) { mCollidable = collidable; }
  bool IsVisible() const { return mVisible; }
  void SetVisible(bool visible) { mVisible = visible; }

private:
  friend class Moonquill::Game::Unstable::EntityRoster<EntityManager, Entity>;

  // Tells the manager, if any, that the types were oldTypes until now.
  void EntityTypesChanged(const std::list<std::string>& oldTypes);

  // The volume moved from the entity's frame to the world.
  BoundingVolume Placed(const BoundingVolume& volume) const;

  Moonquill::Game::Unstable::EntityBehaviorStack<EntityBehaviorInterface> mBehaviors;
  std::vector<BoundingVolume> mBoundingVolumes;
  Moonquill::Game::Unstable::EntityTypeNames mEntityTypes;
  Matrix4 mTransform;
  EntityManager* mEntityManager;
  bool mCollidable;
  bool mActive;
  bool mVisible;
};

}  // namespace GameKit::Game

#endif

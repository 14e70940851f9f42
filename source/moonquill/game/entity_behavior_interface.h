#ifndef MOONQUILL_GAME_ENTITY_BEHAVIOR_INTERFACE_H
#define MOONQUILL_GAME_ENTITY_BEHAVIOR_INTERFACE_H

// A small state object that gives a 2D entity its current activity. An
// entity keeps a stack of them; only the top one runs. Pushing one pauses
// the previous top, popping one resumes it. The entity owns a behaviour from
// its push on and deletes it after it was popped, at the end of the step, so
// a behaviour may pop itself inside its own hooks. Every hook does nothing
// by default.

#include "moonquill/core/noncopyable.h"

namespace Moonquill::Game {

class Entity;

class EntityBehaviorInterface : public Moonquill::Core::Noncopyable
{
public:
  // The behaviour acts on entity for its whole life.
  explicit EntityBehaviorInterface(Entity& entity);
  virtual ~EntityBehaviorInterface() = 0;

  // Pushed onto the stack, now the top.
  virtual void OnAdd();

  // Popped off the stack (deleted at the end of the step).
  virtual void OnRemove();

  // Another behaviour was pushed over it.
  virtual void OnPause();

  // The behaviour above it was popped; it is the top again.
  virtual void OnResume();

  // One fixed simulation step while it is the top.
  virtual void OnSimulate();

  // Once per frame while it is the top, with the frame time in seconds.
  virtual void OnUpdate(float deltaTime);

  // Once per frame while it is the top, inside the entity's transform.
  virtual void OnRender();

  // The entity collided with other in this step's collision pass.
  virtual void OnCollide(Entity& other);

protected:
  Entity& GetEntity() const { return mEntity; }

private:
  Entity& mEntity;
};

}  // namespace Moonquill::Game

#endif

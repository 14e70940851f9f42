/*
 * Gives every hook an empty body, so a subclass overrides only the ones it needs.
 */
#include "moonquill/game/entity_behavior_interface.h"

namespace Moonquill::Game {

EntityBehaviorInterface::EntityBehaviorInterface(Entity& entity) :
  mEntity(entity)
{
}

// A pure destructor still needs this body, which each subclass destructor calls.
EntityBehaviorInterface::~EntityBehaviorInterface() = default;

void EntityBehaviorInterface::OnAdd() {}

void EntityBehaviorInterface::OnRemove() {}

void EntityBehaviorInterface::OnPause() {}

void EntityBehaviorInterface::OnResume() {}

void EntityBehaviorInterface::OnSimulate() {}

void EntityBehaviorInterface::OnUpdate(float /*deltaTime*/) {}

void EntityBehaviorInterface::OnRender() {}

void EntityBehaviorInterface::OnCollide(Entity& /*other*/) {}

}  // namespace Moonquill::Game

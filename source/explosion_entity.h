#ifndef DUNEHOWLER_EXPLOSION_ENTITY_H
#define DUNEHOWLER_EXPLOSION_ENTITY_H

// Where a missile ended: a red sphere that grows to a radius of 5.678 m
// over one second, fast at first and slowly at the end, and then removes
// itself from its entity manager, which owns and deletes it. Main thread
// only.

#include "bwk/graphic.h"
#include "game_kit/game_entity.h"

#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_vector.h"

class ExplosionEntity : public GameKit::Game::Entity
{
public:
  // Of the type "ExplosionEntity" at position, turned towards direction
  // (only until its first step), with the mesh "data/meshes/sphere.msh" in
  // opaque red.
  ExplosionEntity(const Moonquill::Math::Vector3& position, const Moonquill::Math::Vector3& direction);
  ~ExplosionEntity() override;

  // One step older and larger; after 1000 ms it leaves its manager.
  void OnSimulate() override;

  // The graphic takes the entity's transform.
  void OnUpdate(float deltaTime) override;

private:
  Brasswick::Graphic mGraphic;
  Moonquill::Game::GameTimer mLifetime;
};

#endif

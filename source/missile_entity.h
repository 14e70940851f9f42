#ifndef DUNEHOWLER_MISSILE_ENTITY_H
#define DUNEHOWLER_MISSILE_ENTITY_H

// A missile fired by the rocket car: it flies in a straight line at the
// velocity it was given at launch, sweeps a sphere of 0.08 m through the
// physical world along each step's path, and turns into an explosion in its
// entity manager when the sweep touches anything (the firing car's chassis
// included) or when its 5 s of life are over. It lives in an entity manager
// that owns it; the manager deletes it after the step it explodes in. Main
// thread only.

#include "bwk/graphic.h"
#include "game_kit/game_entity.h"

#include "moonquill/game/game_timer.h"
#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

class MissileEntity : public GameKit::Game::Entity
{
public:
  // Of the type "MissileEntity", placed at launchTransform, flying at
  // carVelocity plus 10 m/s along the launch direction (against the
  // transform's z row, which points backwards as a car's does), with the
  // mesh "data/meshes/missile.msh".
  MissileEntity(const Moonquill::Math::Matrix4& launchTransform, const Moonquill::Math::Vector3& carVelocity);
  ~MissileEntity() override;

  // Moves one step of 0.01 s, whatever the game loop's step, and sweeps
  // the way it came; on a hit or at the end of its life, an explosion takes
  // its place.
  void OnSimulate() override;

  // The graphic takes the entity's transform.
  void OnUpdate(float deltaTime) override;

  const Moonquill::Math::Vector3& GetVelocity() const { return mVelocity; }

private:
  void Explode();

  Brasswick::Graphic mGraphic;
  Moonquill::Math::Vector3 mVelocity;
  Moonquill::Game::GameTimer mLifetime;
};

#endif

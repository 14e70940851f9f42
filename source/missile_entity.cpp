/*
 * Flies a launched missile in fixed 0.01 s moves, sweeping each move's path and putting an
 * explosion in its place on a hit or when its timer runs out. The constructor adds the launch
 * speed to the car's velocity. OnSimulate moves, sweeps and counts down. OnUpdate copies the
 * transform to the graphic for drawing.
 */
#include "missile_entity.h"

#include "explosion_entity.h"
#include "physical_world_interface.h"

#include "game_kit/game_entity_manager.h"

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

namespace {

const Moonquill::Game::GameTimer kLifetime(5000);
constexpr float kLaunchSpeed = 10.0f;
constexpr float kSecondsPerMove = 0.01f;
constexpr float kSweepRadius = 0.08f;

}  // namespace

MissileEntity::MissileEntity(const Matrix4& launchTransform, const Vector3& carVelocity) :
  Entity("MissileEntity"),
  mVelocity(carVelocity),
  mLifetime(kLifetime)
{
  SetTransform(launchTransform);
  mVelocity += launchTransform.GetBasis(2) * -kLaunchSpeed;
  mGraphic.SetMesh("data/meshes/missile.msh");
}

MissileEntity::~MissileEntity() = default;

void MissileEntity::OnSimulate()
{
  Entity::OnSimulate();
  const Vector3 previous = GetTransform().GetPosition();
  SetTransform(GetTransform() * Matrix4::Translation(mVelocity * kSecondsPerMove));
  // The sweep covers the whole move from the old position to the new one, not just the end point;
  // at 10 m/s each move is 0.1 m.
  if (thePhysicalWorld->SphereSweep(SphereSweepRequest{previous, GetTransform().GetPosition(), kSweepRadius}).hit) {
    // A hit empties the remaining life, so the explosion is left to the single countdown check
    // below.
    mLifetime = Moonquill::Game::GameTimer::Zero();
  }
  if (mLifetime.DecrementStep()) {
    Explode();
  }
}

void MissileEntity::Explode()
{
  GameKit::Game::EntityManager* manager = GetEntityManager();
  // Without a manager there is nowhere to put the explosion and nothing to remove the missile
  // from, so it stays as it is.
  if (manager == nullptr) {
    return;
  }
  manager->AddEntity(new ExplosionEntity(GetTransform().GetPosition(), mVelocity.GetNormalized()));
  manager->RemoveEntity(this);
}

void MissileEntity::OnUpdate(float deltaTime)
{
  Entity::OnUpdate(deltaTime);
  mGraphic.SetTransform(GetTransform());
}

/*
 * A red sphere entity that swells and then asks to be removed. The constructor orients it along
 * direction and sets its mesh and colour. Each OnSimulate counts the lifetime down one step and
 * rebuilds the transform as a scale around the position. OnUpdate then copies that transform to
 * the graphic, so the graphic lags the simulation until the next update.
 */
#include "explosion_entity.h"

#include "game_helpers.h"

#include "game_kit/game_entity_manager.h"

#include "moonquill/graphics/color.h"
#include "moonquill/math/mq_interpolation.h"

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

namespace {

const Moonquill::Game::GameTimer kLifetime(1000);
constexpr float kFullRadius = 5.678f;
constexpr std::uint32_t kRed = 0xFFFF0000;

}  // namespace

ExplosionEntity::ExplosionEntity(const Vector3& position, const Vector3& direction) :
  Entity("ExplosionEntity"),
  mLifetime(kLifetime)
{
  SetTransform(CreateTransformFromForward(direction, position));
  mGraphic.SetMesh("data/meshes/sphere.msh");
  mGraphic.SetColor(Moonquill::Graphics::Color(kRed));
}

ExplosionEntity::~ExplosionEntity() = default;

void ExplosionEntity::OnSimulate()
{
  Entity::OnSimulate();
  GameKit::Game::EntityManager* manager = GetEntityManager();
  // The manager is only asked when there is one. The step goes on after the request, so the final
  // scale is still written.
  if (mLifetime.DecrementStep() && manager != nullptr) {
    manager->RemoveEntity(this);
  }
  // remaining falls from 1 to 0 as the timer runs down. 1 - remaining is the share of the lifetime
  // gone by, which the easing curve turns into a share of kFullRadius.
  const float remaining = mLifetime.GetPercentageOf(kLifetime);
  const float scale =
      Moonquill::Math::Interpolate(1.0f - remaining, Moonquill::Math::InterpolationMode::CubicOut) * kFullRadius;
  // A pure scaling matrix drops the rotation set in the constructor; only the position is carried
  // over.
  Matrix4 transform = Matrix4::Scaling(scale, scale, scale);
  transform.SetPosition(GetTransform().GetPosition());
  SetTransform(transform);
}

void ExplosionEntity::OnUpdate(float deltaTime)
{
  Entity::OnUpdate(deltaTime);
  mGraphic.SetTransform(GetTransform());
}

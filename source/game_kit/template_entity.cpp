#include "game_kit/template_entity.h"

#include "moonquill/math/mq_angle.h"

namespace GameKit::Game {

TemplateEntity::TemplateEntity() :
  Entity("TemplateEntity")
{
  mGraphic.SetMesh("data/meshes/cube.msh");
}

TemplateEntity::~TemplateEntity() {}

void TemplateEntity::OnSimulate()
{
  Entity::OnSimulate();
  // The turn goes on the left, so the cube spins about its own y axis
  // wherever it stands.
  SetTransform(Matrix4::RotationY(Moonquill::Math::Degrees(1.8f)) * GetTransform());
}

void TemplateEntity::OnUpdate(float deltaTime)
{
  Entity::OnUpdate(deltaTime);
  mGraphic.SetTransform(GetTransform());
}

// The remaining hooks only show where an entity of its own would act.

void TemplateEntity::OnRender() const
{
  Entity::OnRender();
}

void TemplateEntity::OnCollide(Entity& other)
{
  Entity::OnCollide(other);
}

void TemplateEntity::OnAdd()
{
  Entity::OnAdd();
}

void TemplateEntity::OnRemove()
{
  Entity::OnRemove();
}

}  // namespace GameKit::Game

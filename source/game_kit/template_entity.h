#ifndef GAME_KIT_TEMPLATE_ENTITY_H
#define GAME_KIT_TEMPLATE_ENTITY_H

// The smallest useful entity, kept as the pattern new entities start from:
// a cube graphic that spins about its own y axis by 1.8 degrees per fixed
// step (180 degrees per second at 10 ms steps). The simulation turns the
// entity; the frame update hands the transform to the graphic, which the
// engine's graphic registry draws. The game itself never creates one.

#include "game_kit/game_entity.h"

#include "bwk/graphic.h"

namespace GameKit::Game {

class TemplateEntity : public Entity
{
public:
  // Of the type "TemplateEntity", with the mesh "data/meshes/cube.msh".
  TemplateEntity();
  ~TemplateEntity() override;

  void OnSimulate() override;
  void OnUpdate(float deltaTime) override;
  void OnRender() const override;
  void OnCollide(Entity& other) override;
  void OnAdd() override;
  void OnRemove() override;

private:
  Brasswick::Graphic mGraphic;
};

}  // namespace GameKit::Game

#endif

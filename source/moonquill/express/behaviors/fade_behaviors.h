#ifndef MOONQUILL_EXPRESS_BEHAVIORS_FADE_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_FADE_BEHAVIORS_H

// Fades a graphic's colour, the entity's own or a child's.

#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/game_timer.h"
#include "moonquill/graphics/color.h"

namespace Moonquill::Graphics {
class Graphic;
}

namespace MoonquillExpress::Behaviors {

// Blends the graphic's colour linearly from what it is to targetColor over
// time and ends on targetColor exactly, then pops itself. When resumed it
// blends on from the graphic's colour of that moment over the time left.
class FadeColorBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  FadeColorBehavior(Moonquill::Game::Entity& entity, Moonquill::Graphics::Graphic& graphic,
                    const Moonquill::Graphics::Color& targetColor, const Moonquill::Game::GameTimer& time);
  ~FadeColorBehavior() override;

  void OnResume() override;
  void OnSimulate() override;

private:
  Moonquill::Graphics::Color mTargetColor;
  Moonquill::Graphics::Color mStartColor;
  Moonquill::Game::GameTimer mTotalTime;
  Moonquill::Game::GameTimer mTimeLeft;
  Moonquill::Graphics::Graphic* mGraphic;
};

}  // namespace MoonquillExpress::Behaviors

#endif

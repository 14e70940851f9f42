/*
 * Each simulation step takes one step off the timer and sets the graphic's colour between the
 * start and the target, by the fraction of time passed. The step that runs out sets the target
 * exactly and pops.
 */
#include "moonquill/express/behaviors/fade_behaviors.h"

#include "moonquill/game/entity.h"
#include "moonquill/graphics/graphic.h"

namespace MoonquillExpress::Behaviors {

using Moonquill::Graphics::Color;

FadeColorBehavior::FadeColorBehavior(Moonquill::Game::Entity& entity, Moonquill::Graphics::Graphic& graphic,
                                     const Color& targetColor, const Moonquill::Game::GameTimer& time) :
  EntityBehaviorInterface(entity),
  mTargetColor(targetColor),
  mStartColor(graphic.GetColor()),
  mTotalTime(time),
  mTimeLeft(time),
  mGraphic(&graphic)
{
}

FadeColorBehavior::~FadeColorBehavior() = default;

void FadeColorBehavior::OnResume()
{
  // Takes the graphic's current colour as the new start. mTotalTime is kept, so the blend fraction
  // carries on from where it was.
  mStartColor = mGraphic->GetColor();
}

void FadeColorBehavior::OnSimulate()
{
  if (mTimeLeft.DecrementStep()) {
    mGraphic->SetColor(mTargetColor);
    GetEntity().PopBehavior();
    return;
  }
  // DecrementStep reports true for a zero total, so the division below
  // always has a total above one step.
  Color blend;
  // Example: with a total of 4 steps, after the first step 3 remain, so the blend is 1 - 0.75 =
  // 0.25 of the way to the target.
  blend.SetColor(1.0f - mTimeLeft.GetPercentageOf(mTotalTime), mStartColor, mTargetColor);
  mGraphic->SetColor(blend);
}

}  // namespace MoonquillExpress::Behaviors

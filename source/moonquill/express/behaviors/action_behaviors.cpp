/*
 * Runs the one-shot actions. ActionBehavior sends both its first simulation step and a resume into
 * ActAndPop, which runs the subclass's Act and then pops the behaviour from its entity. Each
 * subclass only stores the arguments it was built with and, in Act, hands them to a sprite, the
 * audio manager or the active camera.
 */
#include "moonquill/express/behaviors/action_behaviors.h"

#include "moonquill/audio/audio_manager.h"
#include "moonquill/game/entity.h"
#include "moonquill/graphics/animated_sprite.h"

namespace MoonquillExpress::Behaviors {

ActionBehavior::ActionBehavior(Moonquill::Game::Entity& entity) :
  EntityBehaviorInterface(entity)
{
}

ActionBehavior::~ActionBehavior() = default;

void ActionBehavior::OnResume()
{
  // A resume comes in the step in which the behaviour above popped, so acting here puts the action
  // on that same frame instead of the next.
  ActAndPop();
}

void ActionBehavior::OnSimulate()
{
  ActAndPop();
}

void ActionBehavior::ActAndPop()
{
  Act();
  // Act comes first, so the action happens within this call; the pop is the last thing done.
  GetEntity().PopBehavior();
}

PlayAnimationBehavior::PlayAnimationBehavior(Moonquill::Game::Entity& entity,
                                             Moonquill::Graphics::AnimatedSprite& sprite,
                                             const std::string& animationName, bool isLooping, bool isForward) :
  ActionBehavior(entity),
  mAnimationName(animationName),
  mSprite(&sprite),
  mIsLooping(isLooping),
  mIsForward(isForward)
{
}

PlayAnimationBehavior::~PlayAnimationBehavior() = default;

void PlayAnimationBehavior::Act()
{
  // The sprite is held by pointer, so it has to outlive this behaviour until its single step.
  mSprite->PlayAnimation(mAnimationName, mIsLooping, mIsForward, Moonquill::Graphics::AnimatedSprite::kDefaultTimePerFrame);
}

PlaySoundBehavior::PlaySoundBehavior(Moonquill::Game::Entity& entity, const std::string& audioTable,
                                     const std::string& audioEvent) :
  ActionBehavior(entity),
  mAudioTable(audioTable),
  mAudioEvent(audioEvent)
{
}

PlaySoundBehavior::~PlaySoundBehavior() = default;

void PlaySoundBehavior::Act()
{
  Moonquill::Audio::theAudioManager.PlayEvent(mAudioTable, mAudioEvent);
}

ShakeScreenBehavior::ShakeScreenBehavior(Moonquill::Game::Entity& entity,
                                         const Moonquill::Graphics::IntensityLevel& level, float duration) :
  ActionBehavior(entity),
  mLevel(level),
  mDuration(duration)
{
}

ShakeScreenBehavior::~ShakeScreenBehavior() = default;

void ShakeScreenBehavior::Act()
{
  // The camera is looked up when the action runs, not when it is built, so whichever camera is
  // active at that step shakes.
  Moonquill::Graphics::GetActiveCamera().ShakeScreen(mLevel, mDuration);
}

}  // namespace MoonquillExpress::Behaviors

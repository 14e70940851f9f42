#ifndef MOONQUILL_EXPRESS_BEHAVIORS_ACTION_BEHAVIORS_H
#define MOONQUILL_EXPRESS_BEHAVIORS_ACTION_BEHAVIORS_H

// One-shot actions for a behaviour script: each acts once and pops itself
// at once, either on its first step or, when it waited under another
// behaviour, in the very step that behaviour pops, so a script's sound or
// shake lands on the frame of the event it belongs to.

#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/graphics/camera.h"

#include <string>

namespace Moonquill::Graphics {
class AnimatedSprite;
}

namespace MoonquillExpress::Behaviors {

// The shared shape of the one-shot actions: OnSimulate and OnResume both run
// Act and pop.
class ActionBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  explicit ActionBehavior(Moonquill::Game::Entity& entity);
  ~ActionBehavior() override = 0;

  void OnResume() override;
  void OnSimulate() override;

private:
  virtual void Act() = 0;
  void ActAndPop();
};

// Plays the sprite's animation animationName at the default time per frame.
class PlayAnimationBehavior : public ActionBehavior
{
public:
  PlayAnimationBehavior(Moonquill::Game::Entity& entity, Moonquill::Graphics::AnimatedSprite& sprite,
                        const std::string& animationName, bool isLooping, bool isForward);
  ~PlayAnimationBehavior() override;

private:
  void Act() override;

  std::string mAnimationName;
  Moonquill::Graphics::AnimatedSprite* mSprite;
  bool mIsLooping;
  bool mIsForward;
};

// Plays an event of an audio table through the audio manager and lets it
// play on: nothing keeps its controller.
class PlaySoundBehavior : public ActionBehavior
{
public:
  PlaySoundBehavior(Moonquill::Game::Entity& entity, const std::string& audioTable, const std::string& audioEvent);
  ~PlaySoundBehavior() override;

private:
  void Act() override;

  std::string mAudioTable;
  std::string mAudioEvent;
};

// Shakes the active camera at level for duration seconds.
class ShakeScreenBehavior : public ActionBehavior
{
public:
  ShakeScreenBehavior(Moonquill::Game::Entity& entity, const Moonquill::Graphics::IntensityLevel& level,
                      float duration);
  ~ShakeScreenBehavior() override;

private:
  void Act() override;

  Moonquill::Graphics::IntensityLevel mLevel;
  float mDuration;
};

}  // namespace MoonquillExpress::Behaviors

#endif

/*
 * Defines the small behaviours that do one job on an entity while they are on top of its stack.
 * Each OnSimulate advances a fixed-step timer or acts at once. A behaviour that is done calls
 * PopBehavior(this) and returns; the entity deletes it after the step, so the object stays valid
 * until its own call ends.
 */
#include "game_kit/behaviors/basic_behaviors.h"

#include "game_kit/game_entity_manager.h"

#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/error.h"

namespace GameKit::Behaviors {

DelayBehavior::DelayBehavior(Entity& entity, const GameTimer& delay) :
  EntityBehaviorInterface(entity),
  mRemaining(delay)
{
}

void DelayBehavior::OnSimulate()
{
  // DecrementStep reports when the time has run out, so a zero delay pops in the very first step.
  if (mRemaining.DecrementStep()) {
    mEntity.PopBehavior(this);
  }
}

FlickerForBehavior::FlickerForBehavior(Entity& entity, const GameTimer& flickerRate, const GameTimer& duration,
    bool visibleWhenDone) :
  EntityBehaviorInterface(entity),
  mRate(flickerRate),
  mRemaining(duration),
  mFlickerTimer(flickerRate),
  mVisibleWhenDone(visibleWhenDone)
{
}

void FlickerForBehavior::OnRemove()
{
  mEntity.SetVisible(mVisibleWhenDone);
}

void FlickerForBehavior::OnSimulate()
{
  // The IsZero test keeps a zero timer from being decremented and makes it flip at once. A zero
  // rate then flips visibility every step, since the timer is reset to zero again.
  if (mFlickerTimer.IsZero() || mFlickerTimer.DecrementStep()) {
    mEntity.SetVisible(!mEntity.IsVisible());
    // The timer restarts from the full rate after each flip, so a rate of n steps flips every n
    // steps.
    mFlickerTimer = mRate;
  }
  // The flicker check comes first, so the final step still flips. OnRemove then sets the end
  // visibility however the behaviour leaves.
  if (mRemaining.IsZero() || mRemaining.DecrementStep()) {
    mEntity.PopBehavior(this);
  }
}

KillBehavior::KillBehavior(Entity& entity) :
  EntityBehaviorInterface(entity)
{
}

void KillBehavior::OnSimulate()
{
  GameKit::Game::EntityManager* manager = mEntity.GetEntityManager();
  if (manager == nullptr) {
    mq_error_if(true, "mqExternalError: KillBehavior cannot remove an entity that belongs to no entity manager.");
    mEntity.PopBehavior(this);
    return;
  }
  // The behaviour is not popped; it keeps running each step until the entity goes away with it.
  manager->RemoveEntity(&mEntity);
}

PlaySoundBehavior::PlaySoundBehavior(Entity& entity, const std::string& tableName, const std::string& eventName) :
  EntityBehaviorInterface(entity),
  mTableName(tableName),
  mEventName(eventName)
{
}

void PlaySoundBehavior::OnResume()
{
  // Playing on resume means a sound under a DelayBehavior plays in the same step the delay pops,
  // not one step later.
  PlayAndPop();
}

void PlaySoundBehavior::OnSimulate()
{
  PlayAndPop();
}

void PlaySoundBehavior::PlayAndPop()
{
  // The controller is dropped at once; that leaves the sound playing.
  Moonquill::Audio::theAudioManager.PlayEvent(mTableName, mEventName);
  mEntity.PopBehavior(this);
}

}  // namespace GameKit::Behaviors

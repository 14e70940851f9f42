#ifndef GAME_KIT_BEHAVIORS_BASIC_BEHAVIORS_H
#define GAME_KIT_BEHAVIORS_BASIC_BEHAVIORS_H

// Ready-made behaviours that do one small job on a 3D entity while they are
// the top of its behaviour stack: hold it for a time, remove it from its
// manager, make it flicker, or play a sound. Time runs in whole fixed steps
// (GameTimer::DecrementStep), so a behaviour times the same whatever the
// frame rate. Those that finish pop themselves through the entity, which
// deletes them once the step that popped them is over. Main thread only.

#include "game_kit/game_entity.h"

#include "moonquill/game/game_timer.h"

#include <string>

namespace GameKit::Behaviors {

using GameKit::Game::Entity;
using GameKit::Game::EntityBehaviorInterface;
using Moonquill::Game::GameTimer;

// Keeps the behaviours below from running for delay, then pops. A delay
// that is not a whole number of steps takes one step more; 0 pops in the
// first step.
class DelayBehavior : public EntityBehaviorInterface
{
public:
  DelayBehavior(Entity& entity, const GameTimer& delay);

  void OnSimulate() override;

private:
  GameTimer mRemaining;
};

// Inverts the entity's visibility every flickerRate for duration, then pops.
// However it leaves the stack, the entity ends visible as visibleWhenDone
// says. A zero duration flickers once and pops in the first step.
class FlickerForBehavior : public EntityBehaviorInterface
{
public:
  FlickerForBehavior(Entity& entity, const GameTimer& flickerRate, const GameTimer& duration,
      bool visibleWhenDone);

  void OnRemove() override;
  void OnSimulate() override;

private:
  GameTimer mRate;
  GameTimer mRemaining;
  GameTimer mFlickerTimer;
  bool mVisibleWhenDone;
};

// Asks the entity's manager to remove the entity (at the end of the
// manager's running walk); it stays on the stack, since the entity goes
// away with it. An entity without a manager cannot be removed: that is
// reported and the behaviour pops, so the behaviours below go on.
class KillBehavior : public EntityBehaviorInterface
{
public:
  explicit KillBehavior(Entity& entity);

  void OnSimulate() override;
};

// Plays the event of the audio-event table once, in its first step on top
// or at once when the behaviour above it pops, then pops. The sound plays
// on after the behaviour is gone. Unknown tables and events are reported
// by the audio manager.
class PlaySoundBehavior : public EntityBehaviorInterface
{
public:
  PlaySoundBehavior(Entity& entity, const std::string& tableName, const std::string& eventName);

  void OnResume() override;
  void OnSimulate() override;

private:
  void PlayAndPop();

  std::string mTableName;
  std::string mEventName;
};

}  // namespace GameKit::Behaviors

#endif

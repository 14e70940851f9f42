#ifndef MOONQUILL_GAME_UNSTABLE_ENTITY_BEHAVIOR_STACK_H
#define MOONQUILL_GAME_UNSTABLE_ENTITY_BEHAVIOR_STACK_H

// An entity's stack of behaviours, whatever its kind of entity: pushing one
// pauses the previous top, popping one resumes the one below. The stack owns
// a behaviour from its push on; a popped one is deleted only when the owner
// says so, after the hook that popped it has returned, so a behaviour may
// pop itself inside its own hooks. The 2D and the 3D entity each keep one.
// The 2D entity deletes what is left with Clear, then DeletePopped, while it
// is still whole: the behaviours' hooks may look at it. The 3D entity
// deletes what is left with DeleteAll, which runs no hook. Main thread only.

#include "moonquill/core/error.h"
#include "moonquill/core/noncopyable.h"

#include <deque>
#include <list>

namespace Moonquill::Game::Unstable {

template<typename Behavior>
class EntityBehaviorStack : public Core::Noncopyable
{
public:
  // Pauses the current top, pushes behavior and calls its OnAdd.
  void Push(Behavior* behavior)
  {
    if (!mStack.empty()) {
      mStack.back()->OnPause();
    }
    mStack.push_back(behavior);
    behavior->OnAdd();
  }

  // Pops the top: its OnRemove, then the OnResume of the one below. An
  // empty stack is reported and nothing is popped.
  void Pop()
  {
    if (mStack.empty()) {
      mq_error_if(true, "mqExternalError: There is no behavior to pop off.");
      return;
    }
    PopTop();
  }

  // Pops behavior only when it is the top; otherwise nothing. An empty
  // stack is reported.
  void Pop(Behavior* behavior)
  {
    if (mStack.empty()) {
      mq_error_if(true, "mqExternalError: There is no behavior to pop off.");
      return;
    }
    if (mStack.back() == behavior) {
      PopTop();
    }
  }

  // Pops every behaviour, top first.
  void Clear()
  {
    while (!mStack.empty()) {
      PopTop();
    }
  }

  // The top behaviour, or null.
  Behavior* Top() const { return mStack.empty() ? nullptr : mStack.back(); }

  // Deletes the behaviours popped so far, oldest first.
  void DeletePopped()
  {
    while (!mPopped.empty()) {
      delete mPopped.front();
      mPopped.pop_front();
    }
  }

  // Deletes every behaviour it holds, the popped ones first, then the stack
  // from the top, without running any hook.
  void DeleteAll()
  {
    DeletePopped();
    while (!mStack.empty()) {
      delete mStack.back();
      mStack.pop_back();
    }
  }

private:
  void PopTop()
  {
    Behavior* top = mStack.back();
    top->OnRemove();
    // Kept alive until the running hook is over: the behaviour may be
    // popping itself from inside one of its own hooks.
    mPopped.push_back(top);
    mStack.pop_back();
    if (!mStack.empty()) {
      mStack.back()->OnResume();
    }
  }

  std::deque<Behavior*> mStack;
  std::list<Behavior*> mPopped;
};

}  // namespace Moonquill::Game::Unstable

#endif

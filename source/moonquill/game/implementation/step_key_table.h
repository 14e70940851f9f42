#ifndef MOONQUILL_GAME_IMPLEMENTATION_STEP_KEY_TABLE_H
#define MOONQUILL_GAME_IMPLEMENTATION_STEP_KEY_TABLE_H

// The step-based key table behind InputAction, sampled by
// Game::Input::UpdateKeyStates. A key enters it when an action adds it or
// first asks for it and is never removed. Main thread only.

#include "moonquill/application/key.h"

#include <map>

namespace mqImplementation {

struct KeyValue
{
  bool isDown = false;
  bool wasDown = false;
};

// The table, ordered by key.
std::map<Moonquill::Application::Key, KeyValue>& StepKeyTable();

}  // namespace mqImplementation

#endif

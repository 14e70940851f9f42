#ifndef MOONQUILL_GAME_INPUT_ACTION_H
#define MOONQUILL_GAME_INPUT_ACTION_H

// One game action bound to any number of keys, read in fixed simulation
// steps: it answers from the step-based key table that the game loop samples
// once per step, so a press reads as pressed in exactly one step even when a
// frame runs several steps or none. All actions share that table. Main
// thread only.

#include "moonquill/application/key.h"

#include <vector>

namespace Moonquill::Game {

class InputAction
{
public:
  // No keys: never down, pressed or released.
  InputAction();

  // The one key; the table learns the key at the first query, which
  // therefore answers false even while the key is held.
  explicit InputAction(const Moonquill::Application::Key& key);

  // Appends the key (it may be there twice) and resets its table entry to
  // up, so a key held now reads as pressed at the next sample, for every
  // action that uses it.
  void AddKey(const Moonquill::Application::Key& key);

  // Removes every occurrence of the key by moving the last key into its
  // place, so the order of the remaining keys may change.
  void RemoveKey(const Moonquill::Application::Key& key);

  void ClearKeys();

  // Some key is down in the latest sample.
  bool IsDown() const;

  // Some key is down in the latest sample and was up in the one before.
  bool IsPressed() const;

  // Some key is up in the latest sample and was down in the one before.
  bool IsReleased() const;

private:
  std::vector<Moonquill::Application::Key> mKeys;
};

}  // namespace Moonquill::Game

#endif

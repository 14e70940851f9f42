#include "moonquill/game/input_action.h"

#include "moonquill/game/implementation/step_key_table.h"

namespace Moonquill::Game {

using Moonquill::Application::Key;
using mqImplementation::KeyValue;
using mqImplementation::StepKeyTable;

namespace {

// The first key of the list whose table entry passes test. Looking a key up
// enters it into the table, so it is sampled from then on.
template<typename Test>
bool AnyKey(const std::vector<Key>& keys, Test test)
{
  for (const Key& key : keys) {
    if (test(StepKeyTable()[key])) {
      return true;
    }
  }
  return false;
}

}  // namespace

InputAction::InputAction() = default;

InputAction::InputAction(const Key& key) :
  mKeys{key}
{
}

void InputAction::AddKey(const Key& key)
{
  StepKeyTable()[key] = KeyValue{};
  mKeys.push_back(key);
}

void InputAction::RemoveKey(const Key& key)
{
  // The key moved into a freed position is examined too: it may be another
  // occurrence of the same key.
  std::size_t index = 0;
  while (index < mKeys.size()) {
    if (mKeys[index] == key) {
      mKeys[index] = mKeys.back();
      mKeys.pop_back();
    }
    else {
      ++index;
    }
  }
}

void InputAction::ClearKeys()
{
  mKeys.clear();
}

bool InputAction::IsDown() const
{
  return AnyKey(mKeys, [](const KeyValue& value) { return value.isDown; });
}

bool InputAction::IsPressed() const
{
  return AnyKey(mKeys, [](const KeyValue& value) { return value.isDown && !value.wasDown; });
}

bool InputAction::IsReleased() const
{
  return AnyKey(mKeys, [](const KeyValue& value) { return !value.isDown && value.wasDown; });
}

}  // namespace Moonquill::Game

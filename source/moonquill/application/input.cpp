/*
 * Keeps the keyboard and mouse as two key arrays (current and previous) and two cursor positions.
 * The window layer writes the current side during a pass through SetKeyDown, SetKeyUp and
 * SetMouseState, and UpdateInputState, called at the start of each pass, copies current to
 * previous. The queries compare the two sides, so their answers hold for a whole pass.
 */
#include "moonquill/application/input.h"

#include "moonquill/application/implementation/input_state.h"

#include <array>

namespace {

using Moonquill::Application::Key;
using Moonquill::Application::KeyCount;

struct InputState
{
  std::array<bool, KeyCount> currentKeys{};
  std::array<bool, KeyCount> previousKeys{};
  int mouseX = 0;
  int mouseY = 0;
  int previousMouseX = 0;
  int previousMouseY = 0;
  // Cleared by the first UpdateInputState, which then drops any key stored before the first pass.
  bool firstPass = true;
};

InputState& State()
{
  static InputState state;
  return state;
}

// Guards every array index: a negative key or one at or past KeyCount reads as up and writes
// nothing.
bool IsValidKey(const Key& key)
{
  return key >= 0 && key < KeyCount;
}

bool IsDownIn(const std::array<bool, KeyCount>& keys, const Key& key)
{
  return IsValidKey(key) && keys[key];
}

void SetKeyState(const Key& key, bool down)
{
  if (IsValidKey(key)) {
    State().currentKeys[key] = down;
  }
}

}  // namespace

namespace Moonquill::Application::Input {

bool IsKeyDown(const Key& key)
{
  return IsDownIn(State().currentKeys, key);
}

bool IsKeyPressed(const Key& key)
{
  // A key set down during this pass that was up when the pass began gives true until the next
  // UpdateInputState copies it into previousKeys.
  return IsDownIn(State().currentKeys, key) && !IsDownIn(State().previousKeys, key);
}

bool IsKeyReleased(const Key& key)
{
  return !IsDownIn(State().currentKeys, key) && IsDownIn(State().previousKeys, key);
}

void GetMousePosition(int& x, int& y)
{
  x = State().mouseX;
  y = State().mouseY;
}

bool GetMouseMovement(int& dx, int& dy)
{
  // Example: previous (100, 50) and current (130, 50) give dx 30, dy 0, and true.
  dx = State().mouseX - State().previousMouseX;
  dy = State().mouseY - State().previousMouseY;
  return dx != 0 || dy != 0;
}

void UpdateInputState()
{
  InputState& state = State();
  // Runs once, before the copy, so the first pass starts with every key up on both sides.
  if (state.firstPass) {
    state.firstPass = false;
    state.currentKeys.fill(false);
  }
  state.previousKeys = state.currentKeys;
  state.previousMouseX = state.mouseX;
  state.previousMouseY = state.mouseY;
}

void SetMouseState(int x, int y)
{
  State().mouseX = x;
  State().mouseY = y;
}

void SetKeyDown(const Key& key)
{
  SetKeyState(key, true);
}

void SetKeyUp(const Key& key)
{
  SetKeyState(key, false);
}

}  // namespace Moonquill::Application::Input

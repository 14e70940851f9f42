/*
 * Holds the storage of the step key table and the Game::Input functions. Most of those functions
 * forward to the application shell's frame-based input. UpdateKeyStates is the one step-based
 * part: it refreshes every key the table holds from the shell's current state. The per-step flag
 * is only stored and read here, for the game loop to consult.
 */
#include "moonquill/game/input.h"

#include "moonquill/application/input.h"
#include "moonquill/game/implementation/step_key_table.h"

#include <cmath>

namespace mqImplementation {

std::map<Moonquill::Application::Key, KeyValue>& StepKeyTable()
{
  // The function-local static is created on first use. InputAction reads and writes the same map.
  static std::map<Moonquill::Application::Key, KeyValue> table;
  return table;
}

}  // namespace mqImplementation

namespace Moonquill::Game::Input {

namespace {

// True selects sampling before every fixed step. This is the default.
bool sKeyStatesPerStep = true;

}  // namespace

bool IsKeyDown(const Key& key)
{
  return Application::Input::IsKeyDown(key);
}

bool IsKeyPressed(const Key& key)
{
  return Application::Input::IsKeyPressed(key);
}

bool IsKeyReleased(const Key& key)
{
  return Application::Input::IsKeyReleased(key);
}

Math::Vector2 GetMousePosition()
{
  int x = 0;
  int y = 0;
  // The float form converts the integer result of the shell.
  GetMousePosition(x, y);
  return Math::Vector2(static_cast<float>(x), static_cast<float>(y));
}

void GetMousePosition(int& x, int& y)
{
  Application::Input::GetMousePosition(x, y);
}

Math::Vector2 GetMouseMovement()
{
  int dx = 0;
  int dy = 0;
  GetMouseMovement(dx, dy);
  return Math::Vector2(static_cast<float>(dx), static_cast<float>(dy));
}

bool GetMouseMovement(int& dx, int& dy)
{
  return Application::Input::GetMouseMovement(dx, dy);
}

void SetMousePosition(const Math::Vector2& position)
{
  // std::lround rounds halves away from zero, so 10.5 becomes 11 and -10.5 becomes -11.
  SetMousePosition(static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)));
}

void SetMousePosition(int x, int y)
{
  Application::Input::SetMousePosition(x, y);
}

void UpdateKeyStates()
{
  for (auto& [key, value] : mqImplementation::StepKeyTable()) {
    // The old state must be saved before it is overwritten. A press then reads as isDown without
    // wasDown for exactly one sample.
    value.wasDown = value.isDown;
    // This reads the shell's frame-based state, and only for keys already in the table.
    value.isDown = IsKeyDown(key);
  }
}

void SetKeyStatesPerStep(bool perStep)
{
  sKeyStatesPerStep = perStep;
}

bool AreKeyStatesPerStep()
{
  return sKeyStatesPerStep;
}

}  // namespace Moonquill::Game::Input

#ifndef MOONQUILL_GAME_INPUT_H
#define MOONQUILL_GAME_INPUT_H

// Input for game code. The key and mouse functions pass straight through to
// the application shell's frame-based state (a press reads as pressed in
// one pass of the run loop). Logic that runs in fixed simulation steps reads
// keys through InputAction instead, which answers from a second table that
// the game loop samples once per step. Main thread only.

#include "moonquill/application/key.h"
#include "moonquill/math/mq_vector.h"

namespace Moonquill::Game::Input {

using Moonquill::Application::Key;

// The frame-based state of the application shell.
bool IsKeyDown(const Key& key);
bool IsKeyPressed(const Key& key);
bool IsKeyReleased(const Key& key);

// The cursor of this pass in client-area pixels.
Math::Vector2 GetMousePosition();
void GetMousePosition(int& x, int& y);

// Cursor movement since the previous pass; the integer form is true when
// the cursor moved.
Math::Vector2 GetMouseMovement();
bool GetMouseMovement(int& dx, int& dy);

// Moves the cursor; a Vector2 is rounded to the nearest pixel (halves away
// from zero).
void SetMousePosition(const Math::Vector2& position);
void SetMousePosition(int x, int y);

// Samples the step-based table: every key it holds takes its current frame
// state, and the previous sample becomes the "was down" state. The game
// loop calls it; game code does not.
void UpdateKeyStates();

// True (the default): the game loop samples before every fixed step, so a
// press is seen by exactly one step. False: once per frame, after the steps.
void SetKeyStatesPerStep(bool perStep);
bool AreKeyStatesPerStep();

}  // namespace Moonquill::Game::Input

#endif

#ifndef MOONQUILL_APPLICATION_IMPLEMENTATION_INPUT_STATE_H
#define MOONQUILL_APPLICATION_IMPLEMENTATION_INPUT_STATE_H

// The writing side of the input state, for the window layer only: it rolls
// the state over at the start of each run-loop pass and feeds it from window
// events. Everything else reads through moonquill/application/input.h.

#include "moonquill/application/key.h"

namespace Moonquill::Application::Input {

// First step of every pass: the current keys and mouse position become the
// previous ones. The very first call also sets every key up.
void UpdateInputState();

// Stores the cursor position of this pass, in client-area pixels.
void SetMouseState(int x, int y);

// Marks the key down or up in the current state; other values are ignored.
void SetKeyDown(const Key& key);
void SetKeyUp(const Key& key);

}  // namespace Moonquill::Application::Input

#endif

#ifndef MOONQUILL_APPLICATION_INPUT_H
#define MOONQUILL_APPLICATION_INPUT_H

// The keyboard and mouse as of the current pass of the run loop. At the start
// of every pass the current state becomes the previous one, so "pressed" and
// "released" mean changed since the previous pass. A value outside the Key
// enumeration reads as up and is never stored.

#include "moonquill/application/key.h"

namespace Moonquill::Application::Input {

// The key (or mouse button) is down in the current pass.
bool IsKeyDown(const Key& key);

// Down now and up in the previous pass: true for exactly one pass per press.
bool IsKeyPressed(const Key& key);

// Up now and down in the previous pass.
bool IsKeyReleased(const Key& key);

// The cursor in client-area pixels of the application window (origin at the
// top-left corner, y downward), as stored at the start of this pass. It may
// lie outside the window.
void GetMousePosition(int& x, int& y);

// Movement since the previous pass; true when either component is non-zero.
bool GetMouseMovement(int& dx, int& dy);

// Moves the system cursor to (x, y) in the coordinates above. The stored
// position changes only at the next pass. Does nothing without an open
// application window.
void SetMousePosition(int x, int y);

}  // namespace Moonquill::Application::Input

#endif

#ifndef MOONQUILL_APPLICATION_IMPLEMENTATION_LINUX_PLATFORM_WINDOW_H
#define MOONQUILL_APPLICATION_IMPLEMENTATION_LINUX_PLATFORM_WINDOW_H

// What the SDL-based files of the window layer share among themselves. Only
// files in this folder include it.

#include "moonquill/application/key.h"
#include "moonquill/application/window_properties.h"

#include <SDL.h>

namespace mqImplementation {

// The open application window, or nullptr (the parent of message boxes).
SDL_Window* ApplicationWindow();

// Fills the key map from SDL key codes to Key values; building it again
// writes the same entries.
void BuildKeyMap();

// The Key for an SDL key code; false for a key the shell does not track.
bool FindMappedKey(SDL_Keycode keycode, Moonquill::Application::Key& key);

// The developer overlay's chance to take an event before the window does:
// true only while a panel is shown and ImGui wants the event (the pointer
// over a panel, a text field being edited). Everything else, window events
// always, reaches the game.
bool HandleDialogMessage(const SDL_Event& event);

// Pixel format of every context; must be set before the window is created,
// because the window's visual is chosen from it.
void SetPixelFormatAttributes();

// The context for window as the properties ask (see opengl_context.cpp for
// the order of attempts), current on return; nullptr when none could be
// made. Sets the renderer's legacy or ES flag for the context it made.
SDL_GLContext CreateOpenGLContext(SDL_Window* window, const Moonquill::Application::WindowProperties& properties);

// Makes no context current and deletes context (nullptr is ignored).
void DeleteOpenGLContext(SDL_GLContext context);

// Switches window to the mode of properties: style, position and, for
// Fullscreen, the display mode (an exact match only). Shows the window.
void ApplyDisplayMode(SDL_Window* window, const Moonquill::Application::WindowProperties& properties);

// Sets the client area to exactly the width and height of properties.
void ResizeClientArea(SDL_Window* window, const Moonquill::Application::WindowProperties& properties);

// Centres the whole window (frame included, when the window manager tells
// it) on the primary display.
void CenterWindowOnScreen(SDL_Window* window);

// Makes SIGINT and SIGTERM a request to close the window, which the run loop
// takes as it takes the close box, and clears a request left from an earlier
// window. A second signal while a request stands ends the process at once,
// by that signal. A signal the process was started ignoring stays ignored.
void ArmTerminationSignals();

// The signal whose close request stands, or 0 while none does.
int PendingTerminationSignal();

}  // namespace mqImplementation

#endif

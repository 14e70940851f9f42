#ifndef MOONQUILL_APPLICATION_IMPLEMENTATION_LINUX_DEVELOPER_OVERLAY_H
#define MOONQUILL_APPLICATION_IMPLEMENTATION_LINUX_DEVELOPER_OVERLAY_H

// The developer overlay: the dialogs, menus and status bar drawn with Dear
// ImGui inside the application window, in an ImGui context of their own (a
// game may run its own context beside it). Nothing exists while no panel
// is shown: no context, and the event filter takes nothing. Each pass of
// the run loop builds the overlay's frame at the end of the event drain, so
// its reports reach the handler before OnRealtimeUpdate, and draws it after
// OnRealtimeUpdate, before the buffers are swapped. Only files in this
// folder include it. Main thread only.

#include "moonquill/application/application_handler_interface.h"

#include <imgui.h>

#include <cstdint>

namespace mqImplementation {

// Makes the overlay's ImGui context current for its lifetime and puts back
// whichever context was current before, so the game's own stays untouched.
class OverlayContextScope
{
public:
  OverlayContextScope();
  ~OverlayContextScope();
  OverlayContextScope(const OverlayContextScope&) = delete;
  OverlayContextScope& operator=(const OverlayContextScope&) = delete;

private:
  ImGuiContext* mPrevious;
};

// Creates the context when a panel is about to appear.
void StartDeveloperOverlay();

// Destroys the context once no panel is left; while a frame is being built
// (a handler reacting to a report) it waits for the frame's end.
void StopDeveloperOverlayWhenIdle();

// Whether the context exists.
bool IsDeveloperOverlayRunning();

// Builds the frame: new ImGui frame from the stored cursor and the events
// seen, every panel, and ImGui's draw lists. Nothing while no context.
void BuildDeveloperOverlayFrame();

// Draws the latest frame's lists through the framework's 2D renderer while
// the renderer is initialised.
void DrawDeveloperOverlay();

// The OpenGL context is going: gives back the font texture (made again at
// the next draw).
void ReleaseDeveloperOverlayGraphics();

// The window is closing: every panel goes, then the context.
void CloseDeveloperOverlay();

// The handler of the open window, or nullptr.
Moonquill::Application::ApplicationHandlerInterface* ApplicationHandler();

// Panels, each in a file of its own: whether any is shown, building it
// into the current frame, and forgetting all of them.
bool HasOpenDialogs();
void BuildDialogWindows();
void ForgetDialogWindows();
// The keyboard follows the clicks, as between native windows: a mouse
// button pressed over a dialog gives the dialogs the keys, pressed anywhere
// else gives them back to the game, as does closing a dialog.
void MoveKeyboardOnPress();
bool DialogsHaveKeyboard();

bool HasAttachedMenus();
void BuildMenus();
void ForgetMenus();
// A right click the game window kept: the right-click menu opens at the
// cursor in the next frame.
void RequestContextMenu();

bool HasStatusBars();
void BuildStatusBar();
void ForgetStatusBars();

// Draws ImGui's lists: one triangle list per command, clipped to its box.
void RenderOverlayDrawData(const ImDrawData& drawData);

}  // namespace mqImplementation

#endif

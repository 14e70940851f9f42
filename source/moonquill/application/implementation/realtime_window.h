#ifndef MOONQUILL_APPLICATION_IMPLEMENTATION_REALTIME_WINDOW_H
#define MOONQUILL_APPLICATION_IMPLEMENTATION_REALTIME_WINDOW_H

// The window layer behind RealtimeApplication: the one application window,
// its OpenGL context, the display modes and the run loop. One application can
// be open at a time. Main thread only. Implemented per platform under
// implementation/<platform>/.

#include "moonquill/application/application_handler_interface.h"
#include "moonquill/application/window_properties.h"

#include <string>
#include <vector>

namespace mqImplementation {

// Asks the handler for its window properties, opens the window in the mode
// asked for, creates the OpenGL context, initialises the renderer, then calls
// OnContextCreated and OnWindowOpen and shows the window. A second open while
// a window is open is reported and leaves that window as it is. Without a
// usable OpenGL context the renderer is not initialised (reported). When no
// window can be made (no display) the failure is reported, the layer stays
// closed, so a later open may succeed, and RealtimeApplicationOpenFailure
// says why.
void OpenRealtimeApplication(Moonquill::Application::ApplicationHandlerInterface& handler);

// Runs passes of the loop (input roll-over, cursor position, window events,
// OnRealtimeUpdate, buffer swap) until the application is closed or stopped.
// A termination request (SIGINT, SIGTERM) closes the window as its close box
// does. Without an open window it returns at once.
void RunRealtimeApplication(Moonquill::Application::ApplicationHandlerInterface& handler);

// OnContextDestroyed, renderer cleanup, context deletion, OnWindowClose, then
// the window is destroyed: message boxes shown from the handlers still have
// a live parent. A running loop ends after its current pass. Does nothing
// while no window is open.
void CloseRealtimeApplication(Moonquill::Application::ApplicationHandlerInterface& handler);

// Whether a window opened for handler is open now.
bool IsRealtimeApplicationOpen(const Moonquill::Application::ApplicationHandlerInterface& handler);

// Why the latest OpenRealtimeApplication made no window, in words for the
// user that say what to do about it; empty when it made one.
std::string RealtimeApplicationOpenFailure();

// Re-creates the OpenGL context of the open window with new size, mode and
// vertical sync; the window grows or shrinks about its centre.
void ChangeWindowProperties(const Moonquill::Application::WindowProperties& properties);

// The caption of the open window; ignored while none is open.
void SetRealtimeWindowTitle(const std::string& title);

// Ends a running loop after its current pass, leaving the window open.
void StopRealtimeApplication();

// The primary display's current size, at (0, 0), windowed, vertical sync off;
// 0 x 0 when the display cannot be asked. Logs the display's mode.
Moonquill::Application::WindowProperties GetDesktopResolution();

// Every mode the primary display offers, in the display's order (each at
// (0, 0), windowed, vertical sync off). Logs them.
std::vector<Moonquill::Application::WindowProperties> GetSupportedResolutions();

}  // namespace mqImplementation

#endif

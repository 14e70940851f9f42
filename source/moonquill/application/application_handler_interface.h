#ifndef MOONQUILL_APPLICATION_APPLICATION_HANDLER_INTERFACE_H
#define MOONQUILL_APPLICATION_APPLICATION_HANDLER_INTERFACE_H

#include "moonquill/application/window_properties.h"

#include <cstdint>

namespace Moonquill::Application {

// Receives every window, context and loop event of the application shell.
// The program supplies one handler; the shell calls it from the main thread
// and never owns it. The shell keeps a pointer to it from opening the window
// until closing it, so it must outlive that span. Every hook does nothing by
// default, so a handler overrides only what it needs.
class ApplicationHandlerInterface
{
public:
  virtual ~ApplicationHandlerInterface() = 0;

  // Once at the end of opening, after OnContextCreated, before the window is
  // shown to the user.
  virtual void OnWindowOpen();

  // While the window is being destroyed on close, after OnContextDestroyed.
  virtual void OnWindowClose();

  // The window gained or lost the keyboard focus.
  virtual void OnBecomeActive();
  virtual void OnBecomeInactive();

  // Once per pass of the run loop, after all pending window events.
  virtual void OnRealtimeUpdate();

  // A developer menu item or dialog control was chosen or changed.
  virtual void OnMenuAction(const std::uint16_t& menuIdentifier, const std::uint16_t& itemIdentifier);
  virtual void OnDialogAction(const std::uint16_t& dialogIdentifier, const std::uint16_t& controlIdentifier);

  // Once at the start of opening, on a default-constructed record, before the
  // window exists: fill in the window wanted.
  virtual void CollectWindowProperties(WindowProperties& properties);

  // After the OpenGL context was created and the renderer initialised (at
  // open and after a change of window properties).
  virtual void OnContextCreated();

  // Before the renderer is cleaned up and the context deleted (at close and
  // before a change of window properties).
  virtual void OnContextDestroyed();
};

}  // namespace Moonquill::Application

#endif

#ifndef MOONQUILL_APPLICATION_REALTIME_APPLICATION_H
#define MOONQUILL_APPLICATION_REALTIME_APPLICATION_H

#include "moonquill/application/application_dialog.h"
#include "moonquill/application/application_handler_interface.h"
#include "moonquill/application/application_menu.h"
#include "moonquill/application/application_status.h"
#include "moonquill/application/window_properties.h"
#include "moonquill/core/noncopyable.h"

#include <string>

namespace Moonquill::Application {

// The facade through which a program uses the application shell, bound to
// one handler for its whole life. Usual order: construct, Open, optionally
// SetWindowTitle, Run (returns after the window closed), destroy. Only one
// application can be open at a time. Main thread only.
class RealtimeApplication : public Moonquill::Core::Noncopyable
{
public:
  // Binds the handler (not owned); it must outlive the open window.
  explicit RealtimeApplication(ApplicationHandlerInterface& handler);

  // Closes the window when it is still open (the handler sees
  // OnContextDestroyed and OnWindowClose), then saves the log file (flushed
  // to disk and kept open for the program's last lines), whether or not a
  // window was ever opened.
  ~RealtimeApplication();

  // Opens the window with its OpenGL context and renderer. Without a display
  // the failure is reported and no window opens: see IsWindowOpen and
  // GetOpenFailure.
  void Open();

  // Runs the loop; returns when the window has been closed, at once when
  // none is open. SIGINT and SIGTERM close the window as its close box does;
  // a second one ends the program at once.
  void Run();

  // Closes the window; a running loop ends after its current pass. Does
  // nothing while no window is open.
  void Close();

  // Whether this application's window is open.
  bool IsWindowOpen() const;

  // Why the latest Open made no window, in words for the user that say what
  // to do about it (a display is needed, for one); empty after an Open that
  // made one.
  std::string GetOpenFailure() const;

  // Changes size, mode and vertical sync of the open window, re-creating its
  // OpenGL context (the handler sees OnContextDestroyed, OnContextCreated).
  void SetWindowProperties(const WindowProperties& properties);

  void SetWindowTitle(const std::string title);

  // A modal box with an OK button; true when closed with OK.
  bool MessageBoxOkay(const std::string title, const std::string message);

  // A modal box with OK and Cancel; true only when closed with OK.
  bool MessageBoxOkayCancel(const std::string title, const std::string message);

  // File choosers: true with the chosen path (forward slashes) written into
  // filePath; false with filePath untouched on cancel. filter is not read.
  bool OpenFileDialog(std::string& filePath, const std::string& filter);
  bool SaveFileDialog(std::string& filePath, const std::string& filter);

  // Developer panels inside the window, built from their registries as they
  // are now (see application_dialog.h, application_menu.h and
  // application_status.h). A dialog's changes are reported as
  // OnDialogAction, a menu choice as OnMenuAction (0, item). Without an open
  // window each is reported and shows nothing.
  void OpenDialog(const ApplicationDialog& dialog);
  void CloseDialog(const ApplicationDialog& dialog);
  void SetWindowMenu(const ApplicationMenu& menu);
  void SetContextMenu(const ApplicationMenu& menu);
  void SetWindowStatusBar(const ApplicationStatus& status);

private:
  ApplicationHandlerInterface& mHandler;
};

}  // namespace Moonquill::Application

#endif

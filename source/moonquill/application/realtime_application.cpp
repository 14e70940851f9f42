/*
 * Forwards each call of the application facade to the shell's implementation functions, handing
 * over the bound handler wherever the shell reports back to it. The object keeps no state but that
 * handler reference. Whether a window is open is asked of the implementation on every call. This
 * lets the destructor close only a window that is still open, and then save the log in either
 * case.
 */
#include "moonquill/application/realtime_application.h"

#include "moonquill/application/implementation/developer_panels.h"
#include "moonquill/application/implementation/message_box.h"
#include "moonquill/application/implementation/realtime_window.h"
#include "moonquill/core/log.h"

namespace Moonquill::Application {

RealtimeApplication::RealtimeApplication(ApplicationHandlerInterface& handler) :
  mHandler(handler)
{
}

RealtimeApplication::~RealtimeApplication()
{
  // A program that leaves early still closes its window: the handler's close
  // hook stops what it started with the window (the game's audio thread).
  if (IsWindowOpen()) {
    Close();
  }
  // Saved, not closed: everything logged so far is on disk, and the program
  // entry that opened the log can still write its last line into it.
  Moonquill::Core::SaveLog();
}

void RealtimeApplication::Open()
{
  mqImplementation::OpenRealtimeApplication(mHandler);
}

void RealtimeApplication::Run()
{
  mqImplementation::RunRealtimeApplication(mHandler);
}

void RealtimeApplication::Close()
{
  mqImplementation::CloseRealtimeApplication(mHandler);
}

bool RealtimeApplication::IsWindowOpen() const
{
  // The handler is passed along, so the answer concerns the window opened for this application's
  // handler.
  return mqImplementation::IsRealtimeApplicationOpen(mHandler);
}

std::string RealtimeApplication::GetOpenFailure() const
{
  return mqImplementation::RealtimeApplicationOpenFailure();
}

void RealtimeApplication::SetWindowProperties(const WindowProperties& properties)
{
  mqImplementation::ChangeWindowProperties(properties);
}

void RealtimeApplication::SetWindowTitle(const std::string title)
{
  mqImplementation::SetRealtimeWindowTitle(title);
}

bool RealtimeApplication::MessageBoxOkay(const std::string title, const std::string message)
{
  // An empty second label gives a box with the OK button alone; MessageBoxOkayCancel below passes
  // "Cancel" for the second button.
  return mqImplementation::ShowMessageBox(title, message, "Okay", "");
}

bool RealtimeApplication::MessageBoxOkayCancel(const std::string title, const std::string message)
{
  return mqImplementation::ShowMessageBox(title, message, "Okay", "Cancel");
}

bool RealtimeApplication::OpenFileDialog(std::string& filePath, const std::string& filter)
{
  // The same string is passed both as the path handed in and as the place where the chosen path is
  // written back.
  return mqImplementation::ShowOpenFileDialog(filePath, filePath, filter);
}

bool RealtimeApplication::SaveFileDialog(std::string& filePath, const std::string& filter)
{
  return mqImplementation::ShowSaveFileDialog(filePath, filePath, filter);
}

void RealtimeApplication::OpenDialog(const ApplicationDialog& dialog)
{
  // Only the dialog's identifier crosses over; the shell builds the panel from its registry under
  // that identifier.
  mqImplementation::OpenDialog(dialog.GetDialogIdentifier());
}

void RealtimeApplication::CloseDialog(const ApplicationDialog& dialog)
{
  mqImplementation::CloseDialog(dialog.GetDialogIdentifier());
}

void RealtimeApplication::SetWindowMenu(const ApplicationMenu& menu)
{
  // The handler goes with the menu, so a choice made in it comes back to this application's
  // handler as OnMenuAction.
  mqImplementation::AttachWindowMenu(menu, mHandler);
}

void RealtimeApplication::SetContextMenu(const ApplicationMenu& menu)
{
  mqImplementation::AttachContextMenu(menu, mHandler);
}

void RealtimeApplication::SetWindowStatusBar(const ApplicationStatus& status)
{
  // As with the menus, changes in the status bar are reported to the bound handler.
  mqImplementation::ShowStatusBar(status, mHandler);
}

}  // namespace Moonquill::Application

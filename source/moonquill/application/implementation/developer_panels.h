#ifndef MOONQUILL_APPLICATION_IMPLEMENTATION_DEVELOPER_PANELS_H
#define MOONQUILL_APPLICATION_IMPLEMENTATION_DEVELOPER_PANELS_H

// The window layer's side of the developer dialogs, menus and status bar:
// panels drawn inside the one application window, built from the
// registries of application_dialog.h, application_menu.h and
// application_status.h as they are at the moment of the call. Every panel
// goes when the window closes. Main thread only. Implemented per platform
// under implementation/<platform>/.

#include "moonquill/application/application_handler_interface.h"
#include "moonquill/application/application_menu.h"
#include "moonquill/application/application_status.h"

#include <cstdint>

namespace mqImplementation {

// Shows the dialog, centred in the window, with the controls and values
// its record holds now; user changes are written back into the record and
// reported as OnDialogAction to the window's handler. Without an open
// window, for a dialog already open or one without a record: reported, and
// nothing opens.
void OpenDialog(std::uint16_t dialogIdentifier);

// Takes the dialog away; its values stay in the registry. A dialog that is
// not open is reported.
void CloseDialog(std::uint16_t dialogIdentifier);

// The menu as the window's menu bar or right-click menu, replacing the
// handler's earlier one of that kind. A choice reports OnMenuAction (0,
// item) to handler once. Without an open window, or for a menu that does
// not exist: reported, and nothing changes.
void AttachWindowMenu(const Moonquill::Application::ApplicationMenu& menu,
                      Moonquill::Application::ApplicationHandlerInterface& handler);
void AttachContextMenu(const Moonquill::Application::ApplicationMenu& menu,
                       Moonquill::Application::ApplicationHandlerInterface& handler);

// Take the handler's menu of that kind away; nothing for a handler without
// one.
void RemoveWindowMenu(Moonquill::Application::ApplicationHandlerInterface& handler);
void RemoveContextMenu(Moonquill::Application::ApplicationHandlerInterface& handler);

// Shows the status's items along the bottom of the window, replacing what
// the handler's bar showed. Without an open window: reported.
void ShowStatusBar(const Moonquill::Application::ApplicationStatus& status,
                   Moonquill::Application::ApplicationHandlerInterface& handler);

}  // namespace mqImplementation

#endif

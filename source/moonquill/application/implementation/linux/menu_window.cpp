// Developer menus as the overlay's menu bar over the top of the window and
// its right-click pop-up, built from the menu registry when attached. A
// choice reports OnMenuAction (0, item) once.

#include "moonquill/application/application_menu.h"
#include "moonquill/application/implementation/developer_panels.h"
#include "moonquill/application/implementation/linux/developer_overlay.h"
#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/core/error.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Moonquill::Application::ApplicationHandlerInterface;
using mqImplementation::MenuItem;

constexpr const char* kContextMenuName = "##contextmenu";

// One shown menu of one kind, and the identifiers of its shown items.
struct ShownMenu
{
  bool attached = false;
  MenuItem items;
  std::vector<std::uint16_t> identifiers;
};

struct MenuInformation
{
  ShownMenu windowMenu;
  ShownMenu contextMenu;
};

std::map<ApplicationHandlerInterface*, MenuInformation>& MenusByHandler()
{
  static std::map<ApplicationHandlerInterface*, MenuInformation> menus;
  return menus;
}

bool& ContextMenuRequested()
{
  static bool requested = false;
  return requested;
}

bool HasWindow()
{
  if (mqImplementation::ApplicationWindow() == nullptr) {
    mq_error_if(true, "mqInternalError: Invalid parameter; windowHandle, expected a non-NULL HWND object.\n");
    return false;
  }
  return true;
}

// Forgets the handler's information once it shows neither kind.
void ForgetWhenEmpty(ApplicationHandlerInterface* handler)
{
  auto found = MenusByHandler().find(handler);
  if (found != MenusByHandler().end() && !found->second.windowMenu.attached && !found->second.contextMenu.attached) {
    MenusByHandler().erase(found);
  }
  mqImplementation::StopDeveloperOverlayWhenIdle();
}

void Attach(const Moonquill::Application::ApplicationMenu& menu, ApplicationHandlerInterface& handler,
            ShownMenu MenuInformation::*kind)
{
  if (!HasWindow()) {
    return;
  }
  mqImplementation::StartDeveloperOverlay();
  ShownMenu& shown = MenusByHandler()[&handler].*kind;
  shown = ShownMenu{};
  const MenuItem* root = mqImplementation::GetMenuRoot(menu.GetMenuIdentifier());
  if (root != nullptr) {
    shown.items = mqImplementation::BuildShownMenu(*root, shown.identifiers);
    shown.attached = true;
  }
  ForgetWhenEmpty(&handler);
}

void Remove(ApplicationHandlerInterface& handler, ShownMenu MenuInformation::*kind)
{
  auto found = MenusByHandler().find(&handler);
  if (found == MenusByHandler().end()) {
    return;
  }
  found->second.*kind = ShownMenu{};
  ForgetWhenEmpty(&handler);
}

// Items in their order; an empty name is a separator, an item with
// sub-items opens a sub-menu. Sets chosen to the item clicked.
void BuildItems(const MenuItem& parent, bool& choice, std::uint16_t& chosen)
{
  for (std::size_t index = 0; index < parent.children.size(); ++index) {
    const MenuItem& item = parent.children[index];
    ImGui::PushID(static_cast<int>(index));
    if (item.displayName.empty()) {
      ImGui::Separator();
    }
    else if (!item.children.empty()) {
      if (ImGui::BeginMenu(item.displayName.c_str(), item.enabled)) {
        BuildItems(item, choice, chosen);
        ImGui::EndMenu();
      }
    }
    else if (ImGui::MenuItem(item.displayName.c_str(), nullptr, item.checked, item.enabled)) {
      choice = true;
      chosen = item.itemIdentifier;
    }
    ImGui::PopID();
  }
}

// A menu whose items are all invisible shows nothing at all: no empty bar
// over the game, no empty pop-up.
bool ShowsItems(const ShownMenu& menu)
{
  return menu.attached && !menu.items.children.empty();
}

bool Lists(const ShownMenu& menu, std::uint16_t item)
{
  return menu.attached && std::find(menu.identifiers.begin(), menu.identifiers.end(), item) != menu.identifiers.end();
}

}  // namespace

namespace mqImplementation {

void AttachWindowMenu(const Moonquill::Application::ApplicationMenu& menu, ApplicationHandlerInterface& handler)
{
  Attach(menu, handler, &MenuInformation::windowMenu);
}

void AttachContextMenu(const Moonquill::Application::ApplicationMenu& menu, ApplicationHandlerInterface& handler)
{
  Attach(menu, handler, &MenuInformation::contextMenu);
}

void RemoveWindowMenu(ApplicationHandlerInterface& handler)
{
  Remove(handler, &MenuInformation::windowMenu);
}

void RemoveContextMenu(ApplicationHandlerInterface& handler)
{
  Remove(handler, &MenuInformation::contextMenu);
}

bool HasAttachedMenus()
{
  return !MenusByHandler().empty();
}

void RequestContextMenu()
{
  ContextMenuRequested() = true;
}

void BuildMenus()
{
  const bool requested = ContextMenuRequested();
  ContextMenuRequested() = false;
  ApplicationHandlerInterface* handler = ApplicationHandler();
  auto found = MenusByHandler().find(handler);
  if (found == MenusByHandler().end()) {
    return;
  }
  const MenuInformation& menus = found->second;
  bool choice = false;
  std::uint16_t chosen = 0;
  if (ShowsItems(menus.windowMenu) && ImGui::BeginMainMenuBar()) {
    BuildItems(menus.windowMenu.items, choice, chosen);
    ImGui::EndMainMenuBar();
  }
  if (ShowsItems(menus.contextMenu)) {
    if (requested) {
      ImGui::OpenPopup(kContextMenuName);
    }
    if (ImGui::BeginPopup(kContextMenuName)) {
      BuildItems(menus.contextMenu.items, choice, chosen);
      ImGui::EndPopup();
    }
  }
  // One report per choice, also for an item both menus hold.
  if (choice && (Lists(menus.windowMenu, chosen) || Lists(menus.contextMenu, chosen))) {
    handler->OnMenuAction(0, chosen);
  }
}

void ForgetMenus()
{
  MenusByHandler().clear();
  ContextMenuRequested() = false;
}

}  // namespace mqImplementation

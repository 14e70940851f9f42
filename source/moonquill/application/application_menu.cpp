/*
 * Keeps the developer menus in a process-wide map from menu identifier to a root MenuItem whose
 * children are the top-level items, plus one set of duplicate-safe item identifiers shared by all
 * menus. ApplicationMenu objects hold only an identifier, and every getter and setter finds its
 * item through FindMenuItem. FindMenuItem turns away the invalid and duplicate-safe identifiers,
 * then searches the tree, checking direct children before subtrees at each level. BuildShownMenu
 * copies the visible part of a tree for the window layer and collects the identifiers it shows.
 * The map outlives the ApplicationMenu objects.
 */
#include "moonquill/application/application_menu.h"

#include "moonquill/core/error.h"

#include <map>
#include <set>

namespace {

using mqImplementation::MenuItem;

// The function-local static is built on first use, so a call made during other static
// initialisation still finds a ready map.
std::map<std::uint16_t, MenuItem>& Registry()
{
  static std::map<std::uint16_t, MenuItem> registry;
  return registry;
}

// An identifier placed here is duplicate-safe in every menu, not just in one.
std::set<std::uint16_t>& DuplicateSafeItems()
{
  static std::set<std::uint16_t> items;
  return items;
}

bool IsDuplicateSafe(std::uint16_t itemIdentifier)
{
  return DuplicateSafeItems().count(itemIdentifier) != 0;
}

// Direct children first, only then each child's subtree: an identifier at
// two depths finds the shallower item under the same parent.
MenuItem* SearchChildren(MenuItem& parent, std::uint16_t itemIdentifier)
{
  for (MenuItem& child : parent.children) {
    if (child.itemIdentifier == itemIdentifier) {
      return &child;
    }
  }
  // Only after no direct child matched does the search descend, child by child in order, so a
  // match in an earlier child's subtree wins over one in a later child.
  for (MenuItem& child : parent.children) {
    if (MenuItem* found = SearchChildren(child, itemIdentifier)) {
      return found;
    }
  }
  return nullptr;
}

// The item behind an ApplicationMenu getter or setter; a missing one is
// reported here, so callers only stop.
MenuItem* FindReportedItem(std::uint16_t menuIdentifier, std::uint16_t itemIdentifier)
{
  MenuItem* item = mqImplementation::FindMenuItem(menuIdentifier, itemIdentifier);
  if (item == nullptr) {
    // FindMenuItem also returns nullptr after its own report for an invalid or duplicate-safe
    // identifier or a missing menu, so those cases are reported twice.
    mq_error_if(true, "mqExternalError: Menu(%d) does not have an item with identifier: %d", menuIdentifier,
                itemIdentifier);
  }
  return item;
}

const std::string& NoName()
{
  // A static empty string lets GetDisplayName return a reference that stays valid after it
  // returns.
  static const std::string empty;
  return empty;
}

}  // namespace

namespace mqImplementation {

MenuItem* FindMenuItem(std::uint16_t menuIdentifier, std::uint16_t itemIdentifier)
{
  // As a parent, 0xFFFF stands for the top level, so it never names an item that can be searched
  // for.
  if (itemIdentifier == kInvalidMenuItem) {
    mq_error_if(true, "mqExternalError: Cannot search for a menuItem with invalid identifier.");
    return nullptr;
  }
  // A duplicate-safe identifier may occur many times, so no single item can answer for it.
  if (IsDuplicateSafe(itemIdentifier)) {
    mq_error_if(true, "mqExternalError: Cannot access or modify menuItem(%d) because it is safe for duplication.",
                itemIdentifier);
    return nullptr;
  }
  auto menu = Registry().find(menuIdentifier);
  if (menu == Registry().end()) {
    mq_error_if(true, "+mqExternalError: Menu(%d) does not exist, trying to access item(%d).", menuIdentifier,
                itemIdentifier);
    return nullptr;
  }
  // The search starts below the root, so the root itself, whose identifier is 0, is never matched.
  return SearchChildren(menu->second, itemIdentifier);
}

const MenuItem* GetMenuRoot(std::uint16_t menuIdentifier)
{
  auto menu = Registry().find(menuIdentifier);
  if (menu == Registry().end()) {
    mq_error_if(true, "mqInternalError: Trying to access item for a menu that does not exist: %d", menuIdentifier);
    return nullptr;
  }
  return &menu->second;
}

MenuItem BuildShownMenu(const MenuItem& parent, std::vector<std::uint16_t>& identifiers)
{
  // The caller fills in this fresh node's name, identifier and flags for nested levels; the
  // top-level result keeps its defaults.
  MenuItem shown;
  for (const MenuItem& child : parent.children) {
    if (!child.visible) {
      continue;
    }
    // The identifier is pushed before recursing, so identifiers come in pre-order: items A(A1,
    // A2), B give A, A1, A2, B.
    identifiers.push_back(child.itemIdentifier);
    MenuItem item = BuildShownMenu(child, identifiers);
    item.displayName = child.displayName;
    item.itemIdentifier = child.itemIdentifier;
    item.enabled = child.enabled;
    item.checked = child.checked;
    shown.children.push_back(std::move(item));
  }
  return shown;
}

void RemoveMenu(std::uint16_t menuIdentifier)
{
  Registry().erase(menuIdentifier);
}

void RemoveDuplicateSafeMenuItem(std::uint16_t itemIdentifier)
{
  DuplicateSafeItems().erase(itemIdentifier);
}

}  // namespace mqImplementation

namespace Moonquill::Application {

ApplicationMenu::ApplicationMenu(const std::uint16_t& menuIdentifier) :
  mMenuIdentifier(menuIdentifier)
{
  // emplace does nothing when the menu already exists, so a second ApplicationMenu with the same
  // identifier keeps the items added so far.
  Registry().emplace(menuIdentifier, MenuItem{});
}

const std::uint16_t& ApplicationMenu::GetMenuIdentifier() const
{
  return mMenuIdentifier;
}

void ApplicationMenu::AddMenuItem(const std::uint16_t& itemIdentifier, std::string displayName,
                                  const std::uint16_t& parentIdentifier, bool enabled, bool checked, bool visible)
{
  // A menu forgotten after this object was made comes back empty.
  MenuItem& root = Registry()[mMenuIdentifier];
  // The check is skipped for duplicate-safe identifiers because FindMenuItem would report them as
  // not searchable.
  if (!IsDuplicateSafe(itemIdentifier)) {
    mq_error_if(mqImplementation::FindMenuItem(mMenuIdentifier, itemIdentifier) != nullptr,
                "mqExternalError: itemIdentifier(%d) already exists in menu(%d) and is not safe to duplicate.",
                itemIdentifier, mMenuIdentifier);
  }
  MenuItem item;
  item.itemIdentifier = itemIdentifier;
  item.displayName = std::move(displayName);
  item.enabled = enabled;
  item.checked = checked;
  item.visible = visible;
  // An item with parent 0xFFFF goes to the top level without any lookup.
  if (parentIdentifier == mqImplementation::kInvalidMenuItem) {
    root.children.push_back(std::move(item));
    return;
  }
  // A missing parent is reported inside FindReportedItem, and the item is then dropped.
  if (MenuItem* parent = FindReportedItem(mMenuIdentifier, parentIdentifier)) {
    parent->children.push_back(std::move(item));
  }
}

const std::string& ApplicationMenu::GetDisplayName(const std::uint16_t& itemIdentifier) const
{
  const MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier);
  return item == nullptr ? NoName() : item->displayName;
}

bool ApplicationMenu::IsEnabled(const std::uint16_t& itemIdentifier) const
{
  const MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier);
  // A missing item reads as false for every flag getter.
  return item != nullptr && item->enabled;
}

bool ApplicationMenu::IsChecked(const std::uint16_t& itemIdentifier) const
{
  const MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier);
  return item != nullptr && item->checked;
}

bool ApplicationMenu::IsVisible(const std::uint16_t& itemIdentifier) const
{
  const MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier);
  return item != nullptr && item->visible;
}

void ApplicationMenu::SetEnabled(const std::uint16_t& itemIdentifier, bool enabled)
{
  if (MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier)) {
    item->enabled = enabled;
  }
}

void ApplicationMenu::SetChecked(const std::uint16_t& itemIdentifier, bool checked)
{
  if (MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier)) {
    item->checked = checked;
  }
}

void ApplicationMenu::SetVisible(const std::uint16_t& itemIdentifier, bool visible)
{
  if (MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier)) {
    item->visible = visible;
  }
}

void ApplicationMenu::SetDisplayName(const std::uint16_t& itemIdentifier, std::string displayName)
{
  if (MenuItem* item = FindReportedItem(mMenuIdentifier, itemIdentifier)) {
    item->displayName = std::move(displayName);
  }
}

void ApplicationMenu::SetDuplicateSafe(const std::uint16_t& itemIdentifier)
{
  // This affects every menu, and items already added with this identifier can no longer be found
  // through FindMenuItem.
  DuplicateSafeItems().insert(itemIdentifier);
}

}  // namespace Moonquill::Application

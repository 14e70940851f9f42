#ifndef MOONQUILL_APPLICATION_APPLICATION_MENU_H
#define MOONQUILL_APPLICATION_APPLICATION_MENU_H

// Developer menus: a menu bar over the game window and a right-click
// context menu whose items report OnMenuAction (0, item identifier) to the
// application handler. An ApplicationMenu describes one menu, by its
// identifier, as a tree of items in a process-wide registry that knows
// nothing of any window system; attaching a menu builds the shown menu from
// the registry as it is at that moment. Main thread only.
//
// Every report goes through the error path; when the handler returns, the
// operation stops without touching a missing record.

#include <cstdint>
#include <string>
#include <vector>

namespace Moonquill::Application {

class ApplicationMenu
{
public:
  // Stores the identifier and makes an empty menu of it when there is none;
  // the menu stays when this object goes.
  explicit ApplicationMenu(const std::uint16_t& menuIdentifier);

  const std::uint16_t& GetMenuIdentifier() const;

  // Appends an item under the parent (0xFFFF: the top level). An empty name
  // makes a separator. An identifier already in the menu is reported and
  // the item still added, unless it is duplicate-safe; a missing parent is
  // reported and adds nothing.
  void AddMenuItem(const std::uint16_t& itemIdentifier, std::string displayName,
                   const std::uint16_t& parentIdentifier, bool enabled, bool checked, bool visible);

  // Getters and setters of one item; a missing item is reported (a getter
  // then yields false or an empty name). Changes show when the menu is
  // attached again.
  const std::string& GetDisplayName(const std::uint16_t& itemIdentifier) const;
  bool IsEnabled(const std::uint16_t& itemIdentifier) const;
  bool IsChecked(const std::uint16_t& itemIdentifier) const;
  bool IsVisible(const std::uint16_t& itemIdentifier) const;
  void SetEnabled(const std::uint16_t& itemIdentifier, bool enabled);
  void SetChecked(const std::uint16_t& itemIdentifier, bool checked);
  void SetVisible(const std::uint16_t& itemIdentifier, bool visible);
  void SetDisplayName(const std::uint16_t& itemIdentifier, std::string displayName);

  // Lets the identifier be added any number of times; such items can then
  // not be looked up.
  static void SetDuplicateSafe(const std::uint16_t& itemIdentifier);

private:
  std::uint16_t mMenuIdentifier;
};

}  // namespace Moonquill::Application

namespace mqImplementation {

// The invalid item identifier; as a parent, the menu's top level.
constexpr std::uint16_t kInvalidMenuItem = 0xFFFF;

struct MenuItem
{
  std::vector<MenuItem> children;  // in the order added
  std::string displayName;         // empty: a separator
  std::uint16_t itemIdentifier = 0;
  bool enabled = true;
  bool checked = false;
  bool visible = true;
};

// The item of the menu with the identifier: the direct children of the
// top level first, then each child's subtree in order. The invalid and
// duplicate-safe identifiers and a missing menu are reported; nullptr for
// those and for no match.
MenuItem* FindMenuItem(std::uint16_t menuIdentifier, std::uint16_t itemIdentifier);

// The root of the menu (its children are the top-level items); a missing
// menu is reported and gives nullptr.
const MenuItem* GetMenuRoot(std::uint16_t menuIdentifier);

// The menu as shown: a copy of parent's visible children (invisible ones
// left out with their subtrees) in their order, each with its shown
// sub-items. The identifier of every shown item, separators included, is
// appended to identifiers.
MenuItem BuildShownMenu(const MenuItem& parent, std::vector<std::uint16_t>& identifiers);

// Forgets the menu (nothing in the framework removes one; tests put the
// registry back with it).
void RemoveMenu(std::uint16_t menuIdentifier);

// Makes a duplicate-safe identifier an ordinary one again (tests).
void RemoveDuplicateSafeMenuItem(std::uint16_t itemIdentifier);

}  // namespace mqImplementation

#endif

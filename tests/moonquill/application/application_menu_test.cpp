// The menu registry: the order items are shown in, what an invisible item
// leaves out, the lookup order, and the reports for bad identifiers.

#include "moonquill/application/application_menu.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Moonquill::Application::ApplicationMenu;
using mqImplementation::MenuItem;

constexpr std::uint16_t kMenu = 30;
// Using kInvalidMenuItem as the parent puts an item at the top level.
constexpr std::uint16_t kTop = mqImplementation::kInvalidMenuItem;
// Item 800 is marked duplicate-safe by two tests, and TearDown unmarks it.
constexpr std::uint16_t kSafe = 800;

class ApplicationMenuTest : public ::testing::Test
{
protected:
  // Menus 30 and 31 and the duplicate-safe mark live in a shared registry, so they are removed
  // after each test.
  void TearDown() override
  {
    mqImplementation::RemoveMenu(kMenu);
    mqImplementation::RemoveMenu(kMenu + 1);
    mqImplementation::RemoveDuplicateSafeMenuItem(kSafe);
  }

  // Returns the display names of the direct children only, in their stored order.
  std::vector<std::string> Names(const MenuItem& parent) const
  {
    std::vector<std::string> names;
    for (const MenuItem& child : parent.children) {
      names.push_back(child.displayName);
    }
    return names;
  }

  TestSupport::RecordingErrorHandler mErrors;
  ApplicationMenu mMenu{kMenu};
};

TEST_F(ApplicationMenuTest, ShownMenuKeepsTheOrderAddedSeparatorsAndLeavesInvisibleSubtreesOut)
{
  mMenu.AddMenuItem(1, "File", kTop, true, false, true);
  mMenu.AddMenuItem(2, "Edit", kTop, true, false, true);
  mMenu.AddMenuItem(3, "Help", kTop, true, false, true);
  mMenu.AddMenuItem(10, "Open", 1, true, false, true);
  mMenu.AddMenuItem(11, "", 1, true, false, true);
  // Given the checks below, the flags are enabled, checked, visible. "Quit" is therefore disabled
  // and checked, and "Hidden" is invisible.
  mMenu.AddMenuItem(12, "Quit", 1, false, true, true);
  mMenu.AddMenuItem(20, "Hidden", 2, true, false, false);
  mMenu.AddMenuItem(21, "a", 20, true, false, true);
  mMenu.AddMenuItem(22, "b", 20, true, false, true);
  mMenu.AddMenuItem(23, "c", 20, true, false, true);
  ASSERT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  std::vector<std::uint16_t> identifiers;
  // BuildShownMenu copies only visible items and collects their identifiers. Leaving out "Hidden"
  // also leaves out its children 21 to 23. The empty name of item 11 is kept as a separator.
  const MenuItem shown = mqImplementation::BuildShownMenu(*mqImplementation::GetMenuRoot(kMenu), identifiers);
  EXPECT_EQ(Names(shown), (std::vector<std::string>{"File", "Edit", "Help"}));
  EXPECT_EQ(Names(shown.children[0]), (std::vector<std::string>{"Open", "", "Quit"}));
  EXPECT_FALSE(shown.children[0].children[2].enabled);
  EXPECT_TRUE(shown.children[0].children[2].checked);
  EXPECT_TRUE(shown.children[1].children.empty());
  // The order in which identifiers are collected is not checked, so they are sorted before
  // comparing.
  std::sort(identifiers.begin(), identifiers.end());
  EXPECT_EQ(identifiers, (std::vector<std::uint16_t>{1, 2, 3, 10, 11, 12}));
}

TEST_F(ApplicationMenuTest, LookupFindsADirectChildBeforeADeeperItem)
{
  ApplicationMenu::SetDuplicateSafe(kSafe);
  mMenu.AddMenuItem(1, "File", kTop, true, false, true);
  mMenu.AddMenuItem(5, "deep", 1, true, false, true);
  // Only 800 is duplicate-safe, so the second item 5 is reported yet still added at the top level.
  mMenu.AddMenuItem(5, "shallow", kTop, true, false, true);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{
                                    "mqExternalError: itemIdentifier(5) already exists in menu(30) and is not safe to duplicate."});
  // A lookup tries the root's direct children before searching deeper, so item 5 resolves to
  // "shallow" and not to "deep" under File.
  EXPECT_EQ(mMenu.GetDisplayName(5), "shallow");
  mMenu.SetChecked(5, true);
  EXPECT_TRUE(mMenu.IsChecked(5));
  EXPECT_EQ(mqImplementation::FindMenuItem(kMenu, 1)->children[0].displayName, "deep");
  EXPECT_FALSE(mqImplementation::FindMenuItem(kMenu, 1)->children[0].checked);
}

TEST_F(ApplicationMenuTest, BadIdentifiersAreReportedAndTouchNothing)
{
  ApplicationMenu::SetDuplicateSafe(kSafe);
  mMenu.AddMenuItem(kSafe, "a", kTop, true, false, true);
  mMenu.AddMenuItem(kSafe, "b", kTop, true, false, true);
  mMenu.AddMenuItem(2, "orphan", 77, true, false, true);
  // 0xFFFF is rejected as an invalid identifier, and is then also reported as not found.
  mMenu.SetVisible(0xFFFF, false);
  // The duplicate-safe item 800 cannot be changed. Each change attempt gives the duplicate-safe
  // report followed by a not-found report.
  mMenu.SetEnabled(kSafe, false);
  EXPECT_EQ(mMenu.GetDisplayName(9), "");
  EXPECT_FALSE(mMenu.IsEnabled(9));
  EXPECT_EQ(mqImplementation::FindMenuItem(kMenu + 1, 1), nullptr);
  EXPECT_EQ(mqImplementation::GetMenuRoot(kMenu + 1), nullptr);
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
                                    "mqExternalError: Menu(30) does not have an item with identifier: 77",
                                    "mqExternalError: Cannot search for a menuItem with invalid identifier.",
                                    "mqExternalError: Menu(30) does not have an item with identifier: 65535",
                                    "mqExternalError: Cannot access or modify menuItem(800) because it is safe for duplication.",
                                    "mqExternalError: Menu(30) does not have an item with identifier: 800",
                                    "mqExternalError: Menu(30) does not have an item with identifier: 9",
                                    "mqExternalError: Menu(30) does not have an item with identifier: 9",
                                    "+mqExternalError: Menu(31) does not exist, trying to access item(1).",
                                    "mqInternalError: Trying to access item for a menu that does not exist: 31",
                                }));
  // Only the two duplicate-safe items reached the root. The item with missing parent 77 was not
  // added.
  EXPECT_EQ(mqImplementation::GetMenuRoot(kMenu)->children.size(), 2u);
}

}  // namespace

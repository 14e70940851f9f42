// The status registry: item order, part edges on a bar, the clamped parts
// a bad placement still gives, and the reports.

#include "moonquill/application/application_status.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Moonquill::Application::ApplicationStatus;
using mqImplementation::StatusItem;

// Status 21 serves as the identifier that does not exist.
constexpr std::uint16_t kStatus = 20;

class ApplicationStatusTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    mqImplementation::RemoveStatus(kStatus);
    mqImplementation::RemoveStatus(kStatus + 1);
  }

  std::vector<StatusItem> Items() const
  {
    // The list starts with a stale entry, so the checks show that GetStatusItems replaces the list
    // rather than appending to it.
    std::vector<StatusItem> items{{"stale", 0}};
    mqImplementation::GetStatusItems(kStatus, items);
    return items;
  }

  TestSupport::RecordingErrorHandler mErrors;
  ApplicationStatus mStatus{kStatus};
};

TEST_F(ApplicationStatusTest, ItemsComeInAscendingIdentifierOrder)
{
  // Items come back sorted by identifier, whatever order they were added in. SetStatusItem changes
  // the text and keeps the placement of 50.
  mStatus.AddStatusItem(3, "three", 75);
  mStatus.AddStatusItem(1, "one", 0);
  mStatus.AddStatusItem(2, "two", 50);
  mStatus.SetStatusItem(2, "TWO");
  std::vector<std::string> texts;
  for (const StatusItem& item : Items()) {
    texts.push_back(item.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "TWO", "three"}));
  EXPECT_EQ(Items()[1].partitionPlacement, 50);
  mStatus.ClearStatusItems();
  EXPECT_TRUE(Items().empty());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST(StatusPartEdges, PartsEndWhereTheNextItemBeginsAndStayWithinTheBar)
{
  struct Case
  {
    std::vector<std::int8_t> placements;
    int width;
    std::vector<int> edges;
    std::vector<std::pair<int, int>> parts;
  };
  // An edge is the next item's placement as a percentage of the width, so 50% of 400 gives 200.
  // The last edge is -1, the bar's end. A part runs from the previous part's right side to its own
  // edge, held within the previous right side and the width. An edge of -4 after 200 gives
  // 200..200, and an edge of 508 gives 400. The first item's placement is never used.
  const std::vector<Case> cases = {
    {{0, 50, 75}, 400, {200, 300, -1}, {{0, 200}, {200, 300}, {300, 400}}},
    {{60}, 400, {-1}, {{0, 400}}},
    {{0, 99}, 400, {396, -1}, {{0, 396}, {396, 400}}},
    {{0, 50, -1}, 400, {200, -4, -1}, {{0, 200}, {200, 200}, {200, 400}}},
    {{0, 127}, 400, {508, -1}, {{0, 400}, {400, 400}}},
    {{0, 100, 20}, 400, {400, 80, -1}, {{0, 400}, {400, 400}, {400, 400}}},
    {{}, 400, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<StatusItem> items;
    for (std::int8_t placement : c.placements) {
      items.push_back({"x", placement});
    }
    const std::vector<int> edges = mqImplementation::ComputeStatusPartEdges(items, static_cast<float>(c.width));
    EXPECT_EQ(edges, c.edges) << c.placements.size();
    std::vector<std::pair<int, int>> parts;
    for (const mqImplementation::StatusPart& part : mqImplementation::ComputeStatusParts(edges, c.width)) {
      parts.emplace_back(part.left, part.right);
    }
    EXPECT_EQ(parts, c.parts) << c.placements.size();
  }
}

TEST_F(ApplicationStatusTest, BadItemsAreReportedAndStillAdded)
{
  const std::string badPlacement = "mqExternalError: Invalid value for parameter: partitionPlacement.  See documentation.";
  struct Case
  {
    std::uint16_t item;
    std::int8_t placement;
    std::vector<std::string> reports;
  };
  const std::vector<Case> cases = {
    {1, 0, {}},
    {2, 99, {}},
    {3, -1, {badPlacement}},
    {4, 100, {badPlacement}},
    {5, 127, {badPlacement}},
    {5, 10, {"mqExternalError: StatusItem 5 has already been added, use SetStatusItem to change."}},
  };
  for (const Case& c : cases) {
    mErrors.Clear();
    mStatus.AddStatusItem(c.item, "x", c.placement);
    EXPECT_EQ(mErrors.Messages(), c.reports) << c.item;
  }
  EXPECT_EQ(Items().size(), 5u);
  EXPECT_EQ(Items()[4].partitionPlacement, 127);

  // Items 6 to 16 bring the count to 16. The 17th is reported as too many yet is still stored.
  for (std::uint16_t item = 6; item <= 16; ++item) {
    mStatus.AddStatusItem(item, "x", 0);
  }
  mErrors.Clear();
  mStatus.AddStatusItem(17, "x", 0);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Too many status items have been added to the status menu."});
  EXPECT_EQ(Items().size(), 17u);
}

TEST_F(ApplicationStatusTest, MissingStatusesAndItemsAreReported)
{
  ApplicationStatus other(kStatus + 1);
  // Status 21 is removed after its object is built. The add, set and clear calls on it below each
  // report the missing status.
  mqImplementation::RemoveStatus(kStatus + 1);
  other.AddStatusItem(1, "x", 0);
  other.SetStatusItem(1, "x");
  other.ClearStatusItems();
  // Item 4 was never added to status 20, which gives the single "Unexpected" report.
  mStatus.SetStatusItem(4, "x");
  std::vector<StatusItem> items{{"stale", 0}};
  // Reading the missing status 21 empties the list and adds a fifth report.
  mqImplementation::GetStatusItems(kStatus + 1, items);
  EXPECT_TRUE(items.empty());
  const std::string missing = "+mqInternalError: No status item exists for statusIdentifier(21)";
  EXPECT_EQ(mErrors.Messages(),
            (std::vector<std::string>{missing, missing, missing,
                                      "Unexpected: StatusItem 4 has not been added, use AddStatusItem to add before "
                                      "changing.",
                                      missing}));
}

}  // namespace

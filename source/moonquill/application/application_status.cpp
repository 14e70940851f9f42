/*
 * Keeps the status bars in a process-wide map from status identifier to its items, with each bar's
 * items held in a std::map ordered by item identifier rather than by the order added.
 * ApplicationStatus adds items, changes their text and clears them. GetStatusItems copies the
 * items in identifier order for the window layer. ComputeStatusPartEdges turns each item's
 * partitionPlacement into a pixel edge, and ComputeStatusParts turns those edges into left and
 * right spans. The first item's placement is never used, because each edge marks where the next
 * part starts and the last part runs to the full width.
 */
#include "moonquill/application/application_status.h"

#include "moonquill/core/error.h"

#include <algorithm>
#include <map>

namespace {

using mqImplementation::StatusItem;
using StatusItems = std::map<std::uint16_t, StatusItem>;

std::map<std::uint16_t, StatusItems>& Registry()
{
  static std::map<std::uint16_t, StatusItems> registry;
  return registry;
}

// The constructor always creates a record, so a miss here means the record was removed with
// RemoveStatus.
StatusItems* FindStatus(std::uint16_t statusIdentifier)
{
  auto status = Registry().find(statusIdentifier);
  if (status == Registry().end()) {
    mq_error_if(true, "+mqInternalError: No status item exists for statusIdentifier(%d)", statusIdentifier);
    return nullptr;
  }
  return &status->second;
}

}  // namespace

namespace mqImplementation {

void GetStatusItems(std::uint16_t statusIdentifier, std::vector<StatusItem>& items)
{
  // The vector is cleared first, so a missing status yields no items instead of stale ones.
  items.clear();
  const StatusItems* status = FindStatus(statusIdentifier);
  if (status == nullptr) {
    return;
  }
  items.reserve(status->size());
  for (const auto& entry : *status) {
    items.push_back(entry.second);
  }
}

std::vector<int> ComputeStatusPartEdges(const std::vector<StatusItem>& items, float width)
{
  std::vector<int> edges;
  for (std::size_t k = 0; k + 1 < items.size(); ++k) {
    // Edge k is where item k+1 starts, as a percent of the width, truncated: placements 0, 30 and
    // 70 over width 200 give edges 60 and 140.
    edges.push_back(static_cast<int>(static_cast<float>(items[k + 1].partitionPlacement) / 100.0f * width));
  }
  if (!items.empty()) {
    // -1 marks the last part as reaching the right end, whatever the width.
    edges.push_back(-1);
  }
  return edges;
}

std::vector<StatusPart> ComputeStatusParts(const std::vector<int>& edges, int width)
{
  std::vector<StatusPart> parts;
  int left = 0;
  for (int edge : edges) {
    // Clamping keeps the parts in order and inside the width: edges 140, 60, -1 over 200 give the
    // spans 0-140, 140-140 and 140-200.
    const int right = edge == -1 ? width : std::clamp(edge, left, width);
    parts.push_back({left, right});
    left = right;
  }
  return parts;
}

void RemoveStatus(std::uint16_t statusIdentifier)
{
  Registry().erase(statusIdentifier);
}

}  // namespace mqImplementation

namespace Moonquill::Application {

ApplicationStatus::ApplicationStatus(const std::uint16_t& statusIdentifier) :
  mStatusIdentifier(statusIdentifier)
{
  // emplace keeps the items of an existing status with the same identifier.
  Registry().emplace(statusIdentifier, StatusItems{});
}

const std::uint16_t& ApplicationStatus::GetStatusIdentifier() const
{
  return mStatusIdentifier;
}

void ApplicationStatus::AddStatusItem(const std::uint16_t& itemIdentifier, std::string text,
                                      std::int8_t partitionPlacement)
{
  StatusItems* status = FindStatus(mStatusIdentifier);
  if (status == nullptr) {
    return;
  }
  // After this report, emplace keeps the existing item and its text, so the new text is dropped.
  mq_error_if(status->count(itemIdentifier) != 0,
              "mqExternalError: StatusItem %d has already been added, use SetStatusItem to change.", itemIdentifier);
  // Placements outside 0 to 99 are reported but are still stored when the handler returns.
  mq_error_if(partitionPlacement < 0 || partitionPlacement >= 100,
              "mqExternalError: Invalid value for parameter: partitionPlacement.  See documentation.");
  mq_error_if(status->size() >= mqImplementation::kMaximumStatusItems,
              "mqExternalError: Too many status items have been added to the status menu.");
  status->emplace(itemIdentifier, StatusItem{std::move(text), partitionPlacement});
}

void ApplicationStatus::SetStatusItem(const std::uint16_t& itemIdentifier, std::string text)
{
  StatusItems* status = FindStatus(mStatusIdentifier);
  if (status == nullptr) {
    return;
  }
  auto item = status->find(itemIdentifier);
  if (item == status->end()) {
    mq_error_if(true, "Unexpected: StatusItem %d has not been added, use AddStatusItem to add before changing.",
                itemIdentifier);
    return;
  }
  item->second.text = std::move(text);
}

void ApplicationStatus::ClearStatusItems()
{
  if (StatusItems* status = FindStatus(mStatusIdentifier)) {
    // The record itself stays, so items can be added again after clearing.
    status->clear();
  }
}

}  // namespace Moonquill::Application

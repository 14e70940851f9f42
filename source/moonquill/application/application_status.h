#ifndef MOONQUILL_APPLICATION_APPLICATION_STATUS_H
#define MOONQUILL_APPLICATION_APPLICATION_STATUS_H

// The developer status bar: a row of text fields along the bottom of the
// game window. An ApplicationStatus describes one status, by its
// identifier, as items in a process-wide registry that knows nothing of any
// window system; showing it copies the items, in ascending item identifier
// order, into the bar's parts. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Moonquill::Application {

class ApplicationStatus
{
public:
  // Stores the identifier and makes an empty status of it when there is
  // none; the status stays when this object goes.
  explicit ApplicationStatus(const std::uint16_t& statusIdentifier);

  const std::uint16_t& GetStatusIdentifier() const;

  // Adds an item whose part begins at partitionPlacement percent of the
  // bar's width (0 to 99; the first part always begins at 0). An item
  // already added is reported and kept as it was; a placement outside 0..99
  // and a seventeenth item are reported and still added.
  void AddStatusItem(const std::uint16_t& itemIdentifier, std::string text, std::int8_t partitionPlacement);

  // Replaces the text of an added item; another item is reported.
  void SetStatusItem(const std::uint16_t& itemIdentifier, std::string text);

  void ClearStatusItems();

private:
  std::uint16_t mStatusIdentifier;
};

}  // namespace Moonquill::Application

namespace mqImplementation {

// A status holds at most this many items.
constexpr std::size_t kMaximumStatusItems = 16;

// The bar shows fewer than this many parts.
constexpr std::size_t kMaximumStatusParts = 100;

struct StatusItem
{
  std::string text;
  std::int8_t partitionPlacement = 0;
};

// A part of the bar, from left up to right, in pixels of the bar.
struct StatusPart
{
  int left = 0;
  int right = 0;
};

// Fills items with copies of the status's items in ascending identifier
// order; a missing status is reported and leaves items empty.
void GetStatusItems(std::uint16_t statusIdentifier, std::vector<StatusItem>& items);

// The right edge of each part on a bar width pixels wide: part k ends where
// item k + 1 begins; the last part ends at -1, the right border.
std::vector<int> ComputeStatusPartEdges(const std::vector<StatusItem>& items, float width);

// The parts those edges give, held within the bar and in order, so that a
// placement outside 0..99 never makes a part of negative width.
std::vector<StatusPart> ComputeStatusParts(const std::vector<int>& edges, int width);

// Forgets the status (nothing in the framework removes one; tests put the
// registry back with it).
void RemoveStatus(std::uint16_t statusIdentifier);

}  // namespace mqImplementation

#endif

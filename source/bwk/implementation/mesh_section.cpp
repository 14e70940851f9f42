#include "bwk/implementation/mesh_section.h"

#include "moonquill/core/quoted_text.h"

#include <cstdint>

namespace bwkImplementation {

namespace {

constexpr int kNoLink = -1;

std::string Named(std::size_t index, const MeshSection& section)
{
  return "section " + std::to_string(index) + " (\"" + Moonquill::Core::QuoteFileText(section.mName) + "\")";
}

std::string FindSectionFault(const std::vector<MeshSection>& sections, std::size_t index, std::size_t vertexCount)
{
  const MeshSection& section = sections[index];
  const std::uint64_t end = std::uint64_t(section.mStartIndex) + section.mTotalIndices;
  if (end > vertexCount) {
    return Named(index, section) + " covers vertices " + std::to_string(section.mStartIndex) + " to " +
           std::to_string(end) + " (exclusive), but the mesh has " + std::to_string(vertexCount) + " vertices";
  }
  if (section.mParent < kNoLink || (section.mParent != kNoLink && std::size_t(section.mParent) >= sections.size())) {
    return Named(index, section) + " names parent " + std::to_string(section.mParent) + ", but there are " +
           std::to_string(sections.size()) + " sections";
  }
  return std::string();
}

// A section that the child links lead back to, starting above start, which
// no section without a parent link reaches. With one parent link each,
// climbing as many links as there are sections ends on the cycle.
std::size_t SectionOnCycle(const std::vector<int>& linkedParent, std::size_t start)
{
  std::size_t index = start;
  for (std::size_t step = 0; step < linkedParent.size(); ++step) {
    index = std::size_t(linkedParent[index]);
  }
  return index;
}

}  // namespace

std::string FindSectionTreeFault(const std::vector<MeshSection>& sections, std::size_t vertexCount)
{
  // The section that lists each one as its child.
  std::vector<int> linkedParent(sections.size(), kNoLink);
  for (std::size_t index = 0; index < sections.size(); ++index) {
    const std::string fault = FindSectionFault(sections, index, vertexCount);
    if (!fault.empty()) {
      return fault;
    }
    for (const unsigned int child : sections[index].mChildren) {
      if (child >= sections.size()) {
        return Named(index, sections[index]) + " names child " + std::to_string(child) + ", but there are " +
               std::to_string(sections.size()) + " sections";
      }
      if (linkedParent[child] != kNoLink) {
        return "section " + std::to_string(child) + " is a child of both section " +
               std::to_string(linkedParent[child]) + " and section " + std::to_string(index);
      }
      linkedParent[child] = int(index);
    }
  }

  // Drawing follows the child links down from the sections on top, so every
  // section must be reachable from one that no section lists as a child.
  std::vector<std::size_t> pending;
  for (std::size_t index = 0; index < sections.size(); ++index) {
    if (linkedParent[index] == kNoLink) {
      pending.push_back(index);
    }
  }
  std::vector<bool> reached(sections.size(), false);
  while (!pending.empty()) {
    const std::size_t index = pending.back();
    pending.pop_back();
    reached[index] = true;
    pending.insert(pending.end(), sections[index].mChildren.begin(), sections[index].mChildren.end());
  }
  for (std::size_t index = 0; index < sections.size(); ++index) {
    if (!reached[index]) {
      const std::size_t onCycle = SectionOnCycle(linkedParent, index);
      return "the child links of " + Named(onCycle, sections[onCycle]) + " lead back to it";
    }
  }
  return std::string();
}

}  // namespace bwkImplementation

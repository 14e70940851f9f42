#include "moonquill/graphics/implementation/font_kerning_check.h"

#include <algorithm>
#include <cstdint>

namespace mqImplementation {
namespace {

constexpr std::uint64_t kMostPositioningSteps = 1 << 22;

// The only pair values the reader applies: an x advance for the first glyph.
constexpr std::uint32_t kXAdvanceOnly = 4;

// Walks table 'GPOS' as the reader does, counting its steps. Offsets are
// from the table's start; a fault ends the walk.
class PositioningWalk
{
public:
  explicit PositioningWalk(const FontTable& gpos) : mGpos(gpos) {}

  std::string Run()
  {
    if (!mGpos.Holds(0, 4)) {
      return "table 'GPOS' is too short for its version";
    }
    // The reader leaves other versions alone.
    if (mGpos.U16(0) != 1 || mGpos.U16(2) != 0) {
      return "";
    }
    if (!mGpos.Holds(0, 10)) {
      return "table 'GPOS' is too short for its header";
    }
    const std::uint64_t list = mGpos.U16(8);
    if (!mGpos.Holds(list, 2) || !mGpos.Holds(list + 2, 2ull * mGpos.U16(list))) {
      return "the lookup list of table 'GPOS' runs past its end";
    }
    for (std::uint64_t index = 0; mFault.empty() && index < mGpos.U16(list); ++index) {
      WalkLookup(list + mGpos.U16(list + 2 + 2 * index));
    }
    return mFault;
  }

private:
  // Counts one step of the walk; false, with the fault kept, once it has
  // taken too long or found a fault before.
  bool Step()
  {
    if (mFault.empty() && ++mSteps > kMostPositioningSteps) {
      mFault = "table 'GPOS' takes more than " + std::to_string(kMostPositioningSteps) + " steps to read";
    }
    return mFault.empty();
  }

  // A step that needs count bytes from offset; false, with the fault kept,
  // when they leave the table.
  bool Need(std::uint64_t offset, std::uint64_t count, const char* what)
  {
    if (Step() && !mGpos.Holds(offset, count)) {
      mFault = std::string("table 'GPOS' has ") + what + " past its end";
    }
    return mFault.empty();
  }

  void WalkLookup(std::uint64_t lookup)
  {
    if (!Need(lookup, 6, "a lookup")) {
      return;
    }
    const std::uint64_t subtables = mGpos.U16(lookup + 4);
    const bool pairAdjustment = mGpos.U16(lookup) == 2;
    if (!pairAdjustment || !Need(lookup + 6, 2 * subtables, "a lookup's subtable offsets")) {
      return;
    }
    for (std::uint64_t index = 0; mFault.empty() && index < subtables; ++index) {
      WalkPairSubtable(lookup + mGpos.U16(lookup + 6 + 2 * index));
    }
  }

  void WalkPairSubtable(std::uint64_t subtable)
  {
    if (!Need(subtable, 4, "a pair adjustment")) {
      return;
    }
    const std::int64_t lastCoverageIndex = WalkCoverage(subtable + mGpos.U16(subtable + 2));
    // The reader goes no further for a glyph its coverage does not list.
    if (lastCoverageIndex < 0 || !Need(subtable, 8, "a pair adjustment")) {
      return;
    }
    if (mGpos.U16(subtable + 4) != kXAdvanceOnly || mGpos.U16(subtable + 6) != 0) {
      return;
    }
    if (mGpos.U16(subtable) == 1) {
      WalkPairSets(subtable, static_cast<std::uint64_t>(lastCoverageIndex));
    }
    else if (mGpos.U16(subtable) == 2) {
      WalkClassPairs(subtable);
    }
  }

  // The largest index a glyph can get from the coverage table, or -1 when
  // none can be found in it.
  std::int64_t WalkCoverage(std::uint64_t coverage)
  {
    if (!Need(coverage, 2, "a coverage table")) {
      return -1;
    }
    const std::uint32_t format = mGpos.U16(coverage);
    if (format == 1) {
      if (!Need(coverage, 4, "a coverage table") ||
          !Need(coverage + 4, 2ull * mGpos.U16(coverage + 2), "a coverage table")) {
        return -1;
      }
      return static_cast<std::int64_t>(mGpos.U16(coverage + 2)) - 1;
    }
    if (format != 2 || !Need(coverage, 4, "a coverage table") ||
        !Need(coverage + 4, 6ull * mGpos.U16(coverage + 2), "a coverage table")) {
      return -1;
    }
    // A glyph inside a range [start, end] gets the range's first index plus
    // its distance from start.
    std::int64_t last = -1;
    const std::uint64_t end = coverage + 4 + 6ull * mGpos.U16(coverage + 2);
    for (std::uint64_t range = coverage + 4; range < end && Step(); range += 6) {
      if (mGpos.U16(range) <= mGpos.U16(range + 2)) {
        last = std::max<std::int64_t>(last, mGpos.U16(range + 4) + mGpos.U16(range + 2) - mGpos.U16(range));
      }
    }
    return mFault.empty() ? last : -1;
  }

  // Pair sets by coverage index. The reader looks an index's pair set up
  // before it compares the index with the pair set count.
  void WalkPairSets(std::uint64_t subtable, std::uint64_t lastCoverageIndex)
  {
    if (!Need(subtable + 10, 2 * (lastCoverageIndex + 1), "pair set offsets")) {
      return;
    }
    const std::uint64_t pairSetCount = mGpos.U16(subtable + 8);
    for (std::uint64_t index = 0; mFault.empty() && index <= lastCoverageIndex; ++index) {
      const std::uint64_t pairSet = subtable + mGpos.U16(subtable + 10 + 2 * index);
      if (Need(pairSet, 2, "a pair set") && index < pairSetCount) {
        // A second glyph and its x advance, 4 bytes a pair.
        Need(pairSet + 2, 4ull * mGpos.U16(pairSet), "a pair set");
      }
    }
  }

  void WalkClassPairs(std::uint64_t subtable)
  {
    if (!Need(subtable, 16, "a class pair adjustment")) {
      return;
    }
    WalkClassTable(subtable + mGpos.U16(subtable + 8));
    WalkClassTable(subtable + mGpos.U16(subtable + 10));
    // One x advance for each pair of a first and a second class.
    Need(subtable + 16, 2ull * mGpos.U16(subtable + 12) * mGpos.U16(subtable + 14), "class pair values");
  }

  void WalkClassTable(std::uint64_t classes)
  {
    if (!Need(classes, 2, "a class table")) {
      return;
    }
    const std::uint32_t format = mGpos.U16(classes);
    if (format == 1 && Need(classes, 6, "a class table")) {
      Need(classes + 6, 2ull * mGpos.U16(classes + 4), "a class table");
    }
    else if (format == 2 && Need(classes, 4, "a class table")) {
      Need(classes + 4, 6ull * mGpos.U16(classes + 2), "a class table");
    }
  }

  const FontTable mGpos;
  std::uint64_t mSteps = 0;
  std::string mFault;
};

}  // namespace

std::string FindKernTableFault(const FontTable& kern)
{
  // Header, then the first subtable: version, length, coverage, pair count,
  // three search words, then 6-byte pairs.
  if (!kern.Holds(0, 4)) {
    return "table 'kern' is too short for its header";
  }
  if (kern.U16(2) == 0) {
    return "";
  }
  if (!kern.Holds(0, 10) || (kern.U16(8) == 1 && (!kern.Holds(0, 12) || !kern.Holds(18, 6ull * kern.U16(10))))) {
    return "table 'kern' counts more pairs than it holds";
  }
  return "";
}

std::string FindPositioningFault(const FontTable& gpos)
{
  return PositioningWalk(gpos).Run();
}

}  // namespace mqImplementation

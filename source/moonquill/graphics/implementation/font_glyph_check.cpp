#include "moonquill/graphics/implementation/font_glyph_check.h"

#include <algorithm>
#include <vector>

namespace mqImplementation {
namespace {

// Far above any real glyph (the most complex ones of large fonts have a few
// thousand points), yet low enough that drawing one stays quick.
constexpr std::uint64_t kMostOutlinePoints = 65536;
constexpr std::uint64_t kMostComponentReferences = 4096;
constexpr int kDeepestNesting = 16;

// Flag bits of a simple glyph's points.
constexpr std::uint32_t kOnCurve = 0x01;
constexpr std::uint32_t kShortX = 0x02;
constexpr std::uint32_t kShortY = 0x04;
constexpr std::uint32_t kRepeat = 0x08;
constexpr std::uint32_t kSameOrPositiveX = 0x10;
constexpr std::uint32_t kSameOrPositiveY = 0x20;

// Flag bits of a composite glyph's component records.
constexpr std::uint32_t kWordArguments = 0x0001;
constexpr std::uint32_t kArgumentsAreOffsets = 0x0002;
constexpr std::uint32_t kOneScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kTwoScales = 0x0040;
constexpr std::uint32_t kTwoByTwo = 0x0080;

// Bytes of one coordinate: a byte when short, none when it repeats the
// previous value, else a word.
std::uint64_t CoordinateBytes(std::uint32_t flags, std::uint32_t shortBit, std::uint32_t sameBit)
{
  if ((flags & shortBit) != 0) {
    return 1;
  }
  return (flags & sameBit) != 0 ? 0 : 2;
}

// Bytes of a component record after its flags and glyph index.
std::uint64_t ComponentTailBytes(std::uint32_t flags)
{
  const std::uint64_t arguments = (flags & kWordArguments) != 0 ? 4 : 2;
  if ((flags & kOneScale) != 0) {
    return arguments + 2;
  }
  if ((flags & kTwoScales) != 0) {
    return arguments + 4;
  }
  return arguments + ((flags & kTwoByTwo) != 0 ? 8 : 0);
}

// What drawing a glyph takes: the points the reader makes room for, and
// the component records it follows, its components' own included.
struct OutlineCost
{
  std::uint64_t points = 0;
  std::uint64_t references = 0;
  int height = 0;  // nesting levels below the glyph
};

class GlyphChecker
{
public:
  GlyphChecker(const FontTable& glyf, const FontTable& loca, std::uint32_t glyphCount, bool longOffsets)
      : mGlyf(glyf), mLoca(loca), mGlyphCount(glyphCount), mLongOffsets(longOffsets), mState(glyphCount),
        mCost(glyphCount)
  {
  }

  std::string Run()
  {
    std::string fault = FindLocationFault();
    for (mTop = 0; fault.empty() && mTop < mGlyphCount; ++mTop) {
      fault = Check(mTop, 0);
    }
    return fault;
  }

private:
  enum class State : std::uint8_t
  {
    kUnchecked,
    kChecking,
    kChecked
  };

  static std::string Fault(std::uint32_t glyph, const std::string& what)
  {
    return "glyph " + std::to_string(glyph) + " " + what;
  }

  std::string NestingFault() const
  {
    return Fault(mTop, "nests components more than " + std::to_string(kDeepestNesting) + " deep");
  }

  static std::string PointsFault(std::uint32_t glyph)
  {
    return Fault(glyph, "has more than " + std::to_string(kMostOutlinePoints) + " outline points");
  }

  std::uint64_t Location(std::uint32_t glyph) const
  {
    return mLongOffsets ? mLoca.U32(4ull * glyph) : mLoca.U16(2ull * glyph) * 2ull;
  }

  // Every glyph location must fall inside the glyph table, in order.
  std::string FindLocationFault() const
  {
    if (!mLoca.Holds(0, (mGlyphCount + 1ull) * (mLongOffsets ? 4 : 2))) {
      return "table 'loca' is shorter than its glyph count needs";
    }
    std::uint64_t previous = 0;
    for (std::uint32_t glyph = 0; glyph <= mGlyphCount; ++glyph) {
      const std::uint64_t location = Location(glyph);
      if (location > mGlyf.Length() || location < previous) {
        return Fault(glyph, "lies outside table 'glyf'");
      }
      previous = location;
    }
    return "";
  }

  // Checks glyph, used nesting levels below the glyph being checked, once.
  std::string Check(std::uint32_t glyph, int nesting)
  {
    if (nesting > kDeepestNesting) {
      return NestingFault();
    }
    if (mState[glyph] == State::kChecking) {
      return Fault(glyph, "contains itself through its components");
    }
    if (mState[glyph] == State::kUnchecked) {
      mState[glyph] = State::kChecking;
      const std::string fault = CheckOutline(glyph, nesting);
      if (!fault.empty()) {
        return fault;
      }
      mState[glyph] = State::kChecked;
    }
    if (nesting + mCost[glyph].height > kDeepestNesting) {
      return NestingFault();
    }
    return "";
  }

  std::string CheckOutline(std::uint32_t glyph, int nesting)
  {
    const std::uint64_t start = Location(glyph);
    const FontTable outline = mGlyf.Part(start, Location(glyph + 1) - start);
    if (outline.Length() == 0) {
      return "";  // no outline: a space
    }
    if (!outline.Holds(0, 10)) {
      return Fault(glyph, "is shorter than its header");
    }
    const std::int32_t contours = outline.S16(0);
    if (contours > 0) {
      return CheckSimple(glyph, outline, static_cast<std::uint32_t>(contours));
    }
    return contours < 0 ? CheckComposite(glyph, outline, nesting) : "";
  }

  std::string CheckSimple(std::uint32_t glyph, const FontTable& outline, std::uint32_t contours)
  {
    const std::uint64_t instructionsAt = 10 + 2ull * contours;
    if (!outline.Holds(instructionsAt, 2) || !outline.Holds(instructionsAt + 2, outline.U16(instructionsAt))) {
      return Fault(glyph, "has contour ends or instructions past its end");
    }
    for (std::uint32_t contour = 1; contour < contours; ++contour) {
      if (outline.U16(10 + 2ull * contour) <= outline.U16(8 + 2ull * contour)) {
        return Fault(glyph, "has its contour ends out of order");
      }
    }
    const std::uint64_t points = outline.U16(instructionsAt - 2) + 1ull;
    // The reader makes room for two more points per contour to close it.
    mCost[glyph].points = points + 2ull * contours;
    if (mCost[glyph].points > kMostOutlinePoints) {
      return PointsFault(glyph);
    }
    // Flags come in runs: a flag byte, with a repeat count when it says so.
    std::uint64_t at = instructionsAt + 2 + outline.U16(instructionsAt);
    std::uint64_t coordinateBytes = 0;
    std::uint32_t lastFlags = 0;
    for (std::uint64_t remaining = points; remaining > 0;) {
      if (!outline.Holds(at, 1) || ((outline.U8(at) & kRepeat) != 0 && !outline.Holds(at + 1, 1))) {
        return Fault(glyph, "has point flags past its end");
      }
      lastFlags = outline.U8(at);
      const std::uint64_t run = std::min<std::uint64_t>(
          remaining, (lastFlags & kRepeat) != 0 ? 1 + outline.U8(at + 1) : 1);
      at += (lastFlags & kRepeat) != 0 ? 2 : 1;
      coordinateBytes += run * (CoordinateBytes(lastFlags, kShortX, kSameOrPositiveX) +
                                CoordinateBytes(lastFlags, kShortY, kSameOrPositiveY));
      remaining -= run;
    }
    if (!outline.Holds(at, coordinateBytes)) {
      return Fault(glyph, "has point coordinates past its end");
    }
    // A contour that starts off the curve makes the reader look at the
    // point after it, which the last point does not have.
    const bool lastContourIsOnePoint =
        contours == 1 ? points == 1 : outline.U16(instructionsAt - 2) == outline.U16(instructionsAt - 4) + 1;
    if (lastContourIsOnePoint && (lastFlags & kOnCurve) == 0) {
      return Fault(glyph, "ends with a contour of one point off the curve");
    }
    return "";
  }

  std::string CheckComposite(std::uint32_t glyph, const FontTable& outline, int nesting)
  {
    OutlineCost& cost = mCost[glyph];
    std::uint64_t at = 10;
    std::uint32_t flags = kMoreComponents;
    while ((flags & kMoreComponents) != 0) {
      if (!outline.Holds(at, 4)) {
        return Fault(glyph, "has component records past its end");
      }
      flags = outline.U16(at);
      const std::uint32_t component = outline.U16(at + 2);
      if ((flags & kArgumentsAreOffsets) == 0) {
        return Fault(glyph, "places a component by matching points, which cannot be drawn");
      }
      if (!outline.Holds(at + 4, ComponentTailBytes(flags))) {
        return Fault(glyph, "has component records past its end");
      }
      at += 4 + ComponentTailBytes(flags);
      ++cost.references;
      // The reader skips components beyond the glyph count.
      if (component < mGlyphCount) {
        const std::string fault = Check(component, nesting + 1);
        if (!fault.empty()) {
          return fault;
        }
        cost.points += mCost[component].points;
        cost.references += mCost[component].references;
        cost.height = std::max(cost.height, mCost[component].height + 1);
      }
      if (cost.points > kMostOutlinePoints) {
        return PointsFault(glyph);
      }
      if (cost.references > kMostComponentReferences) {
        return Fault(glyph, "draws more than " + std::to_string(kMostComponentReferences) + " components");
      }
    }
    return "";
  }

  const FontTable mGlyf;
  const FontTable mLoca;
  const std::uint32_t mGlyphCount;
  const bool mLongOffsets;
  std::uint32_t mTop = 0;  // the glyph whose check reached this one
  std::vector<State> mState;
  std::vector<OutlineCost> mCost;
};

}  // namespace

std::string FindGlyphFault(const FontTable& glyf, const FontTable& loca, std::uint32_t glyphCount, bool longOffsets)
{
  return GlyphChecker(glyf, loca, glyphCount, longOffsets).Run();
}

}  // namespace mqImplementation

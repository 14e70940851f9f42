#include "moonquill/graphics/implementation/gif_frame_colors.h"

#include <algorithm>
#include <cstring>

namespace {

using mqImplementation::GifColorList;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "pixels are read as 32-bit words with red in the low byte");

constexpr std::uint32_t kColorMask = 0xFFFFFFu;
constexpr int kMaximumSlotBits = 17;
constexpr int kMinimumSlotBits = 4;
constexpr std::uint64_t kSpareEntries = 256;

std::uint32_t ColorAt(const std::uint8_t* pixels, std::uint64_t index)
{
  std::uint32_t word;
  std::memcpy(&word, pixels + index * 4, 4);
  return word & kColorMask;
}

bool IsUnchanged(const std::uint8_t* previous, std::uint64_t index, std::uint32_t color)
{
  return previous != nullptr && ColorAt(previous, index) == color;
}

// The largest power of two of slots up to an eighth of a slot per byte of
// the image's pixels, so that a small frame's table stays small.
int SlotBitsFor(std::uint64_t pixelCount)
{
  int bits = kMinimumSlotBits;
  while (bits < kMaximumSlotBits && (std::uint64_t{1} << (bits + 1)) <= pixelCount / 2) {
    ++bits;
  }
  return bits;
}

// An open-address table from colour to its place in a list. A slot is two
// words, the colour plus one (0 is free) and the place, so one probe reads
// both from one cache line. It is kept at most half full.
class ColorTable
{
public:
  ColorTable(std::uint32_t* slots, int bits) : mSlots(slots), mShift(32 - bits), mMask((1u << bits) - 1)
  {
    std::fill(mSlots, mSlots + 2 * (mMask + 1), 0u);
  }

  std::uint32_t Capacity() const { return (mMask + 1) / 2; }

  // The place of color in the list, or kMissing after which Insert must
  // follow with the same colour.
  std::uint32_t Find(std::uint32_t color)
  {
    const std::uint32_t key = color + 1;
    for (mSlot = (key * 2654435761u) >> mShift;; mSlot = (mSlot + 1) & mMask) {
      const std::uint32_t slotKey = mSlots[2 * mSlot];
      if (slotKey == key) {
        return mSlots[2 * mSlot + 1];
      }
      if (slotKey == 0) {
        return kMissing;
      }
    }
  }

  void Insert(std::uint32_t color, std::uint32_t place)
  {
    mSlots[2 * mSlot] = color + 1;
    mSlots[2 * mSlot + 1] = place;
  }

  static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

private:
  std::uint32_t* mSlots;
  const int mShift;
  const std::uint32_t mMask;
  std::uint32_t mSlot = 0;
};

// Lists each distinct colour of the changed pixels once with its count, in
// order of first appearance. False when there are more than the table
// holds; the list is then partly written.
bool CountDistinctColors(const std::uint8_t* previous, const std::uint8_t* image, std::uint64_t pixelCount,
                         ColorTable& table, GifColorList& list)
{
  // Neighbouring pixels mostly share their colour: they add to the entry of
  // the last colour without a look into the table.
  std::uint32_t lastColor = kColorMask + 1;
  std::uint32_t lastPlace = 0;
  for (std::uint64_t i = 0; i < pixelCount; ++i) {
    const std::uint32_t color = ColorAt(image, i);
    if (IsUnchanged(previous, i, color)) {
      continue;
    }
    if (color != lastColor) {
      lastColor = color;
      lastPlace = table.Find(color);
      if (lastPlace == ColorTable::kMissing) {
        if (list.size == table.Capacity()) {
          return false;
        }
        lastPlace = static_cast<std::uint32_t>(list.size++);
        table.Insert(color, lastPlace);
        list.colors[lastPlace] = color;
        list.counts[lastPlace] = 0;
      }
    }
    ++list.counts[lastPlace];
  }
  return true;
}

// Lists every changed pixel as an entry of its own.
void ListChangedPixels(const std::uint8_t* previous, const std::uint8_t* image, std::uint64_t pixelCount,
                       GifColorList& list)
{
  list.size = 0;
  for (std::uint64_t i = 0; i < pixelCount; ++i) {
    const std::uint32_t color = ColorAt(image, i);
    list.colors[list.size] = color;
    list.counts[list.size] = 1;
    list.size += IsUnchanged(previous, i, color) ? 0 : 1;
  }
}

}  // namespace

namespace mqImplementation {

GifFrameColors GatherFrameColors(const std::uint8_t* previous, const std::uint8_t* image, std::uint64_t pixelCount,
                                 std::vector<std::uint32_t>& scratch)
{
  // Four arrays (colours and counts of the list and of its spare) of one
  // entry per pixel and some room, then the table.
  const std::uint64_t arrayLength = pixelCount + kSpareEntries;
  const int slotBits = SlotBitsFor(pixelCount);
  const std::uint64_t needed = 4 * arrayLength + (std::uint64_t{2} << slotBits);
  if (scratch.size() < needed) {
    scratch.resize(needed);
  }

  GifFrameColors frame;
  for (int list = 0; list < 2; ++list) {
    frame.room[list][0] = scratch.data() + (2 * list) * arrayLength;
    frame.room[list][1] = scratch.data() + (2 * list + 1) * arrayLength;
  }
  frame.colors.colors = frame.room[0][0];
  frame.colors.counts = frame.room[0][1];

  ColorTable table(scratch.data() + 4 * arrayLength, slotBits);
  if (!CountDistinctColors(previous, image, pixelCount, table, frame.colors)) {
    ListChangedPixels(previous, image, pixelCount, frame.colors);
  }
  for (std::uint64_t i = 0; i < frame.colors.size; ++i) {
    frame.pixelCount += frame.colors.counts[i];
  }
  return frame;
}

}  // namespace mqImplementation

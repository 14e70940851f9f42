#ifndef TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_FILE_READER_H
#define TESTS_MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_FILE_READER_H

// A strict walker over the blocks of a GIF file, for checks at the level of
// bytes and codes that decoders hide: sub-block lengths, the looping block,
// colour tables and the LZW code stream with the width of every code.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace GifTest {

struct GifFrameRecord
{
  std::uint16_t delay = 0;
  std::uint8_t controlFlags = 0;
  std::uint8_t descriptorFlags = 0;
  std::vector<std::uint8_t> colorTable;  // red, green, blue per entry
  std::uint8_t minimumCodeSize = 0;
  std::vector<std::size_t> subBlockLengths;
  std::vector<std::uint8_t> data;  // the sub-blocks' bytes joined
};

struct GifFileRecord
{
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  bool hasLoopBlock = false;
  std::vector<GifFrameRecord> frames;
  bool endsWithTrailer = false;
};

struct GifCode
{
  std::uint32_t code;
  std::uint32_t width;
};

class ByteCursor
{
public:
  explicit ByteCursor(const std::string& bytes) : mBytes(bytes) {}

  bool AtEnd() const { return mPosition >= mBytes.size(); }

  std::uint8_t Byte()
  {
    if (AtEnd()) {
      ADD_FAILURE() << "GIF ends early at byte " << mPosition;
      return 0;
    }
    return static_cast<std::uint8_t>(mBytes[mPosition++]);
  }

  std::uint16_t Uint16()
  {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }

  std::string Text(std::size_t count)
  {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += static_cast<char>(Byte());
    }
    return text;
  }

  // Reads data sub-blocks up to their terminator.
  void SubBlocks(std::vector<std::size_t>& lengths, std::vector<std::uint8_t>& data)
  {
    for (std::size_t length = Byte(); length != 0 && !AtEnd(); length = Byte()) {
      lengths.push_back(length);
      for (std::size_t i = 0; i < length; ++i) {
        data.push_back(Byte());
      }
    }
  }

private:
  const std::string& mBytes;
  std::size_t mPosition = 0;
};

inline GifFileRecord ParseGifFile(const std::string& bytes)
{
  GifFileRecord record;
  ByteCursor cursor(bytes);
  EXPECT_EQ(cursor.Text(6), "GIF89a");
  record.width = cursor.Uint16();
  record.height = cursor.Uint16();
  const std::uint8_t screenFlags = cursor.Byte();
  cursor.Byte();
  cursor.Byte();
  if (screenFlags & 0x80) {
    cursor.Text(3u << ((screenFlags & 7) + 1));
  }

  GifFrameRecord pending;
  while (!cursor.AtEnd()) {
    const std::uint8_t introducer = cursor.Byte();
    if (introducer == 0x3B) {
      record.endsWithTrailer = cursor.AtEnd();
      break;
    }
    if (introducer == 0x21) {
      const std::uint8_t label = cursor.Byte();
      std::vector<std::size_t> lengths;
      std::vector<std::uint8_t> data;
      cursor.SubBlocks(lengths, data);
      if (label == 0xFF) {
        record.hasLoopBlock = data.size() >= 11 && std::string(data.begin(), data.begin() + 11) == "NETSCAPE2.0";
      } else if (label == 0xF9 && data.size() == 4) {
        pending.controlFlags = data[0];
        pending.delay = static_cast<std::uint16_t>(data[1] | data[2] << 8);
      }
      continue;
    }
    if (introducer != 0x2C) {
      ADD_FAILURE() << "unexpected block introducer " << int(introducer);
      break;
    }
    for (int i = 0; i < 4; ++i) {
      cursor.Uint16();
    }
    pending.descriptorFlags = cursor.Byte();
    if (pending.descriptorFlags & 0x80) {
      const std::size_t entries = 1u << ((pending.descriptorFlags & 7) + 1);
      for (std::size_t i = 0; i < entries * 3; ++i) {
        pending.colorTable.push_back(cursor.Byte());
      }
    }
    pending.minimumCodeSize = cursor.Byte();
    cursor.SubBlocks(pending.subBlockLengths, pending.data);
    record.frames.push_back(pending);
    pending = GifFrameRecord();
  }
  return record;
}

// The frame's codes, read least significant bit first with the widths a
// decoder uses: the width grows once the table's next code passes it, and a
// clear code returns to the minimum. Stops after the end code.
inline std::vector<GifCode> ReadLzwCodes(const GifFrameRecord& frame)
{
  const std::uint32_t clearCode = 1u << frame.minimumCodeSize;
  const std::uint32_t endCode = clearCode + 1;
  std::vector<GifCode> codes;
  std::uint32_t width = frame.minimumCodeSize + 1u;
  std::uint32_t nextCode = clearCode + 2;
  std::uint64_t bitPosition = 0;
  const std::uint64_t bitCount = frame.data.size() * 8u;
  while (bitPosition + width <= bitCount) {
    std::uint32_t code = 0;
    for (std::uint32_t bit = 0; bit < width; ++bit, ++bitPosition) {
      code |= ((frame.data[bitPosition / 8] >> (bitPosition % 8)) & 1u) << bit;
    }
    codes.push_back({code, width});
    if (code == endCode) {
      break;
    }
    if (code == clearCode) {
      width = frame.minimumCodeSize + 1u;
      nextCode = clearCode + 2;
      continue;
    }
    ++nextCode;
    if (nextCode > (1u << width) && width < 12) {
      ++width;
    }
  }
  return codes;
}

}  // namespace GifTest

#endif

#include "moonquill/graphics/implementation/gif_file_writer.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/implementation/gif_bit_writer.h"
#include "moonquill/graphics/implementation/gif_palette_tree.h"

#include <algorithm>
#include <iterator>

namespace {

using mqImplementation::GifBitWriter;
using mqImplementation::GifFileWriter;
using mqImplementation::GifPaletteTree;

constexpr std::uint32_t kMaximumDimension = 65535;
constexpr std::uint32_t kMaximumDelay = 65535;
constexpr int kMinimumBitDepth = 2;
constexpr int kMaximumBitDepth = 8;
constexpr std::uint32_t kMaximumCode = 4095;
constexpr std::uint8_t kTrailer = 0x3B;

void PutByte(std::FILE* file, std::uint32_t value)
{
  std::fputc(static_cast<int>(value & 0xFF), file);
}

void PutUint16(std::FILE* file, std::uint32_t value)
{
  PutByte(file, value);
  PutByte(file, value >> 8);
}

void PutBytes(std::FILE* file, const char* bytes, std::size_t count)
{
  std::fwrite(bytes, 1, count, file);
}

void WriteFileHeader(std::FILE* file, std::uint32_t width, std::uint32_t height, std::uint32_t delay)
{
  PutBytes(file, "GIF89a", 6);

  // Logical screen: a global table of two entries that no frame uses, since
  // every frame carries its own.
  PutUint16(file, width);
  PutUint16(file, height);
  PutByte(file, 0xF0);
  PutByte(file, 0);
  PutByte(file, 0);
  for (int i = 0; i < 6; ++i) {
    PutByte(file, 0);
  }

  if (delay != 0) {
    PutByte(file, 0x21);
    PutByte(file, 0xFF);
    PutByte(file, 0x0B);
    PutBytes(file, "NETSCAPE2.0", 11);
    PutByte(file, 0x03);
    PutByte(file, 0x01);
    PutUint16(file, 0);  // loop for ever
    PutByte(file, 0);
  }
}

// The LZW string table: the code of the string "code followed by value", 0
// for none. At most 3,838 strings exist between clears, so an open-address
// table of 8,192 slots stays under half full and, at 32 KiB, in the
// processor's nearest cache, where a direct 4096 x 256 array (2 MiB) would
// miss it on most pixels. A slot holds the key (code and value, 20 bits)
// above the 12-bit code; 0 is free, since no string has code 0.
//
// Each pixel's look-up waits for the one before, so its latency is the
// encoder's speed: every code also remembers the last string found or made
// from it, which a look-up checks first without a hash. Runs of one index
// and repeated patterns mostly find their string there.
class LzwDictionary
{
public:
  LzwDictionary() { Clear(); }

  std::uint16_t Find(std::uint32_t code, std::uint32_t value)
  {
    const std::uint32_t key = code << 8 | value;
    const std::uint32_t recent = mRecent[code];
    if (recent != 0 && recent >> 12 == key) {
      return static_cast<std::uint16_t>(recent & kMaximumCode);
    }
    for (std::uint32_t slot = Hash(key);; slot = (slot + 1) & kSlotMask) {
      const std::uint32_t entry = mSlots[slot];
      if (entry == 0) {
        return 0;
      }
      if (entry >> 12 == key) {
        mRecent[code] = entry;
        return static_cast<std::uint16_t>(entry & kMaximumCode);
      }
    }
  }

  void Add(std::uint32_t code, std::uint32_t value, std::uint32_t newCode)
  {
    const std::uint32_t key = code << 8 | value;
    std::uint32_t slot = Hash(key);
    while (mSlots[slot] != 0) {
      slot = (slot + 1) & kSlotMask;
    }
    mSlots[slot] = key << 12 | newCode;
    mRecent[code] = mSlots[slot];
  }

  void Clear()
  {
    std::fill(std::begin(mSlots), std::end(mSlots), 0u);
    std::fill(std::begin(mRecent), std::end(mRecent), 0u);
  }

private:
  static constexpr std::uint32_t kSlotMask = 8191;

  static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> 19; }

  std::uint32_t mSlots[kSlotMask + 1];
  // Per code: a slot's word (key above code), 0 for none.
  std::uint32_t mRecent[kMaximumCode + 1];
};

// Compresses the palette indices (fourth byte of every pixel) into the
// frame's data sub-blocks and their terminator.
void WriteLzwData(std::FILE* file, const std::uint8_t* image, std::uint64_t pixelCount, int bitDepth)
{
  const std::uint32_t clearCode = 1u << bitDepth;
  const std::uint32_t endCode = clearCode + 1;
  const std::uint32_t initialCodeSize = static_cast<std::uint32_t>(bitDepth) + 1;

  LzwDictionary dictionary;
  GifBitWriter bits;
  std::uint32_t codeSize = initialCodeSize;
  std::uint32_t lastCode = clearCode + 1;
  PutCode(bits, file, clearCode, codeSize);

  std::uint32_t current = image[3];
  for (std::uint64_t i = 1; i < pixelCount; ++i) {
    const std::uint32_t value = image[i * 4 + 3];
    const std::uint16_t extended = dictionary.Find(current, value);
    if (extended != 0) {
      current = extended;
      continue;
    }

    PutCode(bits, file, current, codeSize);
    ++lastCode;
    dictionary.Add(current, value, lastCode);
    if (lastCode >= (1u << codeSize)) {
      ++codeSize;
    }
    if (lastCode == kMaximumCode) {
      // The table is full: start afresh, and tell the decoder to do the same.
      PutCode(bits, file, clearCode, codeSize);
      dictionary.Clear();
      codeSize = initialCodeSize;
      lastCode = clearCode + 1;
    }
    current = value;
  }

  PutCode(bits, file, current, codeSize);
  // Reading this last code, the decoder adds one more string to its table,
  // as it did for every code before; when that string's code reaches the
  // next power of two, it reads the clear code one bit wider. The end code
  // follows the clear code, so it has the initial width.
  if (++lastCode >= (1u << codeSize)) {
    ++codeSize;
  }
  PutCode(bits, file, clearCode, codeSize);
  PutCode(bits, file, endCode, initialCodeSize);

  if (bits.bitIndex != 0) {
    PutCode(bits, file, 0, 8u - bits.bitIndex);
  }
  if (bits.chunkLength > 0) {
    FlushChunk(bits, file);
  }
  PutByte(file, 0);
}

// Writes one frame: graphic control, image descriptor, local colour table
// and the compressed indices. Index 0 is transparent and the frame stays
// when the next one is drawn over it.
void WriteGifImage(std::FILE* file, const std::uint8_t* image, std::uint32_t left, std::uint32_t top,
                   std::uint32_t width, std::uint32_t height, std::uint32_t delay, const GifPaletteTree& palette)
{
  PutByte(file, 0x21);
  PutByte(file, 0xF9);
  PutByte(file, 0x04);
  PutByte(file, 0x05);
  PutUint16(file, delay);
  PutByte(file, 0);
  PutByte(file, 0);

  PutByte(file, 0x2C);
  PutUint16(file, left);
  PutUint16(file, top);
  PutUint16(file, width);
  PutUint16(file, height);
  PutByte(file, 0x80 + palette.bitDepth - 1);

  const int entryCount = 1 << palette.bitDepth;
  for (int index = 0; index < entryCount; ++index) {
    PutByte(file, palette.red[index]);
    PutByte(file, palette.green[index]);
    PutByte(file, palette.blue[index]);
  }

  PutByte(file, static_cast<std::uint32_t>(palette.bitDepth));
  WriteLzwData(file, image, static_cast<std::uint64_t>(width) * height, palette.bitDepth);
}

bool IsValidSize(std::uint32_t width, std::uint32_t height)
{
  return width > 0 && height > 0 && width <= kMaximumDimension && height <= kMaximumDimension;
}

}  // namespace

namespace mqImplementation {

GifFileWriter::~GifFileWriter()
{
  if (file != nullptr) {
    std::fclose(file);
  }
}

bool OpenGifFile(GifFileWriter& writer, const char* fileName, std::uint32_t width, std::uint32_t height,
                 std::uint32_t delay, std::int32_t /*bitDepth*/, bool /*dither*/)
{
  if (writer.file != nullptr) {
    CloseGifFile(writer);
  }
  if (!IsValidSize(width, height)) {
    Moonquill::Core::Error::TriggerError(
        __FILE__, __LINE__, "mqInternalError: GIF file \"%s\" cannot be %ux%u pixels: each side must be 1 to %u.",
        fileName, width, height, kMaximumDimension);
    return false;
  }

  writer.file = std::fopen(fileName, "wb");
  if (writer.file == nullptr) {
    return false;
  }
  writer.firstFrame = true;
  writer.writeFailed = false;
  writer.width = width;
  writer.height = height;
  writer.fileName = fileName;
  writer.previousFrame.assign(static_cast<std::size_t>(width) * height * 4, 0);

  WriteFileHeader(writer.file, width, height, delay);
  writer.writeFailed = std::ferror(writer.file) != 0;
  return true;
}

bool AppendGifFrame(GifFileWriter& writer, const std::uint8_t* image, std::uint32_t width, std::uint32_t height,
                    std::uint32_t delay, std::int32_t bitDepth, bool dither)
{
  if (writer.file == nullptr || writer.writeFailed) {
    return false;
  }
  if (width != writer.width || height != writer.height) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqInternalError: GIF frame of %ux%u pixels does not fit the %ux%u "
                                         "file \"%s\"; the frame is not written.",
                                         width, height, writer.width, writer.height, writer.fileName.c_str());
    return false;
  }
  if (bitDepth < kMinimumBitDepth || bitDepth > kMaximumBitDepth) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqInternalError: GIF frame for \"%s\" asks for %d bits per pixel; "
                                         "%d to %d are possible. The frame is not written.",
                                         writer.fileName.c_str(), bitDepth, kMinimumBitDepth, kMaximumBitDepth);
    return false;
  }

  const std::uint8_t* previous = writer.firstFrame ? nullptr : writer.previousFrame.data();
  writer.firstFrame = false;

  GifPaletteTree palette;
  BuildGifPalette(dither ? nullptr : previous, image, width, height, bitDepth, dither, palette,
                  writer.paletteScratch);
  if (dither) {
    DitherFrameToPalette(previous, image, writer.previousFrame.data(), width, height, palette);
  } else {
    MapFrameToPalette(previous, image, writer.previousFrame.data(), width, height, palette,
                      writer.colorCacheScratch);
  }
  WriteGifImage(writer.file, writer.previousFrame.data(), 0, 0, width, height, std::min(delay, kMaximumDelay),
                palette);

  writer.writeFailed = std::ferror(writer.file) != 0;
  return !writer.writeFailed;
}

bool CloseGifFile(GifFileWriter& writer)
{
  if (writer.file == nullptr) {
    return false;
  }
  PutByte(writer.file, kTrailer);
  const bool written = !writer.writeFailed && std::ferror(writer.file) == 0;
  const bool closed = std::fclose(writer.file) == 0;
  writer.file = nullptr;
  writer.previousFrame = {};
  writer.paletteScratch = {};
  writer.colorCacheScratch = {};
  return written && closed;
}

}  // namespace mqImplementation

#include "moonquill/graphics/implementation/image_file_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// [SECTION] Byte access
// [SECTION] JPEG: markers, tables and scans
// [SECTION] PNM: header and pixel count
// [SECTION] PNG: chunk lengths
// [SECTION] BMP: height
// [SECTION] HDR: run-length scanlines
// [SECTION] Format dispatch

namespace mqImplementation {
namespace {

// [SECTION] Byte access

std::uint32_t ReadBig16(const std::uint8_t* at)
{
  return (static_cast<std::uint32_t>(at[0]) << 8) | at[1];
}

std::uint32_t ReadBig32(const std::uint8_t* at)
{
  return (ReadBig16(at) << 16) | ReadBig16(at + 2);
}

std::uint32_t ReadLittle32(const std::uint8_t* at)
{
  return at[0] | (static_cast<std::uint32_t>(at[1]) << 8) | (static_cast<std::uint32_t>(at[2]) << 16) |
         (static_cast<std::uint32_t>(at[3]) << 24);
}

// Reads bytes as the decoder's stream does: 0 once the data has ended,
// which it knows only after the last byte was taken. Where a header is text
// the decoder parses byte by byte, only reading it the same way finds where
// the pixel data starts.
class DecoderStream
{
public:
  DecoderStream(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

  char Next() { return mPosition < mSize ? static_cast<char>(mData[mPosition++]) : '\0'; }
  bool AtEnd() const { return mPosition >= mSize; }
  std::size_t Remaining() const { return mSize - mPosition; }

private:
  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mPosition = 0;
};

std::string Hex(std::uint32_t value)
{
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(value >> 4) & 15] + kDigits[value & 15];
}

// [SECTION] JPEG: markers, tables and scans

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kHuffmanTables = 0xC4;
constexpr std::uint8_t kQuantisationTables = 0xDB;
constexpr std::uint8_t kRestartInterval = 0xDD;
constexpr std::uint8_t kLineCount = 0xDC;
constexpr std::uint8_t kComment = 0xFE;
constexpr std::uint8_t kProgressiveFrame = 0xC2;
constexpr int kTableSlots = 4;
constexpr std::uint32_t kLargestHuffmanTable = 256;

bool IsFrameMarker(std::uint8_t marker)
{
  // Baseline, extended and progressive Huffman coding: the frames the
  // decoder reads. It refuses every other kind.
  return marker == 0xC0 || marker == 0xC1 || marker == kProgressiveFrame;
}

bool IsApplicationOrComment(std::uint8_t marker)
{
  return (marker >= 0xE0 && marker <= 0xEF) || marker == kComment;
}

bool IsRestartMarker(std::uint8_t marker)
{
  return marker >= 0xD0 && marker <= 0xD7;
}

// Follows the segments of a JPEG file as the decoder meets them, keeping
// which tables are defined so far. The decoder builds a Huffman table into
// room for 256 codes whatever the counts say, and decodes a scan with
// tables it never cleared, so both are checked before it starts.
class JpegWalk
{
public:
  JpegWalk(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

  std::string Run()
  {
    // The dispatch saw the start-of-image marker behind fill bytes.
    while (mData[mPosition] == kMarkerPrefix) {
      ++mPosition;
    }
    ++mPosition;
    bool skipStrayBytes = false;
    for (;;) {
      std::uint8_t marker = 0;
      if (!NextMarker(skipStrayBytes, marker)) {
        // The data ends, or holds something else where a marker belongs: the
        // decoder refuses that itself.
        return "";
      }
      if (marker == kEndOfImage && mFrameSeen) {
        return QuantisationAtTheEnd();
      }
      const std::string fault = Segment(marker);
      if (!fault.empty()) {
        return fault;
      }
      // Before the frame header, the decoder steps over stray bytes between
      // segments; after it, it does not.
      skipStrayBytes = !mFrameSeen;
    }
  }

private:
  struct Component
  {
    std::uint8_t id = 0;
    std::uint8_t quantisationTable = 0;
  };

  // Reads the next marker at the current position (after stray bytes, when
  // skipped); false at the end of the data or where no marker starts.
  bool NextMarker(bool skipStrayBytes, std::uint8_t& marker)
  {
    while (skipStrayBytes && mPosition < mSize && mData[mPosition] != kMarkerPrefix) {
      ++mPosition;
    }
    if (mPosition >= mSize || mData[mPosition] != kMarkerPrefix) {
      return false;
    }
    while (mPosition < mSize && mData[mPosition] == kMarkerPrefix) {
      ++mPosition;
    }
    if (mPosition >= mSize) {
      return false;
    }
    mMarkerAt = mPosition - 1;
    marker = mData[mPosition++];
    return true;
  }

  std::string At() const { return " at byte " + std::to_string(mMarkerAt); }

  // Checks one marker's segment and moves past it (and past the coded data
  // of a scan).
  std::string Segment(std::uint8_t marker)
  {
    const bool inFrame = mFrameSeen;
    const bool known = marker == kHuffmanTables || marker == kQuantisationTables || marker == kRestartInterval ||
                       IsApplicationOrComment(marker) ||
                       (inFrame ? (marker == kStartOfScan || marker == kLineCount) : IsFrameMarker(marker));
    if (!known) {
      return "JPEG marker " + Hex(marker) + At() + " is not one the decoder reads " +
             (inFrame ? "after the frame header" : "before the frame header");
    }
    if (mSize - mPosition < 2) {
      return "JPEG segment " + Hex(marker) + At() + " ends before its length";
    }
    const std::size_t length = ReadBig16(mData + mPosition);
    if (length < 2 || length > mSize - mPosition) {
      return "JPEG segment " + Hex(marker) + At() + " of " + std::to_string(length) +
             " bytes does not fit the data";
    }
    const std::size_t begin = mPosition + 2;
    const std::size_t end = mPosition + length;
    mPosition = end;
    switch (marker) {
      case kHuffmanTables:
        return HuffmanTables(begin, end);
      case kQuantisationTables:
        return QuantisationTables(begin, end);
      case kStartOfScan:
        return Scan(begin, end);
      default:
        return IsFrameMarker(marker) ? FrameHeader(marker, begin, end) : "";
    }
  }

  std::string HuffmanTables(std::size_t at, std::size_t end)
  {
    while (at < end) {
      if (end - at < 17) {
        return "JPEG Huffman table" + At() + " runs past its segment";
      }
      const unsigned tableClass = mData[at] >> 4;
      const unsigned slot = mData[at] & 15u;
      if (tableClass > 1 || slot >= kTableSlots) {
        return "JPEG Huffman table" + At() + " has class " + std::to_string(tableClass) + " and number " +
               std::to_string(slot) + "; classes 0 and 1 with numbers 0 to 3 exist";
      }
      std::uint32_t codeCount = 0;
      for (int length = 1; length <= 16; ++length) {
        codeCount += mData[at + length];
      }
      const std::string name = std::string(tableClass == 0 ? "DC " : "AC ") + std::to_string(slot);
      if (codeCount > kLargestHuffmanTable) {
        return "JPEG Huffman table " + name + At() + " declares " + std::to_string(codeCount) +
               " codes; a table holds at most 256";
      }
      at += 17;
      if (end - at < codeCount) {
        return "JPEG Huffman table " + name + At() + " lists more symbols than its segment holds";
      }
      at += codeCount;
      mHuffmanDefined[tableClass][slot] = true;
    }
    return "";
  }

  std::string QuantisationTables(std::size_t at, std::size_t end)
  {
    while (at < end) {
      const unsigned precision = mData[at] >> 4;
      const unsigned slot = mData[at] & 15u;
      if (precision > 1 || slot >= kTableSlots) {
        return "JPEG quantisation table" + At() + " has precision " + std::to_string(precision) +
               " and number " + std::to_string(slot) + "; precisions 0 and 1 with numbers 0 to 3 exist";
      }
      const std::size_t tableSize = precision == 0 ? 64 : 128;
      if (end - at - 1 < tableSize) {
        return "JPEG quantisation table " + std::to_string(slot) + At() + " runs past its segment";
      }
      at += 1 + tableSize;
      mQuantisationDefined[slot] = true;
    }
    return "";
  }

  std::string FrameHeader(std::uint8_t marker, std::size_t begin, std::size_t end)
  {
    const std::size_t componentCount = end - begin >= 6 ? mData[begin + 5] : 0;
    if (componentCount == 0 || componentCount > kTableSlots || end - begin != 6 + 3 * componentCount) {
      return "JPEG frame header" + At() + " does not match its component count";
    }
    for (std::size_t index = 0; index < componentCount; ++index) {
      const std::uint8_t* record = mData + begin + 6 + 3 * index;
      mComponents[index] = {record[0], record[2]};
      if (record[2] >= kTableSlots) {
        return "JPEG frame component " + std::to_string(record[0]) + At() + " names quantisation table " +
               std::to_string(record[2]) + "; numbers 0 to 3 exist";
      }
    }
    mComponentCount = componentCount;
    mProgressive = marker == kProgressiveFrame;
    mFrameSeen = true;
    return "";
  }

  // Which tables decoding the scan reads: a sequential scan the DC and AC
  // tables of each component and its quantisation table; a progressive
  // scan the DC table for a first DC pass and the AC table for an AC pass,
  // quantising only once the file has ended.
  std::string Scan(std::size_t begin, std::size_t end)
  {
    const std::size_t count = end > begin ? mData[begin] : 0;
    if (count == 0 || count > mComponentCount || end - begin != 4 + 2 * count) {
      return "JPEG scan header" + At() + " does not match its component count";
    }
    const std::uint8_t spectralStart = mData[begin + 1 + 2 * count];
    const std::uint8_t approximationHigh = mData[begin + 3 + 2 * count] >> 4;
    for (std::size_t index = 0; index < count; ++index) {
      const std::uint8_t id = mData[begin + 1 + 2 * index];
      const unsigned dcTable = mData[begin + 2 + 2 * index] >> 4;
      const unsigned acTable = mData[begin + 2 + 2 * index] & 15u;
      const Component* component = FindComponent(id);
      if (component == nullptr) {
        return "JPEG scan" + At() + " names component " + std::to_string(id) + ", which the frame lacks";
      }
      if (dcTable >= kTableSlots || acTable >= kTableSlots) {
        return "JPEG scan" + At() + " names Huffman tables " + std::to_string(dcTable) + " and " +
               std::to_string(acTable) + "; numbers 0 to 3 exist";
      }
      const bool readsDc = mProgressive ? spectralStart == 0 && approximationHigh == 0 : true;
      const bool readsAc = mProgressive ? spectralStart != 0 : true;
      std::string fault;
      if (readsDc && !mHuffmanDefined[0][dcTable]) {
        fault = "Huffman table DC " + std::to_string(dcTable);
      } else if (readsAc && !mHuffmanDefined[1][acTable]) {
        fault = "Huffman table AC " + std::to_string(acTable);
      } else if (!mProgressive && !mQuantisationDefined[component->quantisationTable]) {
        fault = "quantisation table " + std::to_string(component->quantisationTable);
      }
      if (!fault.empty()) {
        return "JPEG scan" + At() + " uses " + fault + ", which no segment before it defines";
      }
    }
    SkipEntropyCodedData();
    return "";
  }

  std::string QuantisationAtTheEnd() const
  {
    for (std::size_t index = 0; mProgressive && index < mComponentCount; ++index) {
      if (!mQuantisationDefined[mComponents[index].quantisationTable]) {
        return "JPEG component " + std::to_string(mComponents[index].id) + " uses quantisation table " +
               std::to_string(mComponents[index].quantisationTable) + ", which no segment defines";
      }
    }
    return "";
  }

  // The decoder takes the first component with the id.
  const Component* FindComponent(std::uint8_t id) const
  {
    for (std::size_t index = 0; index < mComponentCount; ++index) {
      if (mComponents[index].id == id) {
        return &mComponents[index];
      }
    }
    return nullptr;
  }

  // Coded data runs up to the next marker other than a stuffed zero byte or
  // a restart marker; stops on that marker's prefix.
  void SkipEntropyCodedData()
  {
    while (mPosition < mSize) {
      if (mData[mPosition] != kMarkerPrefix) {
        ++mPosition;
        continue;
      }
      std::size_t next = mPosition + 1;
      while (next < mSize && mData[next] == kMarkerPrefix) {
        ++next;
      }
      if (next < mSize && (mData[next] == 0 || IsRestartMarker(mData[next]))) {
        mPosition = next + 1;
        continue;
      }
      return;
    }
  }

  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mPosition = 0;
  std::size_t mMarkerAt = 0;
  bool mHuffmanDefined[2][kTableSlots] = {};
  bool mQuantisationDefined[kTableSlots] = {};
  Component mComponents[kTableSlots];
  std::size_t mComponentCount = 0;
  bool mFrameSeen = false;
  bool mProgressive = false;
};

bool IsJpeg(const std::uint8_t* data, std::size_t size)
{
  // As the decoder tells a JPEG: a marker prefix, any fill bytes, then the
  // start-of-image marker.
  if (size == 0 || data[0] != kMarkerPrefix) {
    return false;
  }
  std::size_t at = 0;
  while (at < size && data[at] == kMarkerPrefix) {
    ++at;
  }
  return at < size && data[at] == kStartOfImage;
}

// [SECTION] PNM: header and pixel count

constexpr std::uint64_t kLargestPnmNumber = 65535;

bool IsPnmSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Steps over blanks and comment lines, as the decoder does.
void SkipPnmSpace(DecoderStream& stream, char& c)
{
  for (;;) {
    while (!stream.AtEnd() && IsPnmSpace(c)) {
      c = stream.Next();
    }
    if (stream.AtEnd() || c != '#') {
      return;
    }
    while (!stream.AtEnd() && c != '\n' && c != '\r') {
      c = stream.Next();
    }
  }
}

// The decoder reads a number into an int with no bound; this stops counting
// above 65535, the largest value any header field may take.
std::uint64_t ReadPnmNumber(DecoderStream& stream, char& c)
{
  std::uint64_t value = 0;
  while (!stream.AtEnd() && c >= '0' && c <= '9') {
    value = std::min(value * 10 + static_cast<std::uint64_t>(c - '0'), kLargestPnmNumber + 1);
    c = stream.Next();
  }
  return value;
}

bool IsPnm(const std::uint8_t* data, std::size_t size)
{
  return size >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6');
}

// The decoder turns 16-bit samples into four 16-bit channels as if they
// were bytes, then reads twice the buffer it made, and takes pixel data as
// read even when the file holds less of it than the header claims.
std::string FindPnmFault(const std::uint8_t* data, std::size_t size)
{
  DecoderStream stream(data, size);
  stream.Next();
  const std::uint64_t channels = stream.Next() == '6' ? 3 : 1;
  char c = stream.Next();
  SkipPnmSpace(stream, c);
  const std::uint64_t width = ReadPnmNumber(stream, c);
  SkipPnmSpace(stream, c);
  const std::uint64_t height = ReadPnmNumber(stream, c);
  SkipPnmSpace(stream, c);
  const std::uint64_t largestSample = ReadPnmNumber(stream, c);
  if (width > kLargestPnmNumber || height > kLargestPnmNumber || largestSample > kLargestPnmNumber) {
    return "PNM header holds a number above 65535";
  }
  if (largestSample > 255) {
    return "PNM samples are 16-bit (largest value " + std::to_string(largestSample) +
           "); only 8-bit samples are read";
  }
  const std::uint64_t needed = width * height * channels;
  if (stream.Remaining() < needed) {
    return "PNM pixel data holds " + std::to_string(stream.Remaining()) + " bytes where " + std::to_string(width) +
           " x " + std::to_string(height) + " pixels need " + std::to_string(needed);
  }
  return "";
}

// [SECTION] PNG: chunk lengths

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kPngSignatureSize = 8;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kChunkCrcSize = 4;

bool IsPng(const std::uint8_t* data, std::size_t size)
{
  return size >= kPngSignatureSize && std::memcmp(data, kPngSignature, kPngSignatureSize) == 0;
}

// A chunk type as text for a log line: letters stay, anything else is '?'.
std::string Printable(std::string type)
{
  for (char& c : type) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      c = '?';
    }
  }
  return type;
}

// The decoder grows its buffer for image data to a chunk's stated length
// before it reads the chunk, so a few bytes can ask for two gigabytes.
std::string FindPngFault(const std::uint8_t* data, std::size_t size)
{
  std::size_t at = kPngSignatureSize;
  while (size - at >= kChunkHeaderSize) {
    const std::uint32_t length = ReadBig32(data + at);
    const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
    if (type == "IEND") {
      return "";
    }
    if (length > size - at - kChunkHeaderSize) {
      return "PNG chunk '" + Printable(type) + "' at byte " + std::to_string(at) + " claims " +
             std::to_string(length) + " bytes; only " + std::to_string(size - at - kChunkHeaderSize) + " follow";
    }
    at += kChunkHeaderSize + length + std::min<std::size_t>(kChunkCrcSize, size - at - kChunkHeaderSize - length);
  }
  return "";
}

// [SECTION] BMP: height

constexpr std::size_t kBmpHeaderSizeAt = 14;
constexpr std::size_t kBmpHeightAt = 22;
constexpr std::uint32_t kBmpCoreHeaderSize = 12;
constexpr std::int64_t kLargestBmpSide = 65535;

// As the decoder tells a BMP: the magic and one of the header sizes it knows.
bool IsBmp(const std::uint8_t* data, std::size_t size)
{
  if (size < kBmpHeaderSizeAt + 4 || data[0] != 'B' || data[1] != 'M') {
    return false;
  }
  const std::uint32_t headerSize = ReadLittle32(data + kBmpHeaderSizeAt);
  return headerSize == kBmpCoreHeaderSize || headerSize == 40 || headerSize == 56 || headerSize == 108 ||
         headerSize == 124;
}

// A negative height marks rows stored top down; the decoder negates it as
// an int, which the most negative height overflows.
std::string FindBmpFault(const std::uint8_t* data, std::size_t size)
{
  if (ReadLittle32(data + kBmpHeaderSizeAt) == kBmpCoreHeaderSize || size < kBmpHeightAt + 4) {
    return "";
  }
  const std::int64_t height = static_cast<std::int32_t>(ReadLittle32(data + kBmpHeightAt));
  if (height < -kLargestBmpSide || height > kLargestBmpSide) {
    return "BMP height " + std::to_string(height) + " is beyond 65535 rows";
  }
  return "";
}

// [SECTION] HDR: run-length scanlines

constexpr std::size_t kHdrLineBuffer = 1024;
constexpr long kSmallestRunLengthWidth = 8;
constexpr long kLargestRunLengthWidth = 32767;

bool IsHdr(const std::uint8_t* data, std::size_t size)
{
  for (const char* signature : {"#?RADIANCE\n", "#?RGBE\n"}) {
    const std::size_t length = std::strlen(signature);
    if (size >= length && std::memcmp(data, signature, length) == 0) {
      return true;
    }
  }
  return false;
}

// One header line as the decoder reads it: up to the newline, at most 1023
// bytes, the rest of a longer line dropped.
std::string ReadHdrLine(DecoderStream& stream)
{
  std::string line;
  char c = stream.Next();
  while (!stream.AtEnd() && c != '\n') {
    line += c;
    if (line.size() == kHdrLineBuffer - 1) {
      while (!stream.AtEnd() && stream.Next() != '\n') {
      }
      break;
    }
    c = stream.Next();
  }
  return line;
}

// Reads the header up to the pixel data; false where the decoder refuses
// it. The size line is "-Y height +X width".
bool ReadHdrHeader(DecoderStream& stream, long& width, long& height)
{
  ReadHdrLine(stream);
  bool runLengthFormat = false;
  for (std::string line = ReadHdrLine(stream); !line.empty(); line = ReadHdrLine(stream)) {
    runLengthFormat = runLengthFormat || line == "FORMAT=32-bit_rle_rgbe";
  }
  const std::string size = ReadHdrLine(stream);
  if (!runLengthFormat || size.compare(0, 3, "-Y ") != 0) {
    return false;
  }
  char* rest = nullptr;
  height = std::strtol(size.c_str() + 3, &rest, 10);
  while (*rest == ' ') {
    ++rest;
  }
  if (std::strncmp(rest, "+X ", 3) != 0) {
    return false;
  }
  width = std::strtol(rest + 3, nullptr, 10);
  return true;
}

// The decoder fills a scanline's four channels from runs and literal
// spans until each holds width bytes. At the end of the data it reads
// zeros, which count as empty spans, so a scanline cut short loops for
// ever.
std::string FindHdrFault(const std::uint8_t* data, std::size_t size)
{
  DecoderStream stream(data, size);
  long width = 0;
  long height = 0;
  if (!ReadHdrHeader(stream, width, height) || width < kSmallestRunLengthWidth || width > kLargestRunLengthWidth) {
    return "";
  }
  for (long row = 0; row < height; ++row) {
    const auto first = static_cast<std::uint8_t>(stream.Next());
    const auto second = static_cast<std::uint8_t>(stream.Next());
    const auto lengthHigh = static_cast<std::uint8_t>(stream.Next());
    const long length = (lengthHigh << 8) | static_cast<std::uint8_t>(stream.Next());
    if (first != 2 || second != 2 || (lengthHigh & 0x80) != 0 || length != width) {
      // Plain pixels from here on, or a scanline the decoder refuses.
      return "";
    }
    for (int channel = 0; channel < 4; ++channel) {
      for (long filled = 0; filled < width;) {
        if (stream.AtEnd()) {
          return "HDR scanline " + std::to_string(row) + " ends before its " + std::to_string(width) + " pixels";
        }
        long count = static_cast<std::uint8_t>(stream.Next());
        const bool run = count > 128;
        if (run) {
          count -= 128;
          stream.Next();
        }
        if (count > width - filled) {
          return "";
        }
        for (long index = 0; !run && index < count; ++index) {
          stream.Next();
        }
        filled += count;
      }
    }
  }
  return "";
}

}  // namespace

// [SECTION] Format dispatch

std::string FindImageFileFault(const std::uint8_t* data, std::size_t size)
{
  // The decoder tries the formats in this order; their first bytes tell them
  // apart.
  if (IsJpeg(data, size)) {
    return JpegWalk(data, size).Run();
  }
  if (IsPng(data, size)) {
    return FindPngFault(data, size);
  }
  if (IsBmp(data, size)) {
    return FindBmpFault(data, size);
  }
  if (IsPnm(data, size)) {
    return FindPnmFault(data, size);
  }
  if (IsHdr(data, size)) {
    return FindHdrFault(data, size);
  }
  return "";
}

}  // namespace mqImplementation

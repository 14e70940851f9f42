/*
 * Finds the pages of an Ogg image by walking page headers and summing their segment tables. It
 * then edits 32-bit little-endian values in a page body and recomputes that page's CRC, so the
 * edit survives the decoder's check.
 */
#include "support/ogg_pages.h"

namespace TestSupport {

namespace {

// A page header is 27 bytes, followed by a segment table of one length byte per segment. Byte 26
// gives the segment count.
constexpr std::size_t kHeaderSize = 27;
constexpr std::size_t kChecksumOffset = 22;
constexpr std::size_t kSegmentCountOffset = 26;

// The page checksum: CRC-32 with the polynomial 0x04c11db7, most
// significant bit first, starting from 0, over the page with its checksum
// field zeroed.
std::uint32_t PageChecksum(const std::string& image, const OggPage& page)
{
  std::uint32_t crc = 0;
  const std::size_t end = page.bodyOffset + page.bodySize;
  for (std::size_t index = page.offset; index < end; ++index) {
    // The four checksum bytes count as zero, so the old stored value never affects the result.
    const bool inField = index >= page.offset + kChecksumOffset && index < page.offset + kChecksumOffset + 4;
    const std::uint32_t byte = inField ? 0 : static_cast<unsigned char>(image[index]);
    crc ^= byte << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
  }
  return crc;
}

void WriteUint32(std::string& image, std::size_t offset, std::uint32_t value)
{
  for (int index = 0; index < 4; ++index) {
    // Little-endian: 0x01020304 is written as 04 03 02 01.
    image[offset + index] = static_cast<char>((value >> (8 * index)) & 0xff);
  }
}

}  // namespace

std::vector<OggPage> OggPages(const std::string& image)
{
  std::vector<OggPage> pages;
  std::size_t offset = 0;
  // Stops at the end of the image or at a missing "OggS". Segment lengths 255, 255 and 10 give a
  // body of 520 bytes.
  while (offset + kHeaderSize <= image.size() && image.compare(offset, 4, "OggS") == 0) {
    const std::size_t segments = static_cast<unsigned char>(image[offset + kSegmentCountOffset]);
    OggPage page;
    page.offset = offset;
    page.bodyOffset = offset + kHeaderSize + segments;
    // A truncated segment table or body ends the list instead of reading past the image.
    if (page.bodyOffset > image.size()) {
      break;
    }
    for (std::size_t segment = 0; segment < segments; ++segment) {
      page.bodySize += static_cast<unsigned char>(image[offset + kHeaderSize + segment]);
    }
    if (page.bodyOffset + page.bodySize > image.size()) {
      break;
    }
    pages.push_back(page);
    offset = page.bodyOffset + page.bodySize;
  }
  return pages;
}

void UpdateOggChecksum(std::string& image, const OggPage& page)
{
  WriteUint32(image, page.offset + kChecksumOffset, PageChecksum(image, page));
}

void UpdateOggChecksums(std::string& image)
{
  for (const OggPage& page : OggPages(image)) {
    UpdateOggChecksum(image, page);
  }
}

void PatchOggPage(std::string& image, const OggPage& page, std::size_t offsetInBody, std::uint32_t value)
{
  // The caller keeps offsetInBody + 4 within the body. The checksum is recomputed after the write,
  // over the new bytes.
  WriteUint32(image, page.bodyOffset + offsetInBody, value);
  UpdateOggChecksum(image, page);
}

std::uint32_t ReadOggPageUint32(const std::string& image, const OggPage& page, std::size_t offsetInBody)
{
  std::uint32_t value = 0;
  // Reads from the highest byte down, so body byte 0 ends up least significant.
  for (int index = 3; index >= 0; --index) {
    value = (value << 8) | static_cast<unsigned char>(image[page.bodyOffset + offsetInBody + index]);
  }
  return value;
}

}  // namespace TestSupport

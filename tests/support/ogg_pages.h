#ifndef TESTS_SUPPORT_OGG_PAGES_H
#define TESTS_SUPPORT_OGG_PAGES_H

// The pages of an Ogg file image, so that a test can change bytes inside a
// page and make the page's checksum right again: a change under a wrong
// checksum is dropped by the decoder as a damaged page and never reaches
// the Vorbis headers and packets it was meant to test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct OggPage
{
  std::size_t offset = 0;
  std::size_t bodyOffset = 0;
  std::size_t bodySize = 0;
};

// The whole pages of image from its start, in order; stops at the first
// bytes that are no whole page.
std::vector<OggPage> OggPages(const std::string& image);

// Recomputes the checksum of page.
void UpdateOggChecksum(std::string& image, const OggPage& page);

// Recomputes the checksum of every whole page.
void UpdateOggChecksums(std::string& image);

// Writes value little-endian at offsetInBody of page's body and updates the
// page's checksum.
void PatchOggPage(std::string& image, const OggPage& page, std::size_t offsetInBody, std::uint32_t value);

// Reads the little-endian value at offsetInBody of page's body.
std::uint32_t ReadOggPageUint32(const std::string& image, const OggPage& page, std::size_t offsetInBody);

}  // namespace TestSupport

#endif

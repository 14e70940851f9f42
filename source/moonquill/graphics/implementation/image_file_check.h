#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_IMAGE_FILE_CHECK_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_IMAGE_FILE_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mqImplementation {

// The image decoder trusts parts of some files that it must not: a JPEG's
// Huffman table sizes and the tables a scan names, the sample size and
// pixel count of a PNM file, the chunk lengths of a PNG (which it allocates
// before it reads them), the height of a BMP and the run lengths of an HDR
// file (a scanline cut short makes it loop for ever). This walks those
// structures, in the order the decoder reads them, before the decoder is
// handed the bytes.
// Returns "" for data that passes (including data of any other format, left
// to the decoder), else what is wrong with it.
std::string FindImageFileFault(const std::uint8_t* data, std::size_t size);

}  // namespace mqImplementation

#endif

#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_FILE_WRITER_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GIF_FILE_WRITER_H

// Writes an animated GIF89a file frame by frame from 32-bit RGBA images.
// Every frame gets its own colour table; pixels that did not change since the
// previous frame are written with the transparent index 0 so that the earlier
// frame shows through.
//
// Images are width x height x 4 bytes, rows top to bottom, bytes red, green,
// blue and a fourth byte that is ignored. The encoder uses only the standard
// library and memory, and may run on any one thread at a time per writer.

#include "moonquill/core/noncopyable.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mqImplementation {

struct GifFileWriter : Moonquill::Core::Noncopyable
{
  GifFileWriter() = default;

  // Closes a file still open, without the trailer.
  ~GifFileWriter();

  // The output file; null when not open.
  std::FILE* file = nullptr;

  // The file's stream buffer while it is open: a frame of noise is over a
  // megabyte, which the standard buffer would write in hundreds of calls
  // into the system. Each frame is flushed when it is complete.
  std::vector<char> streamBuffer;

  // The last frame as written: per pixel red, green, blue of its table colour
  // and its palette index in the fourth byte.
  std::vector<std::uint8_t> previousFrame;

  // True until the first frame is appended.
  bool firstFrame = true;

  // What OpenGifFile was given, so that frames of another size are refused.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string fileName;

  // Set by the first failed write; the file is then incomplete.
  bool writeFailed = false;

  // The colour table's scratch pixels, kept from frame to frame while the
  // file is open so that large frames do not fault in fresh pages each time.
  std::vector<std::uint32_t> paletteScratch;

  // The nearest-colour search results of the frame being mapped, kept for
  // the same reason.
  std::vector<std::uint32_t> colorCacheScratch;
};

// Creates (or truncates) fileName and writes the header, the logical screen,
// a two-entry global colour table and, when delay is not 0, the block that
// makes the animation loop for ever. bitDepth and dither are accepted for
// symmetry with AppendGifFrame and not used. A file still open in writer is
// finished first. Returns false, leaving no file open, when the file cannot
// be created; a width or height of 0 or above 65535 is reported as well.
bool OpenGifFile(GifFileWriter& writer, const char* fileName, std::uint32_t width, std::uint32_t height,
                 std::uint32_t delay, std::int32_t bitDepth, bool dither);

// Writes one frame shown for delay hundredths of a second (at most 65535),
// with a table of up to 2^bitDepth - 1 colours; dither selects error
// diffusion instead of nearest colour. Returns false when no file is open or
// a write failed. A size other than the file's or a bitDepth outside 2 to 8
// is reported, and the frame is not written.
bool AppendGifFrame(GifFileWriter& writer, const std::uint8_t* image, std::uint32_t width, std::uint32_t height,
                    std::uint32_t delay, std::int32_t bitDepth, bool dither);

// Writes the trailer, closes the file and frees the previous frame. Returns
// false when no file was open, or when any write or the close failed (the
// file on disk is then incomplete).
bool CloseGifFile(GifFileWriter& writer);

}  // namespace mqImplementation

#endif

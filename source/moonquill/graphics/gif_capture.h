#ifndef MOONQUILL_GRAPHICS_GIF_CAPTURE_H
#define MOONQUILL_GRAPHICS_GIF_CAPTURE_H

// Records what the window shows as an animated GIF. While a capture runs the
// main thread copies the window's pixels out of OpenGL fifteen times a
// second; when it stops, a writer thread encodes the frames into
// "<date>_<time>_screencap.gif" in the working folder and frees them.

#include <cstdint>

namespace Moonquill::Graphics {

enum class GifOutputSize : std::int32_t
{
  kWindowSize = 0,      // frames as large as the window
  kHalfWindowSize = 1,  // half the window's width and height, rounded down
};

// Once per frame on the main thread, with the OpenGL context current and
// before the frame is drawn: a true toggleCapture starts or stops a capture;
// while one runs, a frame is taken every 1/15 s of deltaTime (at most one per
// call). The output size is read when a capture starts. A capture that took
// no frame writes no file; a file that could not be written is reported on a
// later call, from the main thread.
void UpdateGifCapture(float deltaTime, bool toggleCapture, const GifOutputSize& outputSize);

// Frames stay raw in memory until the capture stops. A capture whose next
// frame would take its frames past this many bytes stops by itself, logs
// why and writes the frames it took. By default 1 GiB, or a quarter of the
// physical memory when that is less. Main thread only.
std::uint64_t GifCaptureMemoryBudget();
void SetGifCaptureMemoryBudget(std::uint64_t bytes);

// Waits until a stopped capture's file is finished; a file that could not be
// written is reported.
void WaitForGifWriter();

// Stops a capture still recording, as a toggle would, and waits until its
// file (or a stopped capture's file still being written) is finished. A file
// that could not be written is logged, not reported: the game application
// calls this while it closes, whichever way it closes, a report included.
// Main thread only.
void FinishGifCapture();

}  // namespace Moonquill::Graphics

#endif

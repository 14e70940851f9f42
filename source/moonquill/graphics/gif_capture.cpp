#include "moonquill/graphics/gif_capture.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/physical_memory.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/implementation/gif_file_writer.h"
#include "moonquill/graphics/screen.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Moonquill::Graphics::GifOutputSize;

constexpr float kFrameInterval = 1.0f / 15.0f;
constexpr const char* kWriteFailedFormat = "mqExternalError: Was unable to write the GIF capture \"%s\".\n";
constexpr std::int32_t kBitDepth = 8;
constexpr bool kDither = false;

// The most a capture's raw frames may hold: a capture left running would
// otherwise take all memory, and the system would end the game and lose the
// capture with it.
constexpr std::uint64_t kLargestMemoryBudget = std::uint64_t(1) << 30;

using Frame = std::vector<std::uint8_t>;

// 1 GiB, or a quarter of the physical memory when that is less.
std::uint64_t DefaultMemoryBudget()
{
  const std::uint64_t quarter = mqImplementation::PhysicalMemoryBytes() / 4;
  return (quarter == 0) ? kLargestMemoryBudget : std::min(kLargestMemoryBudget, quarter);
}

struct CaptureState
{
  bool capturing = false;
  // Set when a capture stopped at its memory budget: the player still
  // believes it runs, so the next toggle only ends it for them.
  bool stoppedByItself = false;
  GifOutputSize outputSize = GifOutputSize::kWindowSize;
  std::uint32_t captureWidth = 0;
  std::uint32_t captureHeight = 0;
  std::uint32_t outputWidth = 640;
  std::uint32_t outputHeight = 360;
  float frameTimer = -1.0f;
  std::string fileName;
  std::uint64_t memoryBudget = DefaultMemoryBudget();

  // Shared with the writer thread without a lock: the main thread stops
  // adding frames before the writer starts and touches none of this again
  // until it has joined the writer.
  std::vector<Frame> frames;
  mqImplementation::GifFileWriter gifWriter;
  Frame conversionBuffer;

  std::thread writer;
  std::atomic<bool> writerBusy{false};
  std::atomic<bool> writeFailed{false};
  std::string writtenFileName;

  // A writer still at work when the program ends is waited for rather than
  // left to terminate the process.
  ~CaptureState()
  {
    if (writer.joinable()) {
      writer.join();
    }
  }
};

// Created on first use, after the log exists, so that it is destroyed (and
// its writer joined) while the log can still take the writer's last line.
CaptureState& State()
{
  static CaptureState state;
  return state;
}

// Delays of 7, 7 and 6 hundredths make 15 frames play back as one second.
std::uint32_t FrameDelay(std::size_t frameIndex)
{
  return (frameIndex % 3 == 2) ? 6 : 7;
}

// "%Y%m%d_%H%M%S_screencap.gif", with a number added when a file of that
// name exists, so two captures in the same second never overwrite each other.
std::string MakeFileName()
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[64] = {};
  std::strftime(stamp, sizeof(stamp), "%Y%m%d_%H%M%S", &local);
  std::string name = std::string(stamp) + "_screencap.gif";
  for (int suffix = 2; std::filesystem::exists(name); ++suffix) {
    name = std::string(stamp) + "_screencap_" + std::to_string(suffix) + ".gif";
  }
  return name;
}

// OpenGL rows run bottom-up and GIF rows top-down; half size takes every
// second pixel of every second row, starting with the bottom-left one.
void ConvertFrame(CaptureState& state, const Frame& frame)
{
  const std::uint32_t step = (state.outputWidth == state.captureWidth) ? 1 : 2;
  const std::size_t outputRowBytes = static_cast<std::size_t>(state.outputWidth) * 4;
  for (std::uint32_t row = 0; row < state.outputHeight; ++row) {
    const std::uint8_t* source = frame.data() + static_cast<std::size_t>(row) * step * state.captureWidth * 4;
    std::uint8_t* target = state.conversionBuffer.data() + (state.outputHeight - 1 - row) * outputRowBytes;
    if (step == 1) {
      std::memcpy(target, source, outputRowBytes);
      continue;
    }
    for (std::uint32_t column = 0; column < state.outputWidth; ++column) {
      std::memcpy(target + column * 4, source + static_cast<std::size_t>(column) * 2 * 4, 4);
    }
  }
}

void WriteCapturedFrames(CaptureState& state)
{
  bool written = mqImplementation::OpenGifFile(state.gifWriter, state.fileName.c_str(), state.outputWidth,
                                               state.outputHeight, FrameDelay(0), kBitDepth, kDither);
  state.conversionBuffer.assign(static_cast<std::size_t>(state.outputWidth) * state.outputHeight * 4, 0);
  for (std::size_t index = 0; index < state.frames.size(); ++index) {
    if (written) {
      ConvertFrame(state, state.frames[index]);
      written = mqImplementation::AppendGifFrame(state.gifWriter, state.conversionBuffer.data(), state.outputWidth,
                                                 state.outputHeight, FrameDelay(index), kBitDepth, kDither);
    }
    Frame().swap(state.frames[index]);
  }
  state.frames.clear();
  if (written) {
    written = mqImplementation::CloseGifFile(state.gifWriter);
  }
  else {
    mqImplementation::CloseGifFile(state.gifWriter);
  }
  if (written) {
    Moonquill::Core::Log("Gif Capture Complete, capture saved.\n");
  }
  state.writeFailed = !written;
  state.writerBusy = false;
}

// How the main thread tells of a file the writer could not write.
enum class WriteFailureNotice
{
  kReport,
  kLog,
};

// Joins a writer thread and tells, from the main thread, of a file it could
// not write. With waitForIt false a writer still at work is left alone.
void CollectWriter(CaptureState& state, bool waitForIt, WriteFailureNotice notice)
{
  if (!state.writer.joinable() || (!waitForIt && state.writerBusy)) {
    return;
  }
  state.writer.join();
  // Cleared first: a report may end the program or throw.
  const bool failed = state.writeFailed.exchange(false);
  if (!failed) {
    return;
  }
  if (notice == WriteFailureNotice::kLog) {
    Moonquill::Core::Log(kWriteFailedFormat, state.writtenFileName.c_str());
    return;
  }
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, kWriteFailedFormat, state.writtenFileName.c_str());
}

void StartGifCapture(CaptureState& state)
{
  CollectWriter(state, true, WriteFailureNotice::kReport);
  state.captureWidth = Moonquill::Graphics::ScreenWidth();
  state.captureHeight = Moonquill::Graphics::ScreenHeight();
  const bool halfSize = state.outputSize == GifOutputSize::kHalfWindowSize;
  // An unknown size is reported and recorded at the window's size: an output
  // size left over from an earlier capture may not fit the new frames.
  mq_error_if(!halfSize && state.outputSize != GifOutputSize::kWindowSize,
              "mqInternalError: Unknown GIF capture outputSize value.");
  state.outputWidth = halfSize ? state.captureWidth / 2 : state.captureWidth;
  state.outputHeight = halfSize ? state.captureHeight / 2 : state.captureHeight;
  state.fileName = MakeFileName();
  state.frameTimer = 0.0f;
  Moonquill::Core::Log("Gif Capture Started, saving to \"%s\"\n", state.fileName.c_str());
}

void StopGifCapture(CaptureState& state)
{
  if (state.frames.empty()) {
    Moonquill::Core::Log("mqWarning: Gif capture took no frames, no file written.\n");
    return;
  }
  // Busy from here, not from the thread's first instruction, so that the
  // main thread never mistakes a writer that has not started for a finished one.
  state.writerBusy = true;
  state.writtenFileName = state.fileName;
  state.writer = std::thread(WriteCapturedFrames, std::ref(state));
  Moonquill::Core::Log("Gif Capture Finished, now processing...\n");
}

// True when one more frame keeps the frames held within the memory budget.
bool NextFrameFitsBudget(const CaptureState& state)
{
  const std::uint64_t frameBytes = std::uint64_t(state.captureWidth) * state.captureHeight * 4;
  return (state.frames.size() + 1) * frameBytes <= state.memoryBudget;
}

void StopGifCaptureAtBudget(CaptureState& state)
{
  state.capturing = false;
  state.stoppedByItself = true;
  Moonquill::Core::Log("mqWarning: Gif capture stopped by itself after %zu frames: another frame would pass its "
                       "memory budget of %llu bytes.\n",
                       state.frames.size(), static_cast<unsigned long long>(state.memoryBudget));
  StopGifCapture(state);
}

void ToggleGifCapture(CaptureState& state)
{
  if (state.stoppedByItself) {
    state.stoppedByItself = false;
    Moonquill::Core::Log("Gif capture had already stopped by itself; toggle again to start a new one.\n");
    return;
  }
  state.capturing = !state.capturing;
  if (state.capturing) {
    StartGifCapture(state);
  }
  else {
    StopGifCapture(state);
  }
}

void CaptureGifFrame(CaptureState& state)
{
  Frame frame(static_cast<std::size_t>(state.captureWidth) * state.captureHeight * 4);
  glReadPixels(0, 0, static_cast<GLsizei>(state.captureWidth), static_cast<GLsizei>(state.captureHeight), GL_RGBA,
               GL_UNSIGNED_BYTE, frame.data());
  state.frames.push_back(std::move(frame));
}

}  // namespace

namespace Moonquill::Graphics {

void UpdateGifCapture(float deltaTime, bool toggleCapture, const GifOutputSize& outputSize)
{
  CaptureState& state = State();
  CollectWriter(state, false, WriteFailureNotice::kReport);
  state.outputSize = outputSize;
  if (toggleCapture) {
    ToggleGifCapture(state);
  }
  if (!state.capturing) {
    return;
  }
  state.frameTimer -= deltaTime;
  if (state.frameTimer < 0.0f) {
    if (!NextFrameFitsBudget(state)) {
      StopGifCaptureAtBudget(state);
      return;
    }
    CaptureGifFrame(state);
    state.frameTimer += kFrameInterval;
  }
}

std::uint64_t GifCaptureMemoryBudget()
{
  return State().memoryBudget;
}

void SetGifCaptureMemoryBudget(std::uint64_t bytes)
{
  State().memoryBudget = bytes;
}

void WaitForGifWriter()
{
  CollectWriter(State(), true, WriteFailureNotice::kReport);
}

void FinishGifCapture()
{
  CaptureState& state = State();
  state.stoppedByItself = false;
  if (state.capturing) {
    state.capturing = false;
    StopGifCapture(state);
  }
  CollectWriter(state, true, WriteFailureNotice::kLog);
}

}  // namespace Moonquill::Graphics

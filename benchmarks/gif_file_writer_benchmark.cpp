// How long the GIF encoder takes per 1280 x 720 frame. Capture takes 15
// frames a second and encodes them afterwards on one writer thread, so it
// stays ahead of twice real time at 33 ms per frame or less. The busy frames
// (a textured road changing every frame) are also encoded by a widely used
// GIF library (its own quantizer, then its encoder line by line) in the same
// run; each case reports bytes per frame and the PSNR of the colours shown
// against the frame given.

#include "moonquill/graphics/implementation/gif_file_writer.h"
#include "peer_ratio.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <random>
#include <vector>

namespace {

using mqImplementation::AppendGifFrame;
using mqImplementation::CloseGifFile;
using mqImplementation::GifFileWriter;
using mqImplementation::OpenGifFile;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr std::uint32_t kFramesPerSecond = 15;

using Frame = std::vector<std::uint8_t>;

void Fill(Frame& frame, std::uint32_t left, std::uint32_t top, std::uint32_t size, std::uint32_t color)
{
  for (std::uint32_t y = top; y < top + size && y < kHeight; ++y) {
    for (std::uint32_t x = left; x < left + size && x < kWidth; ++x) {
      std::uint8_t* pixel = &frame[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(color >> 16);
      pixel[1] = static_cast<std::uint8_t>(color >> 8);
      pixel[2] = static_cast<std::uint8_t>(color);
      pixel[3] = 255;
    }
  }
}

// One second of a game: a sky gradient with more shades than a table holds,
// flat ground, and sprites that move a few pixels each frame.
std::vector<Frame> GameFrames()
{
  std::vector<Frame> frames;
  for (std::uint32_t f = 0; f < kFramesPerSecond; ++f) {
    Frame frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      const std::uint32_t shade = y * 160 / kHeight;
      const std::uint32_t color = y < kHeight * 3 / 4 ? (40 + shade) << 16 | (80 + shade / 2) << 8 | (230 - shade / 3)
                                                       : 0x6B4F2Au;
      Fill(frame, 0, y, 1, color);
      for (std::uint32_t x = 1; x < kWidth; ++x) {
        std::copy_n(&frame[static_cast<std::size_t>(y) * kWidth * 4], 4,
                    &frame[(static_cast<std::size_t>(y) * kWidth + x) * 4]);
      }
    }
    for (std::uint32_t sprite = 0; sprite < 12; ++sprite) {
      Fill(frame, 60 + sprite * 100 + f * 4, 420 + (sprite % 3) * 40 - f * 2, 48, 0xE0C020u + sprite * 0x0A0403u);
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

// One second of a drive: a fixed sky over a textured, shaded road that
// scrolls towards the viewer, so every ground pixel changes every frame and
// the frame holds thousands of colours.
std::vector<Frame> DrivingFrames()
{
  const std::uint32_t horizon = kHeight / 3;
  std::vector<Frame> frames;
  for (std::uint32_t f = 0; f < kFramesPerSecond; ++f) {
    Frame frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        std::uint32_t color;
        if (y < horizon) {
          color = (90 + y / 4) << 16 | (140 + y / 6) << 8 | 235u;
        } else {
          const float depth = 4000.0f / static_cast<float>(y - horizon + 8);
          const auto u = static_cast<std::int32_t>((static_cast<float>(x) - 640.0f) * depth / 300.0f);
          const auto v = static_cast<std::int32_t>(depth + static_cast<float>(f) * 12.0f);
          const std::uint32_t light = 60 + (y - horizon) * 140 / (kHeight - horizon);
          const std::uint32_t texture = ((u >> 3) ^ (v >> 3)) & 1 ? 40 : 0;
          const std::uint32_t grain = static_cast<std::uint32_t>(u * 7 + v * 13) & 15;
          color = (light + texture + grain) << 16 | (light * 3 / 4 + texture / 2 + grain) << 8 | (light / 2 + grain);
        }
        Fill(frame, x, y, 1, color);
      }
    }
    Fill(frame, 560, 520, 160, 0xC02020u);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The worst case: every pixel changes to a random colour.
std::vector<Frame> NoiseFrames()
{
  std::mt19937 generator(7);
  std::vector<Frame> frames;
  for (std::uint32_t f = 0; f < 3; ++f) {
    Frame frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::uint8_t& byte : frame) {
      byte = static_cast<std::uint8_t>(generator());
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Peak signal-to-noise ratio of the red, green and blue shown against the
// frame given, in dB; shown holds 4 bytes per pixel.
class PsnrSum
{
public:
  void Add(const Frame& given, const std::uint8_t* shown)
  {
    double squares = 0.0;
    for (std::size_t i = 0; i < given.size(); i += 4) {
      for (std::size_t channel = 0; channel < 3; ++channel) {
        const double difference = static_cast<double>(given[i + channel]) - shown[i + channel];
        squares += difference * difference;
      }
    }
    const double meanSquare = squares / (static_cast<double>(given.size()) / 4 * 3);
    mSum += meanSquare == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / meanSquare);
    ++mCount;
  }

  double Mean() const { return mCount == 0 ? 0.0 : mSum / mCount; }

private:
  double mSum = 0.0;
  int mCount = 0;
};

void EncodeFrames(benchmark::State& state, const std::vector<Frame>& frames)
{
  const std::string path = "/tmp/gif_file_writer_benchmark_" + std::to_string(::getpid()) + ".gif";
  GifFileWriter writer;
  if (!OpenGifFile(writer, path.c_str(), kWidth, kHeight, 6, 8, false)) {
    state.SkipWithError("cannot open the output file");
    return;
  }
  std::size_t next = 0;
  PsnrSum psnr;
  for (auto _ : state) {
    AppendGifFrame(writer, frames[next].data(), kWidth, kHeight, 6, 8, false);
    state.PauseTiming();
    psnr.Add(frames[next], writer.previousFrame.data());
    state.ResumeTiming();
    next = (next + 1) % frames.size();
  }
  const long bytes = std::ftell(writer.file);
  CloseGifFile(writer);
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["psnr_db"] = psnr.Mean();
}

void EncodeGameFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = GameFrames();
  EncodeFrames(state, frames);
}

void EncodeDrivingFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = DrivingFrames();
  EncodeFrames(state, frames);
}

void EncodeNoiseFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = NoiseFrames();
  EncodeFrames(state, frames);
}

// The peer: a frame's red, green and blue planes quantized to 256 colours by
// the library, then written line by line as one image of the animation with
// its own colour table. It keeps no previous frame, so every pixel is
// written each time.
class PeerGifEncoder
{
public:
  PeerGifEncoder()
      : mRed(kPixelCount), mGreen(kPixelCount), mBlue(kPixelCount), mIndices(kPixelCount),
        mColors(kColorCount)
  {
    int error = 0;
    mFile = EGifOpen(&mBytes, CountBytes, &error);
    if (mFile != nullptr) {
      EGifPutScreenDesc(mFile, kWidth, kHeight, 8, 0, nullptr);
    }
  }

  ~PeerGifEncoder()
  {
    int error = 0;
    if (mFile != nullptr) {
      EGifCloseFile(mFile, &error);
    }
  }

  bool IsOpen() const { return mFile != nullptr; }
  long Bytes() const { return mBytes; }

  void Encode(const Frame& frame)
  {
    for (std::size_t i = 0; i < kPixelCount; ++i) {
      mRed[i] = frame[i * 4];
      mGreen[i] = frame[i * 4 + 1];
      mBlue[i] = frame[i * 4 + 2];
    }
    int colorCount = kColorCount;
    GifQuantizeBuffer(kWidth, kHeight, &colorCount, mRed.data(), mGreen.data(), mBlue.data(), mIndices.data(),
                      mColors.data());
    ColorMapObject* map = GifMakeMapObject(kColorCount, mColors.data());
    EGifPutImageDesc(mFile, 0, 0, kWidth, kHeight, false, map);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      EGifPutLine(mFile, &mIndices[static_cast<std::size_t>(y) * kWidth], kWidth);
    }
    GifFreeMapObject(map);
  }

  // The colours the frame shows, 4 bytes per pixel.
  void Shown(Frame& shown) const
  {
    for (std::size_t i = 0; i < kPixelCount; ++i) {
      const GifColorType& color = mColors[mIndices[i]];
      shown[i * 4] = color.Red;
      shown[i * 4 + 1] = color.Green;
      shown[i * 4 + 2] = color.Blue;
    }
  }

private:
  static constexpr std::size_t kPixelCount = static_cast<std::size_t>(kWidth) * kHeight;
  static constexpr int kColorCount = 256;

  static int CountBytes(GifFileType* file, const GifByteType*, int count)
  {
    *static_cast<long*>(file->UserData) += count;
    return count;
  }

  std::vector<GifByteType> mRed;
  std::vector<GifByteType> mGreen;
  std::vector<GifByteType> mBlue;
  std::vector<GifByteType> mIndices;
  std::vector<GifColorType> mColors;
  long mBytes = 0;
  GifFileType* mFile = nullptr;
};

void PeerEncodeDrivingFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = DrivingFrames();
  PeerGifEncoder encoder;
  if (!encoder.IsOpen()) {
    state.SkipWithError("the peer cannot open its output");
    return;
  }
  Frame shown(frames[0].size());
  PsnrSum psnr;
  std::size_t next = 0;
  for (auto _ : state) {
    encoder.Encode(frames[next]);
    state.PauseTiming();
    encoder.Shown(shown);
    psnr.Add(frames[next], shown.data());
    state.ResumeTiming();
    next = (next + 1) % frames.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_frame"] = static_cast<double>(encoder.Bytes()) / static_cast<double>(state.iterations());
  state.counters["psnr_db"] = psnr.Mean();
}

// Every case warms up (its buffers grown, its pages touched) before it is
// timed.
void Timed(benchmark::internal::Benchmark* benchmark)
{
  benchmark->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1.0);
}

BENCHMARK(EncodeGameFrames)->Apply(Timed);
BENCHMARK(EncodeDrivingFrames)->Apply(Timed);
BENCHMARK(PeerEncodeDrivingFrames)->Apply(Timed);
BENCHMARK(EncodeNoiseFrames)->Apply(Timed);

}  // namespace

int main(int argc, char** argv)
{
  return DuneHowlerBenchmarks::RunWithPeerRatios(argc, argv, {{"EncodeDrivingFrames", "PeerEncodeDrivingFrames"}});
}
